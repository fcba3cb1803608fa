/*
 * Runs each synchronisation on one worker thread and joins it in Wait or in the destructor, so a
 * worker that has finished still counts as busy until it is joined.
 */
#include "app/sync_runner.h"

#include <utility>

namespace kov {

SyncRunner::~SyncRunner() {
    Wait();
}

bool SyncRunner::Start(RecordsSnapshot records, std::vector<bool> inputHidden,
                       std::vector<bool> outputHidden, Progress progress, Finished finished) {
    // Busy means not yet joined rather than still running, so the owner must Wait after the
    // finished report before starting again.
    if (Busy())
        return false;  // one synchronisation at a time
    // The start time is taken before the thread is launched, so elapsed includes the thread's
    // start-up; finished runs on the worker itself.
    const auto started = std::chrono::steady_clock::now();
    worker_ = std::thread([this, records = std::move(records), inputHidden = std::move(inputHidden),
                           outputHidden = std::move(outputHidden), progress = std::move(progress),
                           finished = std::move(finished), started] {
        const SyncResult result = Synchronise(link_, records, inputHidden, outputHidden, progress);
        if (finished)
            finished(result, std::chrono::steady_clock::now() - started);
    });
    return true;
}

void SyncRunner::Wait() {
    if (worker_.joinable())
        worker_.join();
}

}  // namespace kov
