#include "console_line.h"

#include <poll.h>
#include <unistd.h>

#include <cstdio>

#include "core/link/frame_text.h"
#include "core/link/traffic_history.h"

namespace kov::sim {

std::string ConsoleLine(std::chrono::system_clock::time_point when,
                        std::span<const std::uint8_t> bytes, const std::string& text) {
    return TimeWithMillis(when) + "  " + HexOf(bytes) + "  " + text;
}

namespace {

constexpr int kStallMs = 1000;

}  // namespace

void ConsoleOutput::Print(const std::string& line) {
    // A line shorter than the pipe's buffer fits whenever the pipe reports room.
    pollfd room{STDOUT_FILENO, POLLOUT, 0};
    if (poll(&room, 1, stalled_ ? 0 : kStallMs) <= 0 || !(room.revents & POLLOUT)) {
        stalled_ = true;
        return;
    }
    stalled_ = false;
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

}  // namespace kov::sim
