/*
 * Drives SyncRunner against a fake link whose pacing between frames waits on a fake clock, so a
 * whole run ends without real sleeping. Each test starts a run with Start, which returns false
 * when it refuses, then blocks on a promise that the finish callback fulfils. The progress and
 * finish callbacks both run on the worker thread. Busy stays true until the owner calls Wait, even
 * after the finish callback, so a new Start only succeeds after Wait. Expected wire bytes are
 * built from SynchroniseFrames with each checksum completed.
 */
#include "app/sync_runner.h"

#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <thread>
#include <vector>

#include "core/link/frame.h"
#include "core/store/card_records.h"
#include "support/fake_clock.h"
#include "support/fake_link.h"

namespace kov {
namespace {

// One input card (129) and one output card (1), the second hidden: 31 frames.
RecordsSnapshot TwoCards() {
    // One input record and one output record with only their card ids set; 1 + 12 + 18 gives the
    // 31 frames that the runs below expect.
    RecordsSnapshot records;
    records.inputs.emplace_back().cardId = 129;
    records.outputs.emplace_back().cardId = 1;
    return records;
}

// The frame is taken by value, so completing its checksum leaves the caller's list untouched.
std::vector<std::vector<std::uint8_t>> Wire(const std::vector<CommandFrame>& frames) {
    std::vector<std::vector<std::uint8_t>> wire;
    for (CommandFrame frame : frames) {
        CompleteChecksum(frame);
        wire.emplace_back(frame.begin(), frame.end());
    }
    return wire;
}

// A link on a scripted port whose pacing between frames waits on a clock of its own, so
// no test sleeps.
struct PacedLink : test::FakeLink {
    PacedLink() { link.SetClock(&clock); }
    test::FakeClock clock;
};

class SyncRunnerTest : public testing::Test {
protected:
    PacedLink fake;
    // Declared after fake, so the runner is built after the link it is given and destroyed before
    // it.
    SyncRunner runner{fake.link};
};

TEST_F(SyncRunnerTest, SendsTheSynchronisationOnItsWorkerAndReportsThere) {
    const RecordsSnapshot records = TwoCards();
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<std::pair<int, int>> progress;
    std::vector<std::thread::id> progressThreads;
    std::promise<std::pair<SyncResult, std::thread::id>> finished;
    // The output card is passed as hidden, so the expected frames must be composed with the same
    // flags.
    ASSERT_TRUE(runner.Start(
        records, {false}, {true},
        [&](int done, int total) {
            progress.emplace_back(done, total);
            progressThreads.push_back(std::this_thread::get_id());
        },
        [&](const SyncResult& result, std::chrono::steady_clock::duration elapsed) {
            EXPECT_GE(elapsed.count(), 0);
            finished.set_value({result, std::this_thread::get_id()});
        }));
    // Blocks until the finish callback has run on the worker.
    const auto [result, reportThread] = finished.get_future().get();
    // Until the owner has waited the worker counts as busy, so no second run starts early.
    EXPECT_TRUE(runner.Busy());
    runner.Wait();
    EXPECT_FALSE(runner.Busy());

    EXPECT_EQ(result.sent, 31);
    EXPECT_EQ(result.total, 31);
    EXPECT_NE(reportThread, caller);
    // The wire must match the checksummed frame list byte for byte and in order.
    EXPECT_EQ(fake.port->Frames(), Wire(SynchroniseFrames(records, {false}, {true})));
    ASSERT_EQ(progress.size(), 31u);
    EXPECT_EQ(progress.back(), std::make_pair(31, 31));
    // Every progress call came from the same thread that reported the finish.
    for (const std::thread::id id : progressThreads)
        EXPECT_EQ(id, reportThread);
}

TEST_F(SyncRunnerTest, RunsOneSynchronisationAtATime) {
    std::promise<void> firstFrame, release, finished;
    std::shared_future<void> released = release.get_future().share();
    bool firstSeen = false;
    ASSERT_TRUE(runner.Start(
        TwoCards(), {}, {},
        [&](int done, int) {
            if (done == 1) {
                firstSeen = true;
                firstFrame.set_value();
                released.wait();
            }
        },
        [&](const SyncResult&, std::chrono::steady_clock::duration) { finished.set_value(); }));
    firstFrame.get_future().wait();

    // A second start while the first is sending, and after it ended but before the owner
    // waited, sends nothing and reports nothing.
    int secondCalls = 0;
    auto second = [&] {
        return runner.Start(
            TwoCards(), {}, {}, [&](int, int) { ++secondCalls; },
            [&](const SyncResult&, std::chrono::steady_clock::duration) { ++secondCalls; });
    };
    EXPECT_FALSE(second());
    release.set_value();
    finished.get_future().wait();
    // The finish callback has run, but Wait has not, so the runner still refuses.
    EXPECT_FALSE(second());
    runner.Wait();
    EXPECT_TRUE(firstSeen);
    EXPECT_EQ(secondCalls, 0);
    // Only the first run's 31 frames reached the port.
    EXPECT_EQ(fake.port->Frames().size(), 31u);

    // Once waited for, the next run goes.
    std::promise<SyncResult> again;
    ASSERT_TRUE(runner.Start(TwoCards(), {}, {}, {},
                             [&](const SyncResult& result, std::chrono::steady_clock::duration) {
                                 again.set_value(result);
                             }));
    EXPECT_EQ(again.get_future().get().sent, 31);
    runner.Wait();
    // 62 = 2 × 31: the second run sent a whole list of its own.
    EXPECT_EQ(fake.port->Frames().size(), 62u);
}

TEST_F(SyncRunnerTest, LostFramesAreReportedAndNoCardsSendNothing) {
    struct Case {
        const char* name;
        RecordsSnapshot records;
        std::optional<std::size_t> writeBudget;
        int sent;
        int total;
    };
    const Case cases[] = {
        {"port stalls after five frames", TwoCards(), 5 * kFrameSize, 5, 31},
        {"no cards", RecordsSnapshot{}, std::nullopt, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own link and runner, so the fixture's port and runner stay unused.
        PacedLink link;
        link.port->writeBudget = c.writeBudget;
        SyncRunner own(link.link);
        std::promise<SyncResult> finished;
        ASSERT_TRUE(own.Start(c.records, {}, {}, {},
                              [&](const SyncResult& result, std::chrono::steady_clock::duration) {
                                  finished.set_value(result);
                              }));
        const SyncResult result = finished.get_future().get();
        EXPECT_EQ(result.sent, c.sent);
        EXPECT_EQ(result.total, c.total);
    }
}

TEST_F(SyncRunnerTest, DestroyingTheRunnerLetsARunUnderWayFinish) {
    PacedLink link;
    bool reported = false;
    {
        // The runner leaves scope while its run may still be sending. By the next line the finish
        // callback has run and all 31 frames are on the port, so destruction waits for the run.
        SyncRunner own(link.link);
        ASSERT_TRUE(own.Start(
            TwoCards(), {}, {}, {},
            [&](const SyncResult&, std::chrono::steady_clock::duration) { reported = true; }));
    }
    EXPECT_TRUE(reported);
    EXPECT_EQ(link.port->Frames().size(), 31u);
}

TEST_F(SyncRunnerTest, WaitWithoutARunReturnsAtOnce) {
    EXPECT_FALSE(runner.Busy());
    // With no run started, Wait must not block.
    runner.Wait();
    EXPECT_FALSE(runner.Busy());
}

}  // namespace
}  // namespace kov
