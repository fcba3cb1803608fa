// The program's schedule run on a scripted port and a fake clock: what fires when, the
// order in which fired entries are carried out while a synchronisation or another worker
// holds the link, what Stop and a new start drop, and the schedule field's text.

#include "app/schedule_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/schedule/schedule_file.h"
#include "core/store/language.h"
#include "support/fake_clock.h"
#include "support/fake_link.h"
#include "support/link_holder.h"
#include "support/schedule_entries.h"
#include "support/temp_dir.h"

namespace kov {
namespace {

using Calls = std::vector<std::string>;
using test::Script;
using test::Switch;
using Frames = std::vector<std::vector<std::uint8_t>>;

// Records what the run asks for, in order; a synchronisation runs until the test ends it.
class RecordingHost final : public ScheduleRunHost {
public:
    void ArmTimer() override { calls.push_back("arm"); }
    void StopTimer() override { calls.push_back("stop timer"); }
    void RetrySoon() override { calls.push_back("retry"); }
    void StopRetry() override { calls.push_back("stop retry"); }
    bool Synchronising() const override { return synchronising; }
    bool OpenProject(const std::string& utf8Path) override {
        calls.push_back("open " + std::filesystem::path(utf8Path).filename().string());
        return readable && std::filesystem::exists(utf8Path);
    }
    void Synchronise() override {
        calls.push_back("synchronise");
        synchronising = true;
    }
    void Log(const std::string& line) override { log.push_back(line); }
    void Report(const char* key, int entryNumber) override {
        calls.push_back(std::string(key) + " " + std::to_string(entryNumber));
    }
    void ShowStatus(bool recompute) override {
        calls.push_back(recompute ? "status" : "status same");
    }
    void RunEnded() override { calls.push_back("ended"); }

    // Only what the run asked for besides its timer and its status field.
    Calls Actions() {
        Calls actions;
        for (const std::string& call : std::exchange(calls, {}))
            if (call != "arm" && call.rfind("status", 0) != 0)
                actions.push_back(call);
        return actions;
    }

    bool Logged(const std::string& part) const {
        for (const std::string& line : log)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    Calls calls;
    std::vector<std::string> log;
    bool synchronising = false;
    bool readable = true;  // project files can be read
};

// The channel switch frame: card, 0x11, picture from 0, source, then the filler.
std::vector<std::uint8_t> SwitchFrame(int card, int picture, int source) {
    std::vector<std::uint8_t> frame = {0xED,
                                       0xCB,
                                       static_cast<std::uint8_t>(card),
                                       0x11,
                                       static_cast<std::uint8_t>(picture - 1),
                                       static_cast<std::uint8_t>(source)};
    frame.resize(12, 0x55);
    unsigned sum = 0;
    for (std::size_t i = 2; i < 12; ++i)
        sum += frame[i];
    frame.push_back(static_cast<std::uint8_t>(sum));
    return frame;
}

class ScheduleRunTest : public ::testing::Test {
protected:
    ScheduleRunTest() {
        fake.link.SetClock(&clock);
        run.SetClock(clock);
        At(0);
    }

    std::string Saved(const Schedule& schedule) {
        const auto path = dir / "run.smfx";
        EXPECT_TRUE(SaveSchedule(path, schedule));
        return path.string();
    }

    void At(int minute, int second) { clock.SetLocal(2026, 12, 10, 8, minute, second); }
    void At(int second) { At(0, second); }
    Frames TickAt(int second) {
        At(second);
        run.Tick();
        Frames frames = fake.port->Frames();
        fake.port->written.clear();
        return frames;
    }

    test::TempDir dir;
    test::FakeClock clock;
    test::FakeLink fake;
    RecordingHost host;
    ScheduleRun run{fake.link, host};
};

TEST_F(ScheduleRunTest, AFileThatCannotBeReadStartsNothing) {
    EXPECT_FALSE(run.Start((dir / "none.smfx").string()));
    EXPECT_FALSE(run.Active());
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(host.log.empty());
}

TEST_F(ScheduleRunTest, SwitchesFireAtTheirSecondOnceAndTheLastEndsTheRun) {
    const std::string path =
        Saved({Switch(2, 131, 1, 8), Switch(4, 1, 2, 10), Switch(6, 2, 1, 13)});
    ASSERT_TRUE(run.Start(path));
    EXPECT_EQ(host.calls, (Calls{"arm", "status"}));
    EXPECT_TRUE(host.Logged("Schedule: run started: " + path + " (3 entries)"));
    EXPECT_EQ(run.Path(), path);
    host.calls.clear();

    struct Tick {
        int second;
        Frames frames;
    };
    const Tick ticks[] = {
        {1, {}},
        {2, {SwitchFrame(131, 1, 8)}},
        {2, {}},                       // a second tick within the same second
        {5, {SwitchFrame(1, 2, 10)}},  // late: 3 and 4 looked at, the entry of 4 fires
    };
    for (const Tick& tick : ticks) {
        EXPECT_EQ(TickAt(tick.second), tick.frames) << tick.second;
        EXPECT_EQ(host.calls.front(), "arm") << tick.second;  // timer 3 again
        host.calls.clear();
    }
    EXPECT_EQ(TickAt(6), Frames{SwitchFrame(2, 1, 13)});
    EXPECT_EQ(host.calls, (Calls{"stop timer", "ended"}));
    EXPECT_FALSE(run.Active());
    EXPECT_TRUE(host.Logged("Schedule: run ended: the last entry fired"));
    EXPECT_TRUE(TickAt(7).empty());
}

// A script entry opens its project and synchronises; what fired after it waits for that
// synchronisation, as everything waits for one the operator started.
TEST_F(ScheduleRunTest, EntriesWaitInOrderForARunningSynchronisation) {
    const auto project = dir.Write("wall.scpx", "project");
    ASSERT_TRUE(run.Start(Saved({Script(1, project), Switch(2, 131, 2, 8), Switch(9, 1, 1, 8)})));
    host.Actions();
    host.synchronising = true;  // the operator's
    EXPECT_TRUE(TickAt(2).empty());
    EXPECT_EQ(run.Pending(), 2u);
    EXPECT_EQ(host.Actions(), Calls{});

    host.synchronising = false;  // the operator's ended
    run.RunPending();
    EXPECT_EQ(host.Actions(), (Calls{"open wall.scpx", "synchronise"}));
    EXPECT_EQ(run.Pending(), 1u);
    EXPECT_TRUE(fake.port->written.empty());

    host.synchronising = false;  // the script's ended
    run.RunPending();
    EXPECT_EQ(fake.port->Frames(), Frames{SwitchFrame(131, 2, 8)});
    EXPECT_EQ(run.Pending(), 0u);
}

TEST_F(ScheduleRunTest, AFiredEntryWaitsWhileAnotherWorkerHoldsTheLink) {
    ASSERT_TRUE(run.Start(Saved({Switch(2, 131, 1, 8), Switch(9, 1, 1, 8)})));
    host.Actions();
    test::LinkHeldElsewhere worker(fake.link);
    EXPECT_TRUE(TickAt(2).empty());
    EXPECT_EQ(host.Actions(), Calls{"retry"});
    EXPECT_EQ(run.Pending(), 1u);
    worker.Release();
    run.RunPending();  // the retry timer's call
    EXPECT_EQ(fake.port->Frames(), Frames{SwitchFrame(131, 1, 8)});
    EXPECT_EQ(run.Pending(), 0u);
}

// Nothing asks the operator: skips and failures are logged and said with the entry's
// number as the list shows it, from 1.
TEST_F(ScheduleRunTest, SkipsAndFailuresGoToTheLogAndTheOutcomeLine) {
    const auto project = dir.Write("gone.scpx", "project");
    ASSERT_TRUE(run.Start(Saved(
        {Script(1, project), Switch(2, 131, 1, 8), Switch(30, 1, 1, 8), Switch(50, 1, 1, 8)})));
    host.Actions();
    std::filesystem::remove(project);
    TickAt(1);  // the runner finds the file missing: skipped
    EXPECT_EQ(host.Actions(), Calls{"IDS_SCHEDULE_SKIPPED 1"});
    fake.link.Close();
    TickAt(2);
    EXPECT_EQ(host.Actions(), Calls{"IDS_SCHEDULE_FAILED 2"});
    EXPECT_TRUE(host.Logged("Schedule: entry 2: the channel switch frame could not be written"));
    At(10, 0);  // ten minutes without a tick: the computer slept
    run.Tick();
    EXPECT_EQ(host.Actions(), (Calls{"IDS_SCHEDULE_SKIPPED 3", "IDS_SCHEDULE_SKIPPED 4"}));
    EXPECT_TRUE(host.Logged("entry 3 skipped"));
    EXPECT_TRUE(run.Active());
}

TEST_F(ScheduleRunTest, AProjectThatCannotBeReadIsAFailureAndTheNextEntryRuns) {
    const auto project = dir.Write("wall.scpx", "project");
    ASSERT_TRUE(run.Start(Saved({Script(1, project), Switch(2, 131, 1, 8), Switch(9, 1, 1, 8)})));
    host.Actions();
    host.readable = false;  // there, but the open fails
    host.synchronising = true;
    TickAt(2);
    host.synchronising = false;
    host.Actions();
    run.RunPending();
    EXPECT_EQ(host.Actions(), (Calls{"open wall.scpx", "IDS_SCHEDULE_FAILED 1"}));
    EXPECT_TRUE(
        host.Logged("Schedule: entry 1: the project file cannot be read: " + project.string()));
    EXPECT_EQ(fake.port->Frames(), Frames{SwitchFrame(131, 1, 8)});
}

TEST_F(ScheduleRunTest, StopAndANewStartDropWhatWaits) {
    const std::string path = Saved({Switch(1, 131, 1, 8), Switch(2, 1, 1, 8), Switch(9, 1, 1, 8)});
    ASSERT_TRUE(run.Start(path));
    host.synchronising = true;
    TickAt(2);
    EXPECT_EQ(run.Pending(), 2u);
    ASSERT_TRUE(run.Start(path));
    EXPECT_TRUE(host.Logged("Schedule: entry 1 dropped: a new run started"));
    EXPECT_TRUE(host.Logged("Schedule: entry 2 dropped: a new run started"));
    EXPECT_EQ(run.Pending(), 0u);
    At(1);
    ASSERT_TRUE(run.Start(path));
    TickAt(2);
    host.calls.clear();
    run.Stop();
    EXPECT_EQ(host.calls, (Calls{"stop timer", "stop retry", "status same"}));
    EXPECT_TRUE(host.Logged("Schedule: entry 2 dropped: the run was stopped"));
    EXPECT_TRUE(host.Logged("Schedule: run stopped"));
    EXPECT_FALSE(run.Active());
    EXPECT_EQ(run.Pending(), 0u);
    host.synchronising = false;
    run.RunPending();
    EXPECT_TRUE(fake.port->written.empty());
    host.calls.clear();
    run.Stop();  // stopped already: only the timer is made sure of
    EXPECT_EQ(host.calls, Calls{"stop timer"});
}

TEST_F(ScheduleRunTest, TheStatusFieldNamesTheNextEntryAndTheEnd) {
    const std::filesystem::path languages = std::filesystem::path(KOV_DATA_DIR) / "Language";
    std::filesystem::create_directories(dir / "Language");
    std::filesystem::copy_file(languages / "English.ini", dir / "Language/English.ini");
    Language language(dir.Path());
    language.Load("english");

    EXPECT_EQ(run.Status(true, language)->key, nullptr);  // no run: the field is empty
    ASSERT_TRUE(run.Start(Saved({Switch(5, 131, 1, 8), Switch(7, 1, 2, 10)})));
    auto status = run.Status(true, language);
    ASSERT_TRUE(status);
    EXPECT_STREQ(status->key, "IDS_SCHEDULE_RUNNING");
    EXPECT_EQ(status->next.rfind("2026-12-10 08:00:05  1: ", 0), 0u) << status->next;
    // Looked up again only when its time has come, when asked to, or the clock went back.
    At(4);
    EXPECT_FALSE(run.Status(false, language));
    At(5);
    status = run.Status(false, language);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->next.rfind("2026-12-10 08:00:07  2: ", 0), 0u) << status->next;
    EXPECT_FALSE(run.Status(false, language));
    At(3);
    ASSERT_TRUE(run.Status(false, language));
    TickAt(7);
    EXPECT_STREQ(run.Status(false, language)->key, "IDS_SCHEDULE_ENDED");
    run.Stop();  // after the end the field still says so
    EXPECT_STREQ(run.Status(true, language)->key, "IDS_SCHEDULE_ENDED");
    ASSERT_TRUE(run.Start(Saved({Switch(5, 131, 1, 8)})));
    run.Stop();
    EXPECT_EQ(run.Status(true, language)->key, nullptr);
}

}  // namespace
}  // namespace kov
