// Latency from signalling the state-changed event to the complete state file being on
// disk (written, flushed and renamed), for a full rack of 14 cards.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "core/store/project_file.h"
#include "core/store/state_saver.h"
#include "support/temp_dir.h"

int main() {
    using Clock = std::chrono::steady_clock;
    kov::test::TempDir dir;
    kov::CardConfiguration config;
    // Output cards take slots 1-7 with IDs equal to the slot; input cards take slots 8-14 with IDs
    // 121 + slot, so slot 8 gets 129 and slot 14 gets 135.
    for (int slot = 1; slot <= 7; ++slot)
        config.outputCards.push_back({slot, slot});
    for (int slot = 8; slot <= 14; ++slot)
        config.inputCards.push_back({slot, 121 + slot});
    kov::CardRecords records;
    records.Load(config, KOV_DATA_DIR);

    // Holds the steady-clock tick count at which the write callback finished, with 0 meaning this
    // round's write has not finished yet.
    std::atomic<long long> doneAt{0};
    kov::AutoResetEvent event;
    kov::StateSaver saver(records, event, dir / kov::kStateFileName,
                          [&](const std::filesystem::path& path, const kov::RecordsSnapshot& s) {
                              const bool ok = kov::WriteProjectFile(path, s);
                              // The time is taken after WriteProjectFile returns, so the measured
                              // span includes the whole write.
                              doneAt = Clock::now().time_since_epoch().count();
                              return ok;
                          });
    saver.Start();
    constexpr int kRounds = 300;
    std::vector<double> millis;
    for (int i = 0; i < kRounds; ++i) {
        // Each round gives the first input record a new value, so every round has a change to
        // save.
        records.WithTables([i](auto& inputs, auto&, auto&) { inputs.At(0).inputFrameLight = i; });
        // Cleared before the event is set, so the wait below ends on this round's write and not on
        // the previous one.
        doneAt = 0;
        const auto start = Clock::now();
        event.Set();
        while (doneAt == 0)
            std::this_thread::yield();
        // Rebuilds a time point from the stored ticks, which is valid because both come from the
        // same steady clock.
        const auto end = Clock::time_point(Clock::duration(doneAt.load()));
        millis.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    saver.Stop();
    std::sort(millis.begin(), millis.end());
    // With 300 rounds the median is element 150 and p95 is element 285 of the sorted list.
    std::printf(
        "state-changed event to state file on disk (14 cards): median %.2f ms, p95 %.2f ms, max "
        "%.2f ms\n",
        millis[kRounds / 2], millis[kRounds * 95 / 100], millis.back());
    return 0;
}
