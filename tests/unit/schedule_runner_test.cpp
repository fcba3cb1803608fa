/*
 * Drives ScheduleRunner through fixed tick sequences under a fixed Central European zone and
 * checks the events it reports. The events say which entry fires at which due second, which are
 * missed, unrunnable or lacking their script, and when the run ends. Helpers build entries and
 * turn tick texts into time points, and Brief turns each event into a short line so each case
 * compares a plain list of strings. Further tests tick through a whole day, read Preview's
 * upcoming firings, and check how due times in the spring gap are moved and described.
 */
#include "core/schedule/schedule_runner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <set>

#include "support/fake_clock.h"
#include "support/time_zone.h"

namespace kov {
namespace {

// Central European time: CET, CEST from the last Sunday of March 02:00 to the last Sunday
// of October 03:00. Fixed here so the daylight-saving cases do not depend on the machine.
constexpr const char* kZoneRule = test::kCentralEuropeanZone;

// Builds a channel switch on card 131, picture 1, source 8. The cycle is left at the entry's
// default, which these cases treat as daily, and the 1 May 2024 date does not stop it firing on
// later days.
ScheduleEntry Daily(int hour, int minute, int second) {
    ScheduleEntry e;
    e.year = 2024;
    e.month = 5;
    e.day = 1;
    e.hour = hour;
    e.minute = minute;
    e.second = second;
    e.method = kMethodChannelSwitch;
    e.cardKey = 131;
    e.picture = 1;
    e.source = 8;
    return e;
}

// Fires only on its date. A date before the run, such as 30 April in the OnceInThePast case, never
// fires.
ScheduleEntry Once(int year, int month, int day, int hour, int minute, int second) {
    ScheduleEntry e = Daily(hour, minute, second);
    e.cycle = kCycleOnce;
    e.year = year;
    e.month = month;
    e.day = day;
    return e;
}

// Weekly on one weekday, counted from Monday = 1 to Sunday = 7.
ScheduleEntry Weekly(int weekday, int hour, int minute, int second) {
    // weekday must be 1 to 7, because it indexes the seven flags as weekday - 1.
    ScheduleEntry e = Daily(hour, minute, second);
    e.cycle = kCycleWeekly;
    std::int32_t* flags[] = {&e.monday, &e.tuesday,  &e.wednesday, &e.thursday,
                             &e.friday, &e.saturday, &e.sunday};
    *flags[weekday - 1] = 1;
    return e;
}

// A script entry carries no source, card or picture. In ReportsWhatIsDue, whether its path exists
// is decided by the check handed to the runner.
ScheduleEntry Script(int hour, int minute, int second, std::string path) {
    ScheduleEntry e = Daily(hour, minute, second);
    e.method = kMethodScript;
    e.source = kNoSource;
    e.cardKey = 0;
    e.picture = 0;
    e.scriptPath = std::move(path);
    return e;
}

// Clearing the card key makes the entry fail EntryProblem, so the runner reports it as unrunnable
// at its due second.
ScheduleEntry Unrunnable(int hour, int minute, int second) {
    ScheduleEntry e = Daily(hour, minute, second);
    e.cardKey = 0;
    return e;
}

// A tick: a local time "YYYY-MM-DD HH:MM:SS", or a UTC time with a trailing "Z" for the
// hours that daylight saving makes missing or ambiguous, plus milliseconds.
struct TickAt {
    const char* time;
    // Places a tick inside its second, so that two ticks can fall in the same second.
    int ms = 0;
};

// sscanf stops after the seconds, so a trailing Z is never parsed. It only selects timegm, which
// treats the numbers as UTC and lets a case reach local hours that are missing or repeated.
Clock::TimePoint ToTimePoint(const TickAt& tick) {
    std::tm tm{};
    const std::string text = tick.time;
    std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                &tm.tm_hour, &tm.tm_min, &tm.tm_sec);
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    // -1 lets mktime work out whether daylight saving applies to a local text.
    tm.tm_isdst = -1;
    const std::time_t t = text.back() == 'Z' ? timegm(&tm) : std::mktime(&tm);
    return std::chrono::system_clock::from_time_t(t) + std::chrono::milliseconds(tick.ms);
}

// "fire 0 2024-05-01 08:00:00", "missed 1 ...", "unrunnable 2 ...", "noscript 3 ...",
// with " end" when the run ends.
std::string Brief(const ScheduleEvent& e) {
    // Indexed by the kind's numeric value, so this order must follow the values of the event
    // kinds.
    static const char* kinds[] = {"fire", "missed", "unrunnable", "noscript"};
    return std::string(kinds[static_cast<int>(e.kind)]) + ' ' + std::to_string(e.index) + ' ' +
           FormatLocalSeconds(e.due) + (e.endsRun ? " end" : "");
}

struct RunCase {
    const char* name;
    Schedule schedule;
    std::vector<TickAt> ticks;  // the first one starts the run
    std::vector<std::string> events;
};

class ScheduleRunnerTest : public testing::TestWithParam<RunCase> {
protected:
    // Keeps the fixed zone in place for the whole of each parameterised case.
    const test::TimeZone zone{kZoneRule};
};

// Rules the cases expect: two ticks in one second fire once. Gaps of up to two minutes are caught
// up in order. A ten-minute gap reports stale entries as missed but fires the current second.
// Setting the clock back never refires. Among entries due in the same second, the last allowed one
// fires, an unrunnable one is reported alongside it, and the last entry firing ends the run.
TEST_P(ScheduleRunnerTest, ReportsWhatIsDue) {
    // Every path except "/gone.scpx" counts as present, which gives the MissingScript case its
    // noscript event.
    ScheduleRunner runner(GetParam().schedule,
                          [](const std::string& path) { return path != "/gone.scpx"; });
    std::vector<std::string> events;
    for (std::size_t i = 0; i < GetParam().ticks.size(); ++i) {
        const Clock::TimePoint now = ToTimePoint(GetParam().ticks[i]);
        // Begin and the first Tick get the same time, so the start second itself is examined, as
        // StartSecondItselfIsExamined expects.
        if (i == 0)
            runner.Begin(now);
        // Events are kept in the order Tick returns them. One tick after a ten-minute gap yields
        // missed 0, missed 1 and fire 2 together.
        for (const ScheduleEvent& e : runner.Tick(now))
            events.push_back(Brief(e));
    }
    // The whole list is compared, so an extra firing, such as a refire after the clock goes back
    // an hour, fails the case.
    EXPECT_EQ(events, GetParam().events);
}

// 1 May 2024 is a Wednesday (weekday 3).
INSTANTIATE_TEST_SUITE_P(
    Cases, ScheduleRunnerTest,
    testing::Values(
        RunCase{"TwoTicksInOneSecondFireOnce",
                {Daily(8, 0, 0), Daily(9, 0, 0)},
                {{"2024-05-01 07:59:59", 500},
                 {"2024-05-01 08:00:00", 100},
                 {"2024-05-01 08:00:00", 900},
                 {"2024-05-01 08:00:01", 100}},
                {"fire 0 2024-05-01 08:00:00"}},
        RunCase{"EntryInASkippedSecondStillFires",
                {Daily(8, 0, 0), Daily(9, 0, 0)},
                {{"2024-05-01 07:59:58"}, {"2024-05-01 07:59:59"}, {"2024-05-01 08:00:01"}},
                {"fire 0 2024-05-01 08:00:00"}},
        RunCase{"ThreeSecondSynchronisationCatchesUpInOrder",
                {Daily(8, 0, 0), Daily(8, 0, 1), Daily(8, 0, 2), Daily(9, 0, 0)},
                {{"2024-05-01 07:59:59"}, {"2024-05-01 08:00:00"}, {"2024-05-01 08:00:03"}},
                {"fire 0 2024-05-01 08:00:00", "fire 1 2024-05-01 08:00:01",
                 "fire 2 2024-05-01 08:00:02"}},
        RunCase{"StartSecondItselfIsExamined",
                {Daily(8, 0, 0), Daily(9, 0, 0)},
                {{"2024-05-01 08:00:00", 300}, {"2024-05-01 08:00:01", 300}},
                {"fire 0 2024-05-01 08:00:00"}},
        RunCase{"TenMinuteGapSkipsStaleEntriesButNotTheCurrentSecond",
                {Daily(8, 0, 0), Daily(8, 3, 0), Daily(8, 5, 0), Daily(9, 0, 0)},
                {{"2024-05-01 07:55:00"}, {"2024-05-01 08:05:00"}},
                {"missed 0 2024-05-01 08:00:00", "missed 1 2024-05-01 08:03:00",
                 "fire 2 2024-05-01 08:05:00"}},
        RunCase{"TwoMinuteGapStillCatchesUp",
                {Daily(8, 0, 0), Daily(9, 0, 0)},
                {{"2024-05-01 07:59:00"}, {"2024-05-01 08:01:00"}},
                {"fire 0 2024-05-01 08:00:00"}},
        RunCase{"ClockSetBackAnHourDoesNotFireAgain",
                {Daily(8, 0, 0), Daily(8, 30, 0), Daily(10, 0, 0)},
                {{"2024-05-01 07:59:59"},
                 {"2024-05-01 08:00:00"},
                 {"2024-05-01 08:30:00"},
                 {"2024-05-01 08:40:00"},
                 {"2024-05-01 07:40:00"},
                 {"2024-05-01 07:40:01"},
                 {"2024-05-01 07:59:59"},
                 {"2024-05-01 08:00:00"},
                 {"2024-05-01 08:00:01"}},
                {"fire 0 2024-05-01 08:00:00", "fire 1 2024-05-01 08:30:00"}},
        RunCase{"DailyThenWeeklyForAnotherDayFiresTheDaily",
                {Daily(8, 0, 0), Weekly(4, 8, 0, 0), Daily(9, 0, 0)},
                {{"2024-05-01 07:59:59"}, {"2024-05-01 08:00:00"}},
                {"fire 0 2024-05-01 08:00:00"}},
        RunCase{"SameSecondLastAllowedWins",
                {Daily(8, 0, 0), Weekly(3, 8, 0, 0), Daily(9, 0, 0)},
                {{"2024-05-01 07:59:59"}, {"2024-05-01 08:00:00"}},
                {"fire 1 2024-05-01 08:00:00"}},
        RunCase{"OnceInThePastNeverFiresOnceTodayDoes",
                {Once(2024, 4, 30, 8, 0, 0), Once(2024, 5, 1, 8, 0, 1), Daily(9, 0, 0)},
                {{"2024-05-01 07:59:59"}, {"2024-05-01 08:00:00"}, {"2024-05-01 08:00:01"}},
                {"fire 1 2024-05-01 08:00:01"}},
        RunCase{"DailyLastEntryFiresOnceAndEndsTheRun",
                {Daily(7, 0, 0), Daily(8, 0, 0)},
                {{"2024-05-01 07:59:59"},
                 {"2024-05-01 08:00:00"},
                 {"2024-05-02 06:59:59"},
                 {"2024-05-02 07:00:00"},
                 {"2024-05-02 08:00:00"}},
                {"fire 1 2024-05-01 08:00:00 end"}},
        RunCase{"EarlierEntryWithTheSameNumbersDoesNotEndTheRun",
                {Weekly(3, 8, 0, 0), Daily(9, 0, 0), Weekly(3, 8, 0, 0)},
                {{"2024-05-01 07:59:59"}, {"2024-05-01 08:00:00"}},
                {"fire 2 2024-05-01 08:00:00 end"}},
        RunCase{"UnrunnableEntryIsReportedAndTheEarlierOneFires",
                {Daily(8, 0, 0), Unrunnable(8, 0, 0), Daily(9, 0, 0)},
                {{"2024-05-01 07:59:59"}, {"2024-05-01 08:00:00"}, {"2024-05-01 08:00:00", 600}},
                {"unrunnable 1 2024-05-01 08:00:00", "fire 0 2024-05-01 08:00:00"}},
        RunCase{"TimesOfDayBeyondAnyClockAreReportedAtTheEdgesOfTheDay",
                {Daily(INT32_MAX, 59, 59), Daily(INT32_MIN, 0, 0)},
                {{"2024-05-01 23:59:58"}, {"2024-05-01 23:59:59"}, {"2024-05-02 00:00:00"}},
                {"unrunnable 0 2024-05-01 23:59:59", "unrunnable 1 2024-05-02 00:00:00"}},
        RunCase{"MissingScriptDoesNothingAndDoesNotEndTheRun",
                {Daily(7, 0, 0), Script(8, 0, 0, "/gone.scpx")},
                {{"2024-05-01 07:59:59"},
                 {"2024-05-01 08:00:00"},
                 {"2024-05-02 06:59:59"},
                 {"2024-05-02 07:00:00"}},
                {"noscript 1 2024-05-01 08:00:00", "fire 0 2024-05-02 07:00:00"}},
        RunCase{"SpringChangeFiresTheMissingHourAtThreeOClock",
                // 31 March 2024: 02:00 CET becomes 03:00 CEST (01:00 UTC).
                {Daily(2, 30, 0), Daily(3, 0, 0), Daily(4, 0, 0)},
                {{"2024-03-31 00:59:58Z"},
                 {"2024-03-31 00:59:59Z"},
                 {"2024-03-31 01:00:00Z"},
                 {"2024-03-31 01:00:01Z"}},
                {"fire 0 2024-03-31 02:30:00", "fire 1 2024-03-31 03:00:00"}},
        RunCase{"AutumnChangeFiresTheRepeatedHourOnce",
                // 27 October 2024: 03:00 CEST becomes 02:00 CET (01:00 UTC); 02:30 comes twice.
                {Daily(2, 30, 0), Daily(4, 0, 0)},
                {{"2024-10-27 00:29:59Z"},
                 {"2024-10-27 00:30:00Z"},
                 {"2024-10-27 00:59:59Z"},
                 {"2024-10-27 01:00:00Z"},
                 {"2024-10-27 01:29:59Z"},
                 {"2024-10-27 01:30:00Z"},
                 {"2024-10-27 01:30:01Z"}},
                {"fire 0 2024-10-27 02:30:00"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScheduleRunnerTest, TickingEverySecondOfADayFiresEachEntryOnce) {
    const test::TimeZone zone(kZoneRule);
    ScheduleRunner runner({Daily(0, 0, 0), Daily(12, 34, 56), Weekly(3, 23, 59, 59),
                           Daily(23, 59, 59), Weekly(4, 0, 0, 1)});
    test::FakeClock clock;
    clock.SetLocal(2024, 4, 30, 23, 59, 59);
    // The first tick also covers Tuesday 23:59:59, so entry 3 fires on Tuesday as well as
    // Wednesday, while entry 0 fires at both midnights.
    runner.Begin(clock.Now());
    std::multiset<std::size_t> fired;
    // The clock advances before each tick, so the 86402 ticks run from Wednesday 00:00:00 to
    // Thursday 00:00:01 inclusive.
    for (int i = 0; i < 86400 + 2; ++i) {
        clock.now += std::chrono::seconds(1);
        for (const ScheduleEvent& e : runner.Tick(clock.Now()))
            fired.insert(e.index);
    }
    // From Tuesday 23:59:59 to Thursday 00:00:01: entry 2 (Wednesday) is shadowed by entry 3
    // at the same second, and entry 4 (Thursday) ends the run.
    EXPECT_EQ(fired, (std::multiset<std::size_t>{0, 0, 1, 3, 3, 4}));
    // Entry 4 is the last entry, so its Thursday firing ends the run.
    EXPECT_TRUE(runner.Ended());
}

TEST(ScheduleRunnerTest, PreviewListsTheNextFiringsWithoutChangingTheRun) {
    const test::TimeZone zone(kZoneRule);
    ScheduleRunner runner(
        {Daily(8, 0, 0), Weekly(5, 12, 0, 0), Once(2024, 5, 2, 7, 0, 0), Daily(20, 0, 0)});
    // Entry 3 is the last entry, so its first firing ends the run and the preview stops after one
    // line although six were asked for.
    const LocalSeconds from = MakeLocalSeconds(2024, 5, 1, 8, 0, 0);
    std::vector<std::string> events;
    for (const ScheduleEvent& e : runner.Preview(from, 6))
        events.push_back(Brief(e));
    EXPECT_EQ(events, (std::vector<std::string>{"fire 3 2024-05-01 20:00:00 end"}));
    ScheduleRunner open({Daily(8, 0, 0), Weekly(5, 12, 0, 0), Once(2024, 5, 2, 7, 0, 0),
                         Once(2023, 1, 1, 0, 0, 0)});
    events.clear();
    for (const ScheduleEvent& e : open.Preview(from, 5))
        events.push_back(Brief(e));
    EXPECT_EQ(events,
              (std::vector<std::string>{"fire 2 2024-05-02 07:00:00", "fire 0 2024-05-02 08:00:00",
                                        "fire 0 2024-05-03 08:00:00", "fire 1 2024-05-03 12:00:00",
                                        "fire 0 2024-05-04 08:00:00"}));
}

}  // namespace
}  // namespace kov

namespace kov {
namespace {

// The second a run reaches a due local time at: itself, or the end of the gap the change to
// daylight-saving time leaves; an hour that comes twice in autumn is there.
TEST(ScheduleRunnerTest, FirstShownLocalSecondPassesOverTheSpringGap) {
    const test::TimeZone zone(kZoneRule);
    const struct {
        LocalSeconds due;
        LocalSeconds shown;
    } cases[] = {
        {MakeLocalSeconds(2027, 3, 28, 1, 59, 59), MakeLocalSeconds(2027, 3, 28, 1, 59, 59)},
        {MakeLocalSeconds(2027, 3, 28, 2, 0, 0), MakeLocalSeconds(2027, 3, 28, 3, 0, 0)},
        {MakeLocalSeconds(2027, 3, 28, 2, 30, 0), MakeLocalSeconds(2027, 3, 28, 3, 0, 0)},
        {MakeLocalSeconds(2027, 3, 28, 2, 59, 59), MakeLocalSeconds(2027, 3, 28, 3, 0, 0)},
        {MakeLocalSeconds(2027, 3, 28, 3, 0, 0), MakeLocalSeconds(2027, 3, 28, 3, 0, 0)},
        {MakeLocalSeconds(2027, 10, 31, 2, 30, 0), MakeLocalSeconds(2027, 10, 31, 2, 30, 0)},
        {MakeLocalSeconds(2027, 6, 1, 2, 30, 0), MakeLocalSeconds(2027, 6, 1, 2, 30, 0)},
    };
    // On 28 March 2027, every local second from 02:00:00 to 02:59:59 is shown as 03:00:00, while
    // 01:59:59 and 03:00:00 stay. 02:30 in the repeated autumn hour and on an ordinary June day
    // stay too.
    for (const auto& c : cases) {
        EXPECT_EQ(FormatLocalSeconds(FirstShownLocalSecond(c.due)), FormatLocalSeconds(c.shown))
            << FormatLocalSeconds(c.due);
    }
}

// The lines of a preview and of a run name the wall-clock second an entry fires at, never a
// local time that does not exist.
TEST(ScheduleRunnerTest, AnEntryInTheSpringGapIsToldAtItsRealTime) {
    const test::TimeZone zone(kZoneRule);
    ScheduleRunner runner({Daily(2, 30, 0), Daily(4, 0, 0)});
    // Previews from local midnight of the spring-change day. The 02:30 entry is told at 03:00:00
    // with its skipped due time in brackets, and the 04:00 entry, being last, carries the run-ends
    // note. Entry numbers in the text count from 1.
    const auto events = runner.Preview(MakeLocalSeconds(2027, 3, 28, 0, 0, 0), 2);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(DescribeEvent(events[0], runner.Entries()[0]),
              "2027-03-28 03:00:00 entry 1 fires (due 02:30:00, which the clock skipped): channel "
              "switch card 131 picture 1 source 8");
    EXPECT_EQ(DescribeEvent(events[1], runner.Entries()[1]),
              "2027-03-28 04:00:00 entry 2 fires: channel switch card 131 picture 1 source 8 "
              "(last entry: the run ends)");

    ScheduleRunner run({Daily(2, 30, 0), Daily(4, 0, 0)});
    // A run begun one second before the change and ticked once at the first summer-time second
    // fires only the 02:30 entry, and tells it at 03:00:00 as the preview does.
    run.Begin(ToTimePoint({"2027-03-28 00:59:59Z"}));                    // 01:59:59 CET
    const auto fired = run.Tick(ToTimePoint({"2027-03-28 01:00:00Z"}));  // 03:00:00 CEST
    ASSERT_EQ(fired.size(), 1u);
    // Only the first 61 characters of the line are compared.
    EXPECT_EQ(DescribeEvent(fired[0], run.Entries()[0]).substr(0, 61),
              "2027-03-28 03:00:00 entry 1 fires (due 02:30:00, which the cl");
}

}  // namespace
}  // namespace kov
