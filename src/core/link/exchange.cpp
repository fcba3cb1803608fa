/*
 * Carries out every byte exchange with the device under the link's exchange lock. A send goes
 * through SendCommand, which first writes the frames waiting as latest values, and then through
 * WriteFrame, which checksums a copy in the link, writes all 13 bytes and only then logs and
 * records them. A read goes through ReadExactly, which records what arrived. QueryDevice and
 * ReadStatusReplyRetrying hold the lock across their nested calls, so no other exchange comes
 * between a query and its reply.
 */
#include "core/link/exchange.h"

#include <algorithm>
#include <chrono>

#include "core/link/command_log.h"
#include "core/link/latest_frames.h"
#include "core/link/serial_comm.h"

namespace kov {
namespace {

// Wait after a query has fully left the computer, before its reply is read.
constexpr std::chrono::milliseconds kReplyPause{80};
// Pause after each failed status reply attempt; 20 failures cost about 20 s of pauses on top of
// the read times.
constexpr std::chrono::milliseconds kRetryPause{1000};

void LogTo(CSerialComm& link, std::span<const std::uint8_t> bytes, bool send) {
    if (BrellLog* log = link.Log())
        LogFrame(*log, bytes, send);
}

// Reads buffer.size() bytes; a watcher of the line sees the reply, or that none came.
bool ReadExactly(CSerialComm& link, std::span<std::uint8_t> buffer) {
    const int n = static_cast<int>(buffer.size());
    // A short read counts as a failure, and the traffic record then gets an empty span, which
    // DescribeBytes shows as no reply.
    const bool read = link.Read(buffer.data(), n) == n;
    link.traffic.Record(
        link.GetClock().Now(), false,
        read ? std::span<const std::uint8_t>(buffer) : std::span<const std::uint8_t>());
    return read;
}

}  // namespace

bool SendCommand(CSerialComm& link, const CommandFrame& frame) {
    auto lock = link.LockExchange();
    if (!link.waitingFrames.empty())
        FlushLatest(link);
    return WriteFrame(link, frame);
}

bool WriteFrame(CSerialComm& link, const CommandFrame& frame) {
    auto lock = link.LockExchange();
    // The checksum is completed on the link's copy, so the caller's frame is left untouched.
    link.frame = frame;
    CompleteChecksum(link.frame);
    if (link.Write(link.frame.data(), static_cast<int>(kFrameSize)) !=
        static_cast<int>(kFrameSize)) {
        return false;
    }
    // Only frames with the proper header reach the command log; the traffic record takes every
    // frame written.
    if (link.frame[0] == kHeader1 && link.frame[1] == kHeader2)
        LogTo(link, link.frame, true);
    link.traffic.Record(link.GetClock().Now(), true, link.frame);
    return true;
}

bool ReadReply(CSerialComm& link, std::span<std::uint8_t> buffer) {
    auto lock = link.LockExchange();
    if (!ReadExactly(link, buffer) || !IsValidReply(buffer))
        return false;
    LogTo(link, buffer, false);
    return true;
}

bool ReadStatusReply(CSerialComm& link, std::span<std::uint8_t> buffer) {
    auto lock = link.LockExchange();
    // The size is checked before reading, so a buffer of the wrong size never takes bytes off the
    // port.
    if (buffer.size() != kStatusReplySize || !ReadExactly(link, buffer))
        return false;
    LogTo(link, buffer, false);
    if (!IsValidStatusReply(buffer))
        return false;
    LogTo(link, buffer, false);
    return true;
}

bool QueryDevice(CSerialComm& link, std::uint8_t cardId, std::uint8_t selector, std::uint8_t p5,
                 std::uint8_t p6) {
    auto lock = link.LockExchange();
    const std::uint8_t params[] = {selector, p5, p6};
    if (!SendCommand(link, ComposeFrame(cardId, 0x00, params)))
        return false;
    // The pause counts from the moment the query has left the computer: after a long run
    // of frames the query may still wait in the kernel behind them.
    link.WaitUntilSent();
    link.GetClock().Sleep(kReplyPause);
    // Only these two selectors have a known reply buffer; any other selector still sends the query
    // but reads nothing and returns false.
    if (selector == kSelectorReadTask) {
        link.queryReply.fill(0);
        return ReadReply(link, link.queryReply);
    }
    if (selector == kSelectorReadClock) {
        link.shortReply.fill(0);
        return ReadReply(link, link.shortReply);
    }
    return false;
}

bool ReadStatusReplyRetrying(CSerialComm& link) {
    auto lock = link.LockExchange();
    for (int attempt = 0; attempt < kStatusReplyAttempts; ++attempt) {
        link.statusReply.fill(0);
        if (ReadStatusReply(link, link.statusReply))
            return true;
        if (!link.IsOpen())
            return false;  // the device has gone: no reply can come
        link.GetClock().Sleep(kRetryPause);
    }
    return false;
}

}  // namespace kov
