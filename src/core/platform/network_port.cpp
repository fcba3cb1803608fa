#include "core/platform/network_port.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "core/platform/posix_serial_port.h"

namespace kov {
namespace {

using SteadyClock = std::chrono::steady_clock;

int MsLeft(SteadyClock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// The answer of one name lookup, shared with the thread that asks the resolver, so a
// lookup that outlasts its time-out can finish on its own after the caller gave up.
struct Lookup {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    int result = 0;
    int error = 0;  // errno of the resolver thread, for EAI_SYSTEM
    addrinfo* list = nullptr;
    ~Lookup() {
        if (list != nullptr)
            ::freeaddrinfo(list);
    }
};

// getaddrinfo has no time-out of its own: it runs on a thread of its own, so a slow name
// server costs the caller no more than it is willing to wait.
std::shared_ptr<Lookup> StartLookup(const NetworkAddress& address) {
    auto lookup = std::make_shared<Lookup>();
    std::thread([lookup, host = address.host, port = std::to_string(address.port)] {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_NUMERICSERV;
        addrinfo* list = nullptr;
        const int result = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &list);
        const int error = errno;
        const std::lock_guard<std::mutex> lock(lookup->mutex);
        lookup->result = result;
        lookup->error = error;
        lookup->list = list;
        lookup->finished = true;
        lookup->done.notify_all();
    }).detach();
    return lookup;
}

// True when the lookup has finished within waitMs.
bool AwaitLookup(Lookup& lookup, int waitMs) {
    std::unique_lock<std::mutex> lock(lookup.mutex);
    return lookup.done.wait_for(lock, std::chrono::milliseconds(waitMs),
                                [&] { return lookup.finished; });
}

std::shared_ptr<Lookup> Resolve(const NetworkAddress& address, int waitMs) {
    std::shared_ptr<Lookup> lookup = StartLookup(address);
    return AwaitLookup(*lookup, waitMs) ? lookup : nullptr;
}

// The resolver's failure as an errno and the resolver's words.
std::pair<int, std::string> LookupFailure(const Lookup& lookup) {
    if (lookup.result == EAI_SYSTEM)
        return {lookup.error, std::strerror(lookup.error)};
    return {EHOSTUNREACH, ::gai_strerror(lookup.result)};
}

// The result of a non-blocking connect that poll found ready: 0 or the errno.
int ConnectResult(int fd) {
    int error = 0;
    socklen_t len = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0)
        return errno;
    return error;
}

void SetOption(int fd, int level, int name, int value) {
    // Tuning only: a kernel without one of these options still gives a working socket.
    ::setsockopt(fd, level, name, &value, sizeof value);
}

bool IsTimeOutOrGone(int error) {
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

}  // namespace

// A connection being made again for the port watch, across its ticks: the lookup, then one
// non-blocking connect per address, each call looking only briefly.
struct NetworkPort::Pending {
    NetworkAddress address;
    SteadyClock::time_point deadline;
    std::shared_ptr<Lookup> lookup;
    const addrinfo* next = nullptr;  // the address to try after the one in progress
    int fd = -1;
    int error = ETIMEDOUT;
    ~Pending() {
        if (fd >= 0)
            ::close(fd);
    }
};

NetworkPort::NetworkPort() = default;

NetworkPort::~NetworkPort() {
    Close();
}

bool NetworkPort::ReopenAddress(const NetworkAddress& address, int baud, int timeout) {
    constexpr int kLookMs = 20;
    if (fd_ >= 0)
        Close();
    if (!pending_ || pending_->address.Url() != address.Url()) {
        pending_ = std::make_unique<Pending>();
        pending_->address = address;
        pending_->deadline = SteadyClock::now() + std::chrono::milliseconds(ReadWaitMs(timeout));
        pending_->lookup = StartLookup(address);
    }
    Pending& p = *pending_;
    const auto giveUp = [this](int error, std::string reason) {
        pending_.reset();
        return Fail(error, std::move(reason));
    };
    if (!AwaitLookup(*p.lookup, std::min(kLookMs, MsLeft(p.deadline)))) {
        if (SteadyClock::now() >= p.deadline)
            return giveUp(ETIMEDOUT, "the host name could not be looked up in time");
        lastOpenError_ = EINPROGRESS;
        return false;
    }
    if (p.lookup->result != 0) {
        auto [error, reason] = LookupFailure(*p.lookup);
        return giveUp(error, std::move(reason));
    }
    if (p.fd < 0 && p.next == nullptr)
        p.next = p.lookup->list;
    while (p.fd < 0) {
        if (p.next == nullptr)
            return giveUp(p.error, std::strerror(p.error));
        const addrinfo* a = p.next;
        p.next = a->ai_next;
        p.fd =
            ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (p.fd < 0) {
            p.error = errno;
            continue;
        }
        if (::connect(p.fd, a->ai_addr, a->ai_addrlen) == 0 || errno == EINPROGRESS)
            break;
        p.error = errno;
        ::close(p.fd);
        p.fd = -1;
    }
    pollfd pfd{p.fd, POLLOUT, 0};
    int rc = 0;
    do {
        rc = ::poll(&pfd, 1, std::min(kLookMs, MsLeft(p.deadline)));
    } while (rc < 0 && errno == EINTR);
    if (rc == 0) {
        if (SteadyClock::now() >= p.deadline)
            return giveUp(ETIMEDOUT, std::strerror(ETIMEDOUT));
        lastOpenError_ = EINPROGRESS;
        return false;  // still connecting: look again at the next call
    }
    const int result = rc < 0 ? errno : ConnectResult(p.fd);
    if (result != 0) {
        p.error = result;
        ::close(p.fd);
        p.fd = -1;
        if (p.next == nullptr)
            return giveUp(result, std::strerror(result));
        lastOpenError_ = result;
        return false;  // the next address at the next call
    }
    const int fd = std::exchange(p.fd, -1);
    pending_.reset();
    Begin(baud, timeout, address);
    fd_ = fd;
    Tune();
    return !telnet_ || Negotiate(baud, ReadWaitMs(timeout));
}

bool NetworkPort::Open(int, int, int) {
    return Fail(ENOENT, "a network port is opened by its address");
}

bool NetworkPort::Fail(int error, std::string reason) {
    Close();
    lastOpenError_ = error;
    lastOpenReason_ = std::move(reason);
    return false;
}

void NetworkPort::Begin(int baud, int timeout, const NetworkAddress& address) {
    lastOpenError_ = 0;
    lastOpenReason_.clear();
    timeout_ = timeout;
    baud_ = baud > 0 ? baud : 9600;
    lineIdleAt_ = SteadyClock::now();
    telnet_ = address.kind == NetworkKind::kRfc2217;
    codec_ = TelnetCodec();
    inbox_.clear();
}

bool NetworkPort::OpenAddress(const NetworkAddress& address, int baud, int timeout) {
    Close();
    Begin(baud, timeout, address);
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(ReadWaitMs(timeout));
    if (!Connect(address, MsLeft(deadline)))
        return false;
    return !telnet_ || Negotiate(baud, MsLeft(deadline));
}

bool NetworkPort::Connect(const NetworkAddress& address, int waitMs) {
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(waitMs);
    const std::shared_ptr<Lookup> lookup = Resolve(address, waitMs);
    if (!lookup)
        return Fail(ETIMEDOUT, "the host name could not be looked up in time");
    if (lookup->result != 0) {
        auto [error, reason] = LookupFailure(*lookup);
        return Fail(error, std::move(reason));
    }
    int error = ETIMEDOUT;
    for (const addrinfo* a = lookup->list; a != nullptr; a = a->ai_next) {
        const int fd =
            ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            error = errno;
            continue;
        }
        int rc = ::connect(fd, a->ai_addr, a->ai_addrlen);
        if (rc != 0 && errno == EINPROGRESS) {
            pollfd pfd{fd, POLLOUT, 0};
            do {
                rc = ::poll(&pfd, 1, MsLeft(deadline));
            } while (rc < 0 && errno == EINTR);
            if (rc == 0) {
                ::close(fd);
                error = ETIMEDOUT;
                break;  // the whole time-out is spent
            }
            const int result = rc < 0 ? errno : ConnectResult(fd);
            rc = result == 0 ? 0 : -1;
            errno = result;
        }
        if (rc != 0) {
            error = errno;
            ::close(fd);
            continue;
        }
        fd_ = fd;
        break;
    }
    if (fd_ < 0)
        return Fail(error, std::strerror(error));
    Tune();
    return true;
}

void NetworkPort::Tune() {
    SetOption(fd_, IPPROTO_TCP, TCP_NODELAY, 1);
    SetOption(fd_, SOL_SOCKET, SO_KEEPALIVE, 1);
    SetOption(fd_, IPPROTO_TCP, TCP_KEEPIDLE, kKeepAliveIdleSeconds);
    SetOption(fd_, IPPROTO_TCP, TCP_KEEPINTVL, kKeepAliveIntervalSeconds);
    SetOption(fd_, IPPROTO_TCP, TCP_KEEPCNT, kKeepAliveProbes);
    SetOption(fd_, IPPROTO_TCP, TCP_USER_TIMEOUT, kDeadPeerMs);
}

// Offers our options, waits for the server's answer to COM-port control and sets the line.
bool NetworkPort::Negotiate(int baud, int waitMs) {
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(waitMs);
    try {
        const std::vector<std::uint8_t> greeting = codec_.Greeting();
        SendAll(greeting.data(), greeting.size(), MsLeft(deadline));
        while (codec_.ComPort() == ComPortAnswer::kPending) {
            if (!Receive(MsLeft(deadline)))
                return Fail(ETIMEDOUT,
                            "the server did not answer the offer of COM-port control "
                            "(RFC 2217) in time");
        }
        if (codec_.ComPort() == ComPortAnswer::kRefused)
            return Fail(EPROTONOSUPPORT,
                        "the server refuses COM-port control (RFC 2217): enable it there, or use "
                        "tcp:// for a raw port");
        const std::vector<std::uint8_t> settings = TelnetCodec::LineSettings(baud);
        SendAll(settings.data(), settings.size(), MsLeft(deadline));
    } catch (const CSerialException& failure) {
        return Fail(failure.Error(), failure.what());
    }
    return true;
}

// A server closes its serial device when the connection ends, and may discard what it has
// not yet sent on the line (ser2net does): a frame written just before closing (a script's
// one command) would be lost. So the connection stays until those bytes are out.
void NetworkPort::WaitForLine() const {
    constexpr auto kServerMargin = std::chrono::milliseconds(30);
    const auto until = lineIdleAt_ + kServerMargin;
    const auto now = SteadyClock::now();
    if (until > now && until - now < std::chrono::seconds(5))
        std::this_thread::sleep_for(until - now);
}

void NetworkPort::Close() {
    pending_.reset();
    if (fd_ < 0)
        return;
    if (!HungUp())
        WaitForLine();
    ::close(fd_);
    fd_ = -1;
    inbox_.clear();
}

[[noreturn]] void NetworkPort::ThrowSocketError() const {
    int error = 0;
    socklen_t len = sizeof error;
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error == 0)
        error = ENXIO;
    throw CSerialException(error);
}

void NetworkPort::SendAll(const std::uint8_t* bytes, std::size_t n, int waitMs) {
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(waitMs);
    std::size_t sent = 0;
    while (sent < n) {
        const ssize_t rc = ::send(fd_, bytes + sent, n - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (rc > 0) {
            sent += static_cast<std::size_t>(rc);
            continue;
        }
        if (rc < 0 && !IsTimeOutOrGone(errno))
            throw CSerialException(errno);
        pollfd pfd{fd_, POLLOUT, 0};
        const int ready = ::poll(&pfd, 1, MsLeft(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            throw CSerialException(errno);
        if (ready == 0)  // the peer takes nothing: the connection hangs
            throw CSerialException(ETIMEDOUT);
        if (pfd.revents & (POLLERR | POLLHUP | POLLNVAL))
            ThrowSocketError();
    }
}

bool NetworkPort::Receive(int waitMs) {
    pollfd pfd{fd_, POLLIN, 0};
    int ready = 0;
    do {
        ready = ::poll(&pfd, 1, waitMs);
    } while (ready < 0 && errno == EINTR);
    if (ready < 0)
        throw CSerialException(errno);
    if (ready == 0)
        return false;
    if ((pfd.revents & POLLIN) == 0)
        ThrowSocketError();
    std::uint8_t chunk[512];
    const ssize_t rc = ::recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
    if (rc == 0)
        throw CSerialException(ENXIO);  // the server closed the connection
    if (rc < 0) {
        if (IsTimeOutOrGone(errno))
            return true;
        throw CSerialException(errno);
    }
    if (!telnet_) {
        inbox_.insert(inbox_.end(), chunk, chunk + rc);
        return true;
    }
    std::vector<std::uint8_t> reply;
    codec_.Receive(chunk, static_cast<std::size_t>(rc), inbox_, reply);
    if (!reply.empty())
        SendAll(reply.data(), reply.size(), WriteWaitMs(reply.size(), timeout_));
    return true;
}

std::size_t NetworkPort::WriteSome(const std::uint8_t* data, std::size_t n) {
    if (fd_ < 0)
        throw CSerialException(EBADF);
    // A server that has gone says so before we write into a dead connection, so the
    // exchange fails at once instead of after its read time-out.
    if (HungUp())
        ThrowSocketError();
    if (!telnet_) {
        SendAll(data, n, WriteWaitMs(n, timeout_));
    } else {
        std::vector<std::uint8_t> wire;
        wire.reserve(n + 4);
        TelnetCodec::Escape(data, n, wire);
        SendAll(wire.data(), wire.size(), WriteWaitMs(n, timeout_));
    }
    // Ten bits per byte on the server's line, after what is still on its way out.
    const auto now = SteadyClock::now();
    lineIdleAt_ = std::max(lineIdleAt_, now) +
                  std::chrono::microseconds(static_cast<std::int64_t>(n) * 10'000'000 / baud_);
    return n;
}

std::size_t NetworkPort::ReadSome(std::uint8_t* buffer, std::size_t n) {
    if (fd_ < 0)
        throw CSerialException(EBADF);
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(ReadWaitMs(timeout_));
    // Telnet commands alone bring no data: wait on for the rest of the time-out.
    while (inbox_.empty()) {
        if (!Receive(MsLeft(deadline)))
            return 0;
    }
    const std::size_t take = std::min(n, inbox_.size());
    std::copy_n(inbox_.begin(), take, buffer);
    inbox_.erase(inbox_.begin(), inbox_.begin() + static_cast<std::ptrdiff_t>(take));
    return take;
}

void NetworkPort::FlushInput() {
    if (fd_ < 0)
        throw CSerialException(EBADF);
    // Everything that has arrived goes through the codec (so negotiation stays right) and
    // then away.
    while (Receive(0)) {
    }
    inbox_.clear();
}

bool NetworkPort::HungUp() const {
    if (fd_ < 0)
        return false;
    pollfd pfd{fd_, POLLRDHUP, 0};
    int rc = 0;
    do {
        rc = ::poll(&pfd, 1, 0);
    } while (rc < 0 && errno == EINTR);
    return rc > 0 && (pfd.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

std::string DescribeNetworkOpenError(const std::string& reason, const NetworkAddress& address) {
    return "cannot connect to " + address.HostPort() + " (" + address.Url() + "): " + reason +
           " (check that the device server is on and reachable and that the address in ports/ "
           "is right)";
}

}  // namespace kov
