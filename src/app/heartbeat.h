#pragma once
// The optional device heartbeat: while the line is idle, the mother board's clock is asked
// for every few seconds, so a device that is switched off behind a live adapter (which
// raises no hang-up) is noticed without the operator sending anything.

#include <chrono>
#include <cstdint>
#include <optional>

#include "core/platform/clock.h"

namespace kov {

class CSerialComm;

// True when a heartbeat with period `seconds` (0: off) is due at `now`: a whole period has
// passed since the last frame written and since the last heartbeat.
bool HeartbeatDue(int seconds, Clock::TimePoint now, Clock::TimePoint lastWrite,
                  Clock::TimePoint lastBeat);

struct HeartbeatResult {
    bool asked = false;     // false: a worker held the link or the port was closed
    bool answered = false;  // the clock reply came and was accepted
    std::chrono::milliseconds answerTime{0};
};

// One clock query to the mother board, only when nobody else uses the link (a
// synchronisation or a detection is never interrupted). The answer time is measured on
// the link's clock.
HeartbeatResult BeatOnce(CSerialComm& link, std::uint8_t motherBoardId);

}  // namespace kov
