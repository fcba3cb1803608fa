/*
 * Implements the link object: opening, reopening and closing its SerialPort, writes and reads that
 * loop until all bytes are moved and turn port exceptions into -1, and a running estimate of when
 * the written bytes finish leaving the computer. Write hands its byte count to NoteWritten, which
 * pushes lineIdleAt_ forward by their wire time; LineBusyFor and WaitUntilSent read that estimate.
 * A failed read or write, or a hang-up found by CheckHangUp, goes through NoteFailure, which
 * closes the port and sets disconnected_ when the error means the device went away, while
 * openedPort_ keeps the number so Reopen can open that same port again.
 */
#include "core/link/serial_comm.h"

#include <cerrno>
#include <chrono>

namespace kov {

CSerialComm::CSerialComm() : frame(BlankFrame()), clock_(&SystemClock()) {
    frame[2] = 0x00;
}

CSerialComm::~CSerialComm() {
    Close();
}

CSerialComm& CSerialComm::Instance() {
    // Allocated once and never deleted, so the link is not destroyed at process exit.
    static CSerialComm* link = new CSerialComm();
    return *link;
}

void CSerialComm::SetPort(std::unique_ptr<SerialPort> port) {
    Close();
    port_ = std::move(port);
}

bool CSerialComm::Open() {
    return OpenNumber(portNumber, false);
}

bool CSerialComm::Reopen() {
    return disconnected_ && openedPort_ != 0 && OpenNumber(openedPort_, true);
}

bool CSerialComm::OpenNumber(int number, bool again) {
    if (!port_)
        return false;
    try {
        // A port being opened again is closed already (it went away), and a network port
        // keeps its attempt under way between two calls.
        const bool opened = again ? port_->Reopen(number, baudRate, timeout)
                                  : (port_->Close(), port_->Open(number, baudRate, timeout));
        if (!opened) {
            if (!disconnected_)
                openedPort_ = 0;  // nothing is open; a lost port stays the one to reopen
            return false;
        }
        disconnected_ = false;
        openedPort_ = number;
        return true;
    } catch (const CSerialException&) {
        if (!disconnected_)
            openedPort_ = 0;
        return false;
    }
}

bool CSerialComm::CheckHangUp() {
    if (!IsOpen() || !port_->HungUp())
        return false;
    // Reported as ENXIO so a hang-up takes the same NoteFailure path as a failed read or write.
    NoteFailure(CSerialException(ENXIO));
    return true;
}

void CSerialComm::Close() {
    // Cleared before the port check, so after any Close, Reopen returns false even when no port
    // was set.
    disconnected_ = false;
    openedPort_ = 0;
    if (!port_)
        return;
    try {
        port_->Close();
    } catch (const CSerialException&) {
    }
}

bool CSerialComm::IsOpen() const {
    return port_ && port_->IsOpen();
}

int CSerialComm::Write(const std::uint8_t* data, int n) {
    if (!IsOpen())
        return -1;
    int done = 0;
    try {
        while (done < n) {
            const std::size_t written =
                port_->WriteSome(data + done, static_cast<std::size_t>(n - done));
            // A port that accepts nothing ends the loop; done is then short of n and the call
            // returns -1.
            if (written == 0)
                break;
            done += static_cast<int>(written);
        }
    } catch (const CSerialException& failure) {
        // Bytes that went out before the exception still count toward the line estimate.
        NoteWritten(done);
        NoteFailure(failure);
        return -1;
    }
    NoteWritten(done);
    if (done < n)
        return -1;
    // A negative n skips the loop with done 0, which is not below n, so it returns 0.
    return n < 0 ? 0 : n;
}

Clock::duration CSerialComm::LineBusyFor() const {
    const Clock::TimePoint now = clock_->Now();
    // A clock earlier than the last write means the clock went back; the stale idle time is
    // ignored.
    if (now < lastWrite_ || lineIdleAt_ <= now)
        return Clock::duration::zero();
    return lineIdleAt_ - now;
}

Clock::duration CSerialComm::WireTime(int bytes) const {
    // A baud rate of zero or less counts as 9600; e.g. a 13-byte frame is 13 * 10 * 1,000,000 /
    // 9600 = 13,541 µs.
    const std::int64_t baud = baudRate > 0 ? baudRate : 9600;
    return std::chrono::microseconds(std::int64_t{bytes} * 10 * 1'000'000 / baud);
}

void CSerialComm::WaitUntilSent(Clock::duration backlog) {
    const Clock::duration rest = LineBusyFor() - backlog;
    if (rest > Clock::duration::zero())
        clock_->Sleep(std::chrono::ceil<std::chrono::milliseconds>(rest));
}

void CSerialComm::NoteWritten(int bytes) {
    if (bytes <= 0)
        return;
    const Clock::TimePoint now = clock_->Now();
    // An idle line starts the estimate from now; otherwise the new bytes queue behind those still
    // leaving. E.g. 13 bytes at 9600 baud give idle at now+13.5 ms, and 13 more written 5 ms later
    // give idle at about now+27.1 ms.
    if (now < lastWrite_ || lineIdleAt_ < now)
        lineIdleAt_ = now;
    lastWrite_ = now;
    lineIdleAt_ += WireTime(bytes);
}

int CSerialComm::Read(std::uint8_t* buffer, int n) {
    if (!IsOpen())
        return -1;
    int done = 0;
    try {
        while (done < n) {
            const std::size_t got =
                port_->ReadSome(buffer + done, static_cast<std::size_t>(n - done));
            // Zero bytes means the read timed out; bytes already read stay in buffer.
            if (got == 0)
                return -1;
            done += static_cast<int>(got);
        }
    } catch (const CSerialException& failure) {
        NoteFailure(failure);
        return -1;
    }
    return n;
}

void CSerialComm::NoteFailure(const CSerialException& failure) {
    // Errors that do not mean the device has gone leave the port open.
    if (!IsDisconnectError(failure.Error()))
        return;
    try {
        port_->Close();
    } catch (const CSerialException&) {
    }
    disconnected_ = true;
}

void CSerialComm::FlushInput() {
    if (!port_ || !port_->IsOpen())
        throw CSerialException(EBADF);
    port_->FlushInput();
}

}  // namespace kov
