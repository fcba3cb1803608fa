#pragma once
// Runs a synchronisation on a worker thread of its own, one at a time, so that the windows
// stay responsive while the frames go out. The worker owns the link until it is done (the
// link's exchange lock keeps any other exchange out meanwhile) and reports only through the
// callbacks it was given, on its own thread.

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "app/synchronise.h"
#include "core/store/card_records.h"

namespace kov {

class CSerialComm;

class SyncRunner {
public:
    // Called on the worker after every frame with the frames handled so far and the total.
    using Progress = std::function<void(int done, int total)>;
    // Called on the worker once the run is over: what went out and how long it took.
    using Finished =
        std::function<void(const SyncResult& result, std::chrono::steady_clock::duration elapsed)>;

    explicit SyncRunner(CSerialComm& link) : link_(link) {}
    // Lets a run under way finish.
    ~SyncRunner();
    SyncRunner(const SyncRunner&) = delete;
    SyncRunner& operator=(const SyncRunner&) = delete;

    // Starts sending the records (see Synchronise); false, and nothing is sent, while the
    // previous run's worker has not been waited for.
    bool Start(RecordsSnapshot records, std::vector<bool> inputHidden,
               std::vector<bool> outputHidden, Progress progress, Finished finished);
    // True from Start until Wait: the owner waits once the finished report has reached it.
    bool Busy() const { return worker_.joinable(); }
    // Waits until the worker has ended (at once when there is none).
    void Wait();

private:
    CSerialComm& link_;
    std::thread worker_;
};

}  // namespace kov
