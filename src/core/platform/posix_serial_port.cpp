/*
 * Opens a listed port number or a device path as a raw 8N1 terminal and does bounded reads and
 * writes on it. Open resolves the number to a device through the port list and passes it to
 * OpenDevice. OpenDevice claims the device with the exclusive terminal flag and an advisory lock,
 * keeps the errno of any failure for LastOpenError, and then applies the line settings. Every read
 * and write first polls for readiness, waiting as long as the time-out setting saved at open
 * allows. Failures and vanished devices come out as CSerialException, and the open-error helpers
 * turn a saved errno into a category and a message.
 */
#include "core/platform/posix_serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>

#include "core/platform/port_list.h"

namespace kov {
namespace {

// Any rate not listed here falls back to B9600, including 9600 itself and values that are no baud
// rate at all.
speed_t BaudConstant(int baud) {
    switch (baud) {
        case 1200:
            return B1200;
        case 2400:
            return B2400;
        case 4800:
            return B4800;
        case 19200:
            return B19200;
        case 38400:
            return B38400;
        case 57600:
            return B57600;
        case 115200:
            return B115200;
        default:
            return B9600;
    }
}

constexpr std::int64_t kReadMsPerUnit = 700;
constexpr std::int64_t kWriteMsPerByte = 10;
constexpr std::int64_t kWriteMsPerUnit = 40;

// Computed in 64 bits, never negative (poll would wait for ever) and never beyond what
// poll takes.
int PollMs(std::int64_t ms) {
    return static_cast<int>(std::clamp<std::int64_t>(ms, 0, INT_MAX));
}

}  // namespace

// Setting 3 gives 700 × 3 = 2100 ms; a negative setting clamps to 0, which makes poll return at
// once.
int ReadWaitMs(int timeout) {
    return PollMs(kReadMsPerUnit * timeout);
}

// Five bytes with setting 3 give 10 × 5 + 40 × 3 = 170 ms. The byte count is capped and a negative
// setting counts as 0 before multiplying, so the 64-bit sum cannot overflow.
int WriteWaitMs(std::size_t bytes, int timeout) {
    const auto n = static_cast<std::int64_t>(std::min<std::size_t>(bytes, INT_MAX));
    return PollMs(kWriteMsPerByte * n + kWriteMsPerUnit * std::max(timeout, 0));
}

PosixSerialPort::PosixSerialPort(std::filesystem::path programDir)
    : programDir_(std::move(programDir)) {}

PosixSerialPort::~PosixSerialPort() {
    Close();
}

bool PosixSerialPort::Open(int port, int baud, int timeout) {
    Close();
    const std::string device = PortDevicePath(programDir_, port);
    if (device.empty()) {
        // A number with no entry in the port list reports ENOENT, which ClassifyOpenError treats
        // as a missing port.
        lastOpenError_ = ENOENT;
        return false;
    }
    return OpenDevice(device, baud, timeout);
}

bool PosixSerialPort::OpenDevice(const std::string& path, int baud, int timeout) {
    Close();
    // O_NONBLOCK keeps open from waiting on modem lines and leaves all pacing to poll. O_NOCTTY
    // keeps the device from becoming the controlling terminal.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        lastOpenError_ = errno;
        return false;
    }
    // ENOTTY is let through, so a path that is not a terminal can still be opened. TIOCEXCL
    // refuses further opens of the device by unprivileged processes.
    if (::ioctl(fd, TIOCEXCL) != 0 && errno != ENOTTY) {
        lastOpenError_ = errno;
        ::close(fd);
        return false;
    }
    // The kernel lets root past the exclusive flag; the advisory lock keeps a second
    // process of ours off the port whoever runs it. It goes with the descriptor.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // EWOULDBLOCK means another holder has the lock; it is reported as EBUSY so that the
        // failure is classified as busy.
        lastOpenError_ = errno == EWOULDBLOCK ? EBUSY : errno;
        ::close(fd);
        return false;
    }
    lastOpenError_ = 0;
    // fd_ is set before Configure because Configure works on it. If Configure throws, the port
    // stays open, as the interface states.
    fd_ = fd;
    timeout_ = timeout;
    Configure(baud);
    return true;
}

void PosixSerialPort::Configure(int baud) {
    termios tio{};
    if (::tcgetattr(fd_, &tio) != 0)
        throw CSerialException(errno);
    ::cfmakeraw(&tio);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    // VMIN and VTIME at 0 make read return at once with whatever is buffered, because all waiting
    // is done by poll.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    const speed_t speed = BaudConstant(baud);
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
    if (::tcsetattr(fd_, TCSANOW, &tio) != 0)
        throw CSerialException(errno);
}

void PosixSerialPort::Close() {
    if (fd_ < 0)
        return;
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    // The exclusive flag was cleared and the descriptor closed just above; closing the descriptor
    // also drops the advisory lock. -1 marks the port closed for IsOpen and the other methods.
    fd_ = -1;
}

bool PosixSerialPort::WaitFor(short events, int timeoutMs) {
    pollfd pfd{fd_, events, 0};
    for (;;) {
        // An interrupted poll is retried with the same wait.
        const int rc = ::poll(&pfd, 1, timeoutMs);
        if (rc < 0 && errno == EINTR)
            continue;
        if (rc < 0)
            throw CSerialException(errno);
        if (rc == 0)
            return false;
        // POLLERR and POLLNVAL become EIO, which IsDisconnectError counts as a device that has
        // gone.
        if (pfd.revents & (POLLERR | POLLNVAL))
            throw CSerialException(EIO);
        if (pfd.revents & events)
            return true;
        // Hang-up without data: the adapter or the other end has gone.
        if (pfd.revents & POLLHUP)
            throw CSerialException(ENXIO);
        // This is reached when revents holds none of the requested events and no error or hang-up;
        // it is treated as not ready.
        return false;
    }
}

std::size_t PosixSerialPort::WriteSome(const std::uint8_t* data, std::size_t n) {
    if (fd_ < 0)
        throw CSerialException(EBADF);
    // A write that is not ready within WriteWaitMs returns 0 instead of throwing. So does a
    // non-blocking write that would block or was interrupted.
    if (!WaitFor(POLLOUT, WriteWaitMs(n, timeout_)))
        return 0;
    const ssize_t rc = ::write(fd_, data, n);
    if (rc < 0) {
        if (errno == EAGAIN || errno == EINTR)
            return 0;
        throw CSerialException(errno);
    }
    return static_cast<std::size_t>(rc);
}

std::size_t PosixSerialPort::ReadSome(std::uint8_t* buffer, std::size_t n) {
    if (fd_ < 0)
        throw CSerialException(EBADF);
    // Nothing within ReadWaitMs, or a read that would block or was interrupted, gives 0, which is
    // the interface's time-out result.
    if (!WaitFor(POLLIN, ReadWaitMs(timeout_)))
        return 0;
    const ssize_t rc = ::read(fd_, buffer, n);
    if (rc < 0) {
        if (errno == EAGAIN || errno == EINTR)
            return 0;
        throw CSerialException(errno);
    }
    if (rc == 0)
        throw CSerialException(ENXIO);  // end of file: the device has gone
    return static_cast<std::size_t>(rc);
}

// A zero-time poll: the kernel reports a hang-up of the device as POLLHUP (or an error)
// whether or not anything is being read, so an idle line notices a vanished device.
bool PosixSerialPort::HungUp() const {
    if (fd_ < 0)
        return false;
    // No events are requested, yet poll still reports POLLHUP, POLLERR and POLLNVAL, and those are
    // all this check looks for.
    pollfd pfd{fd_, 0, 0};
    int rc = 0;
    do {
        rc = ::poll(&pfd, 1, 0);
    } while (rc < 0 && errno == EINTR);
    return rc > 0 && (pfd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void PosixSerialPort::FlushInput() {
    if (fd_ < 0)
        throw CSerialException(EBADF);
    if (::tcflush(fd_, TCIFLUSH) != 0)
        throw CSerialException(errno);
}

// ENOENT also covers Open's case of a number with no port list entry, and EBUSY covers an advisory
// lock held elsewhere.
OpenFailure ClassifyOpenError(int error) {
    switch (error) {
        case ENOENT:
        case ENODEV:
        case ENXIO:
        case ENOTDIR:
            return OpenFailure::kMissing;
        case EACCES:
        case EPERM:
            return OpenFailure::kPermission;
        case EBUSY:
            return OpenFailure::kBusy;
        default:
            return OpenFailure::kOther;
    }
}

std::string DescribeOpenError(int error, const std::string& device) {
    // An empty device name is shown as "the port". The hint added after the system text depends on
    // the category, and kOther gets no hint.
    const std::string text = "cannot open " + (device.empty() ? std::string("the port") : device) +
                             ": " + std::strerror(error);
    switch (ClassifyOpenError(error)) {
        case OpenFailure::kMissing:
            return text + " (the port does not exist: plug in the adapter, see 'kovctl ports')";
        case OpenFailure::kPermission:
            return text +
                   " (add your user to the 'dialout' group: sudo usermod -aG dialout $USER, then "
                   "log in again)";
        case OpenFailure::kBusy:
            return text + " (port in use: another program holds it; close that program)";
        case OpenFailure::kOther:
            break;
    }
    return text;
}

}  // namespace kov
