/*
 * Decides when an idle-line heartbeat is due and sends one clock query to the mother board. The
 * query is skipped when another user holds the link or the port is closed.
 */
#include "app/heartbeat.h"

#include <algorithm>

#include "app/device_queries.h"
#include "core/link/serial_comm.h"

namespace kov {

bool HeartbeatDue(int seconds, Clock::TimePoint now, Clock::TimePoint lastWrite,
                  Clock::TimePoint lastBeat) {
    if (seconds <= 0)
        return false;
    const auto period = std::chrono::seconds(seconds);
    // A clock that went back counts as a period passed, so the heartbeat never sticks.
    auto passed = [&](Clock::TimePoint since) { return now < since || now - since >= period; };
    // Both must have passed: with a 5 s period, a last write 2 s ago and a last beat 10 s ago give
    // false.
    return passed(lastWrite) && passed(lastBeat);
}

HeartbeatResult BeatOnce(CSerialComm& link, std::uint8_t motherBoardId) {
    HeartbeatResult result;
    auto lock = link.TryLockExchange();
    if (!lock.owns_lock() || !link.IsOpen())
        return result;
    result.asked = true;
    const Clock::TimePoint start = link.GetClock().Now();
    result.answered = ReadDeviceClock(link, motherBoardId).has_value();
    const auto elapsed = link.GetClock().Now() - start;
    result.answerTime = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::max(elapsed, Clock::duration::zero()));
    return result;
}

}  // namespace kov
