// Synchronises a full rack (7 input and 7 output cards, 211 frames) through the real link
// into kov-sim at 9600 baud and compares the time until kov-sim has reported the last frame
// with the wire limit of 211 frames of 13 bytes at 10 bits per byte.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/synchronise.h"
#include "core/link/command_log.h"
#include "core/link/serial_comm.h"
#include "core/store/card_inventory.h"
#include "core/store/card_records.h"
#include "support/sim_link.h"
#include "support/subprocess.h"
#include "support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPort = 7;
constexpr int kCardsPerKind = 7;

// Output cards 1-7 in slots 1-7, input cards 129-135 in slots 8-14.
kov::CardConfiguration FullRack() {
    kov::CardConfiguration config;
    for (int i = 0; i < kCardsPerKind; ++i) {
        // Output card i sits in slot 1 + i with ID 1 + i.
        config.outputCards.push_back({1 + i, 1 + i});
        // Input cards follow in slots 8-14, with IDs counting up from kFirstInputCardId.
        config.inputCards.push_back({1 + kCardsPerKind + i, kov::kFirstInputCardId + i});
    }
    return config;
}

// kov-sim's --rack argument for a configuration: "slot:id,...".
std::string RackArgument(const kov::CardConfiguration& config) {
    std::string text;
    // Output cards come before input cards, so the text begins "1:1,2:2,...".
    for (const auto* cards : {&config.outputCards, &config.inputCards}) {
        for (const kov::CardSlot& card : *cards) {
            // A comma goes only between entries, never before the first one.
            if (!text.empty())
                text += ',';
            text += std::to_string(card.slot) + ":" + std::to_string(card.cardId);
        }
    }
    return text;
}

int Run() {
    const kov::CardConfiguration config = FullRack();
    kov::CardRecords records;
    if (!records.Load(config, KOV_DATA_DIR))
        throw std::runtime_error("cannot read the shipped card defaults");
    const kov::RecordsSnapshot snapshot = records.Snapshot();
    // The hidden cells come from the same snapshot that is synchronised, so both describe one
    // state of the records.
    const kov::HiddenCells hidden = kov::HiddenCellsOf(snapshot);

    kov::test::TempDir dir;
    // kov-sim is given the same rack as the configuration, so its slots hold the cards the frames
    // address.
    kov::test::SimProcess sim(dir.Path(), kPort, {"--rack", RackArgument(config)});
    kov::BrellLog log(dir.Path(), kov::kCommandLogName);
    kov::CSerialComm link;
    if (!kov::test::OpenSimLink(link, log, dir.Path(), kPort))
        throw std::runtime_error("cannot open the simulator's port");

    const auto start = Clock::now();
    const kov::SyncResult result = kov::Synchronise(link, snapshot, hidden.inputs, hidden.outputs);
    // This only times the return of Synchronise: frames may still be on the wire, which the loop
    // below waits for.
    const double written = std::chrono::duration<double>(Clock::now() - start).count();
    std::string line;
    // Each kov-sim line containing "ED CB" counts as one received frame. If no line arrives within
    // 10 s, the run stops with the count seen so far.
    for (int seen = 0; seen < result.total;) {
        if (!sim.Process().ReadLine(line, std::chrono::seconds(10))) {
            throw std::runtime_error("kov-sim stopped reporting frames after " +
                                     std::to_string(seen));
        }
        if (line.find("ED CB") != std::string::npos)
            ++seen;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // 13 bytes at 10 bits each at 9600 baud; for 211 frames that is 27430 / 9600, about 2.857 s.
    const double wire = result.total * 13.0 * 10.0 / 9600.0;
    std::printf("full rack synchronisation: %d of %d frames sent, written in %.3f s\n", result.sent,
                result.total, written);
    std::printf("last frame reported by kov-sim after %.3f s, wire limit %.3f s, ratio %.4f\n",
                seconds, wire, seconds / wire);
    // Exits with 1 when Synchronise sent fewer frames than it planned.
    return result.sent == result.total ? 0 : 1;
}

}  // namespace

int main() {
    try {
        return Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sync_bench: %s\n", e.what());
        return 1;
    }
}
