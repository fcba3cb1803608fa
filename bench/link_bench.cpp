// Pushes a full rack's synchronisation (211 frames) through the real link into kov-sim
// at 9600 baud and compares the time with the wire limit; then measures one SendCommand
// with the command log on against the simulator in fast mode.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/link/command_log.h"
#include "core/link/commands.h"
#include "core/link/exchange.h"
#include "core/link/serial_comm.h"
#include "support/sim_link.h"
#include "support/subprocess.h"
#include "support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPort = 7;
// One frame, then 12 for each of 7 cards, then 18 for each of 7 cards: 1 + 84 + 126 = 211.
constexpr int kRackFrames = 1 + 12 * 7 + 18 * 7;  // 211

// Members are built in declaration order: dir comes first because sim and log use its path, and
// log must exist before OpenSimLink runs.
struct Rig {
    explicit Rig(std::vector<std::string> simArgs)
        : sim(dir.Path(), kPort, std::move(simArgs)), log(dir.Path(), kov::kCommandLogName) {
        if (!kov::test::OpenSimLink(link, log, dir.Path(), kPort))
            throw std::runtime_error("cannot open the simulator's port");
    }
    kov::test::TempDir dir;
    kov::test::SimProcess sim;
    kov::BrellLog log;
    kov::CSerialComm link;
};

// Setting frames of a plausible mix: capture windows to varying input cards.
kov::CommandFrame FrameNumber(int i) {
    // The card cycles from 129 to 135 and the window shifts with i; for example, i = 9 gives card
    // 131 with a window at (72, 36).
    const kov::WindowRect window{i * 8, i * 4, 1920, 1080};
    return kov::CaptureWindowFrame(static_cast<std::uint8_t>(129 + i % 7), window);
}

// Sends every frame first, then counts kov-sim's frame lines, so the time runs until the simulator
// has reported the 211th frame. A silence of 10 s ends the run with the count reached so far.
double RackRatio() {
    Rig rig({});
    const auto start = Clock::now();
    for (int i = 0; i < kRackFrames; ++i)
        kov::SendCommand(rig.link, FrameNumber(i));
    std::string line;
    for (int seen = 0; seen < kRackFrames;) {
        if (!rig.sim.Process().ReadLine(line, std::chrono::seconds(10))) {
            throw std::runtime_error("kov-sim stopped reporting frames after " +
                                     std::to_string(seen));
        }
        if (line.find("ED CB") != std::string::npos)
            ++seen;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Counts 13 bytes a frame and 10 bits a byte on the wire: 211 × 130 / 9600 is about 2.857 s.
    const double wire = kRackFrames * 13.0 * 10.0 / 9600.0;
    std::printf("rack synchronisation: %d frames in %.3f s, wire limit %.3f s, ratio %.4f\n",
                kRackFrames, seconds, wire, seconds / wire);
    return seconds / wire;
}

void SendCost() {
    // The simulator's fast mode keeps the line from pacing the sends, so the times show
    // SendCommand with its logging.
    Rig rig({"--fast"});
    constexpr int kRounds = 2000;
    std::vector<double> micros;
    micros.reserve(kRounds);
    for (int i = 0; i < kRounds; ++i) {
        const auto start = Clock::now();
        kov::SendCommand(rig.link, FrameNumber(i));
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    // With 2000 sorted times, the median is element 1000 and the 95th percentile is element 1900.
    std::printf(
        "SendCommand with the command log on (kov-sim --fast): median %.1f us, p95 %.1f us\n",
        micros[kRounds / 2], micros[kRounds * 95 / 100]);
}

}  // namespace

int main() {
    try {
        RackRatio();
        SendCost();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "link_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
