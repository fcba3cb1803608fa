// kovctl schedule against a program directory and kov-sim: the list, the checks, the
// upcoming firings and a foreground run that switches a source and synchronises a project.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "core/schedule/schedule_file.h"
#include "core/store/card_inventory.h"
#include "core/store/card_records.h"
#include "core/store/project_file.h"
#include "sim_fixture.h"
#include "support/time_zone.h"

namespace kov::test {
namespace {

namespace fs = std::filesystem;

// Builds a channel-switch entry for a given time of day on a fixed date; the cycle keeps the value
// ScheduleEntry starts with, which the show test prints as Daily.
ScheduleEntry SwitchAt(int hour, int minute, int second, int card, int picture, int source) {
    ScheduleEntry e;
    e.year = 2024;
    e.month = 5;
    e.day = 1;
    e.hour = hour;
    e.minute = minute;
    e.second = second;
    e.method = kMethodChannelSwitch;
    e.cardKey = card;
    e.picture = picture;
    e.source = source;
    return e;
}

// Starts from a channel switch with card 0, picture 0 and kNoSource, then turns it into a script
// entry that carries only the path.
ScheduleEntry ScriptAt(int hour, int minute, int second, const fs::path& path) {
    ScheduleEntry e = SwitchAt(hour, minute, second, 0, 0, kNoSource);
    e.method = kMethodScript;
    e.scriptPath = path.string();
    return e;
}

// Every test here gets a program directory whose normalStart.ini names port 7 with a one-second
// timeout; only the run test also copies the data files and starts kov-sim, because show, check
// and next read the schedule file alone.
class ScheduleCommandTest : public SimFixture {
protected:
    void SetUp() override {
        dir.Write("normalStart.ini",
                  "[COM]\r\nport=7\r\ntimeout=1\r\n[Setting]\r\nLanguage=english\r\n");
    }
};

TEST_F(ScheduleCommandTest, ShowPrintsTheEditorRows) {
    ASSERT_TRUE(SaveSchedule(dir / "plan.smfx",
                             {SwitchAt(8, 30, 0, 129, 2, 8), ScriptAt(12, 0, 0, "/w/a.scpx")}));
    // The show reply is tab-separated and has a header row; entries are numbered from 1 in file
    // order.
    const RunResult r = Kovctl({"schedule", "show", (dir / "plan.smfx").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              "No.\tCycle\tDate\tTime\tAction\tDescription\n"
              "1\tDaily\tEvery day\t08:30:00\tSwitch channel\tVGA,Input card 1,Picture 2\n"
              "2\tDaily\tEvery day\t12:00:00\tRun script\t/w/a.scpx\n");
}

TEST_F(ScheduleCommandTest, CheckNamesSkippedLinesAndUnrunnableEntries) {
    const fs::path project = dir.Write("a.scpx", "");
    // The script entry points at an empty project file that exists, which is enough for the check
    // to count it as runnable.
    ASSERT_TRUE(SaveSchedule(dir / "good.smfx",
                             {SwitchAt(8, 30, 0, 129, 2, 8), ScriptAt(9, 0, 0, project)}));
    const RunResult good = Kovctl({"schedule", "check", (dir / "good.smfx").string()});
    EXPECT_EQ(good.exitCode, 0) << good.err;
    EXPECT_EQ(good.out, "ok: 2 entries\n");

    // Written as raw text rather than through SaveSchedule, so the file can hold a line with too
    // few fields and entries that fail the checks.
    dir.Write("bad.smfx",
              "1,2,3\r\n"
              "2024,5,1,8,30,0,1,0,0,0,0,0,0,0,1,99,129,2,,\r\n"
              "2024,5,1,9,0,0,1,0,0,0,0,0,0,0,0,99,0,0,/nowhere/x.scpx,\r\n");
    const RunResult bad = Kovctl({"schedule", "check", (dir / "bad.smfx").string()});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.out,
              "line 1: skipped by the reader: 3 fields instead of 19\n"
              "line 2 (entry 1): cannot run: the channel switch has no source of its card's "
              "source table\n"
              "line 3 (entry 2): cannot run: the script file cannot be found or cannot be read: "
              "/nowhere/x.scpx\n");

    const RunResult missing = Kovctl({"schedule", "check", (dir / "none.smfx").string()});
    EXPECT_EQ(missing.exitCode, 1);
    // A schedule file that does not exist also fails the check, and the error names that file.
    EXPECT_NE(missing.err.find("none.smfx"), std::string::npos) << missing.err;
}

TEST_F(ScheduleCommandTest, NextListsTheComingFiringsFromAGivenTime) {
    // A weekly entry fires only on the days whose flags are set, here Friday alone.
    ScheduleEntry weekly = SwitchAt(7, 0, 0, 1, 1, 10);
    weekly.cycle = kCycleWeekly;
    weekly.friday = 1;
    ASSERT_TRUE(SaveSchedule(dir / "plan.smfx", {SwitchAt(8, 30, 0, 129, 2, 8), weekly}));
    const RunResult r = Kovctl({"schedule", "next", (dir / "plan.smfx").string(), "--from",
                                "2024-05-02 08:30:00", "--count", "3"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Three firings are asked for but only one is listed, because the reply marks entry 2 as the
    // last entry, after which the run ends.
    EXPECT_EQ(r.out,
              "2024-05-03 07:00:00 entry 2 fires: channel switch card 1 picture 1 source 10 "
              "(last entry: the run ends)\n");
    const RunResult bad =
        Kovctl({"schedule", "next", (dir / "plan.smfx").string(), "--from", "2024-02-30 08:00:00"});
    EXPECT_EQ(bad.exitCode, 1);
}

// In a zone with daylight saving, an entry in the hour the spring change skips is listed at
// the second it really fires.
TEST_F(ScheduleCommandTest, NextTellsTheSpringChangeAtItsRealTime) {
    ASSERT_TRUE(SaveSchedule(dir / "plan.smfx", {SwitchAt(2, 30, 0, 129, 2, 8)}));
    RunResult r;
    {
        // The block ends the TimeZone's life right after the call, so only this one kovctl run
        // sees the zone.
        const TimeZone zone(kCentralEuropeanZone);  // kovctl inherits the zone rule
        r = Kovctl(
            {"schedule", "next", (dir / "plan.smfx").string(), "--from", "2027-03-27 12:00:00"});
    }
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              "2027-03-28 03:00:00 entry 1 fires (due 02:30:00, which the clock skipped): channel "
              "switch card 129 picture 2 source 8 (last entry: the run ends)\n");
}

// The local time of day a few seconds from now.
std::tm InSeconds(int seconds) {
    // Schedule entries hold a local time of day, so the offset is turned into local fields with
    // localtime_r rather than into UTC.
    const std::time_t t = std::time(nullptr) + seconds;
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

TEST_F(ScheduleCommandTest, RunSynchronisesTheProjectAndSwitchesTheChannel) {
    for (const char* file : {kDefaultsFileName, kBoardConfigFileName})
        fs::copy_file(fs::path(KOV_DATA_DIR) / file, dir / file);
    StartSim();
    // A project that differs from the defaults in the picture source of input card 129.
    CardRecords records;
    CardConfiguration config;
    ASSERT_TRUE(ReadCardConfiguration(dir / kBoardConfigFileName, config));
    ASSERT_TRUE(records.Load(config, dir.Path()));
    // Only input card 129's source is changed, so a synchronisation that arrived can be told from
    // the defaults by that one value.
    ASSERT_TRUE(records.EditInput(129, [](InputCardRecord& r) { r.inputSrc = 1; }));
    ASSERT_TRUE(WriteProjectFile(dir / "project.scpx", records.Snapshot()));

    // The script fires about two seconds before the switch, which leaves the synchronisation time
    // to send its frames before entry 2 is due.
    const std::tm script = InSeconds(2);
    const std::tm change = InSeconds(4);
    ASSERT_TRUE(
        SaveSchedule(dir / "plan.smfx",
                     {ScriptAt(script.tm_hour, script.tm_min, script.tm_sec, dir / "project.scpx"),
                      SwitchAt(change.tm_hour, change.tm_min, change.tm_sec, 131, 2, 8)}));
    // A foreground run returns only after its last entry has fired, so the whole schedule is over
    // when Kovctl returns.
    const RunResult r = Kovctl({"schedule", "run", (dir / "plan.smfx").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("entry 1 fires: script"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("synchronised: 121 frames"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("entry 2 fires: channel switch card 131 picture 2 source 8"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("run ended: the last entry fired"), std::string::npos) << r.out;

    // kov-sim writes its state before it reports a frame: after the switch is reported the
    // state holds everything.
    std::string line;
    bool seen = false;
    // Each report line from kov-sim is awaited for up to ten seconds, until the frame of the
    // switch shows up or the output stops.
    while (!seen && sim->Process().ReadLine(line, std::chrono::seconds(10)))
        seen = line.find("ED CB 83 11 01 08") != std::string::npos;
    ASSERT_TRUE(seen) << "kov-sim did not report the channel switch";
    const std::string state = State();
    EXPECT_NE(state.find("card.131.source=8\n"), std::string::npos) << state;
    // Source 1 can only have come from the project file, because the defaults differ there.
    EXPECT_NE(state.find("card.129.source=1\n"), std::string::npos) << state;
    EXPECT_NE(state.find("rejected=0\n"), std::string::npos) << state;
}

}  // namespace
}  // namespace kov::test
