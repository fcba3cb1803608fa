/*
 * Checks the byte layouts used to move offline tasks and the clock to and from a device. PackTask
 * squeezes a row number and a task into eight bytes. TaskDownloadFrame wraps those bytes in a
 * command frame, but only for tasks IsPackableTask and the date ranges accept. UnpackTaskReply
 * reads a task back from a query reply, one field per byte, and ClockFrame and ParseClockReply do
 * the same for the clock. Several cases pack what they unpack, so a change to either layout shows
 * up on both sides.
 */
#include "core/schedule/offline_task.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace kov {
namespace {

// A task at a date and time with a cycle and a template; no weekday set.
OfflineTask Task(int year, int month, int day, int hour, int minute, int second, int cycle,
                 int templateNumber) {
    OfflineTask task;
    task.year = year;
    task.month = month;
    task.day = day;
    task.hour = hour;
    task.minute = minute;
    task.second = second;
    task.cycle = cycle;
    task.templateNumber = templateNumber;
    return task;
}

// Each argument is stored exactly as given, so values other than 0 and 1 reach the packer; the
// NonZeroFlagsCountAsSet case depends on that.
OfflineTask WithDays(OfflineTask task, int mon, int tue, int wed, int thu, int fri, int sat,
                     int sun) {
    task.monday = mon;
    task.tuesday = tue;
    task.wednesday = wed;
    task.thursday = thu;
    task.friday = fri;
    task.saturday = sat;
    task.sunday = sun;
    return task;
}

struct PackCase {
    // This becomes the generated test's name through the lambda below, so it must stay a valid
    // gtest name with no spaces.
    const char* name;
    int row;
    OfflineTask task;
    TaskBytes expected;
};

class PackTaskTest : public testing::TestWithParam<PackCase> {};

// Traced on the first case: byte 1 is the year past 2000 shifted left once, with the month's bit 3
// in bit 0 (13<<1|1 = 0x1B). Byte 2 holds the month's low three bits above a five-bit day (4<<5|31
// = 0x9F), and bytes 3-5 are hour, minute and second. Byte 6 carries the cycle in the high nibble
// and the template minus one in the low (weekly 3, template 2 gives 0x31), and byte 7 is the
// weekday mask.
TEST_P(PackTaskTest, PacksTheEightParameterBytes) {
    EXPECT_EQ(PackTask(GetParam().row, GetParam().task), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Tasks, PackTaskTest,
    testing::Values(
        PackCase{"WeeklyMondayFridayEndOf2013",
                 0,
                 WithDays(Task(2013, 12, 31, 8, 30, 0, kCycleWeekly, 2), 1, 0, 0, 0, 1, 0, 0),
                 {0x00, 0x1B, 0x9F, 0x08, 0x1E, 0x00, 0x31, 0x22}},
        PackCase{"WeeklyMondayWednesdayRowFive",
                 5,
                 WithDays(Task(2025, 12, 31, 7, 30, 0, kCycleWeekly, 3), 1, 0, 1, 0, 0, 0, 0),
                 {0x05, 0x33, 0x9F, 0x07, 0x1E, 0x00, 0x32, 0x0A}},
        PackCase{"AugustSetsTheMonthBitInTheYearByte",
                 1,
                 Task(2020, 8, 15, 23, 59, 59, kCycleOnce, 15),
                 {0x01, 0x29, 0x0F, 0x17, 0x3B, 0x3B, 0x2E, 0x00}},
        PackCase{"JulyKeepsAllThreeLowMonthBits",
                 127,
                 Task(2099, 7, 1, 0, 0, 0, kCycleDaily, 1),
                 {0x7F, 0xC6, 0xE1, 0x00, 0x00, 0x00, 0x10, 0x00}},
        PackCase{"OffTaskWithTemplateFifteen",
                 2,
                 Task(2000, 1, 1, 12, 0, 0, kCycleInvalid, 15),
                 {0x02, 0x00, 0x21, 0x0C, 0x00, 0x00, 0x0E, 0x00}},
        PackCase{"EveryWeekday",
                 3,
                 WithDays(Task(2024, 2, 29, 6, 0, 0, kCycleWeekly, 1), 1, 1, 1, 1, 1, 1, 1),
                 {0x03, 0x30, 0x5D, 0x06, 0x00, 0x00, 0x30, 0x7F}},
        PackCase{"SundayAndSaturdayAreTheOuterBits",
                 4,
                 WithDays(Task(2024, 1, 1, 0, 0, 0, kCycleWeekly, 1), 0, 0, 0, 0, 0, 1, 1),
                 {0x04, 0x30, 0x21, 0x00, 0x00, 0x00, 0x30, 0x41}},
        PackCase{"NonZeroFlagsCountAsSet",
                 6,
                 WithDays(Task(2024, 1, 1, 0, 0, 0, kCycleWeekly, 1), 2, 0, 0, 16, 0, 0, 0),
                 {0x06, 0x30, 0x21, 0x00, 0x00, 0x00, 0x30, 0x12}}),
    [](const testing::TestParamInfo<PackCase>& info) { return info.param.name; });

struct PackableCase {
    int cycle;
    int templateNumber;
    bool packable;
};

// The cycle must be one of the values 0-3 and the template must be 1-15, so that template minus
// one fits in four bits; 0, 16 and -1 are refused. TaskDownloadFrame yields no frame exactly when
// IsPackableTask is false.
TEST(TaskDownloadFrame, RefusesTasksThatDoNotFitTheirNibbles) {
    const PackableCase cases[] = {
        {kCycleInvalid, 1, true}, {kCycleWeekly, 15, true}, {kCycleDaily, 0, false},
        {kCycleDaily, 16, false}, {kCycleDaily, -1, false}, {4, 1, false},
        {-1, 1, false},
    };
    for (const PackableCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "cycle " << c.cycle << " template " << c.templateNumber);
        const OfflineTask task = Task(2024, 5, 6, 7, 8, 9, c.cycle, c.templateNumber);
        EXPECT_EQ(IsPackableTask(task), c.packable);
        EXPECT_EQ(TaskDownloadFrame(0x10, 0, task).has_value(), c.packable);
    }
}

// The year runs 2000-2127 because its offset has seven bits, and month 16 no longer fits four
// bits. Month 0 and day 0 still pass, which is what a zeroed reply produces. Hour, minute and
// second are held to clock ranges, so 24 and 60 are refused.
TEST(TaskDownloadFrame, RefusesDatesAndTimesThePackingCannotCarry) {
    struct DateCase {
        int year, month, day, hour, minute, second;
        bool packable;
    };
    const DateCase cases[] = {
        {2000, 1, 1, 0, 0, 0, true},    {2127, 12, 31, 23, 59, 59, true},
        {1999, 12, 31, 0, 0, 0, false}, {2128, 1, 1, 0, 0, 0, false},
        {2024, 16, 1, 0, 0, 0, false},  {2000, 0, 0, 0, 0, 0, true},
        {2024, 1, 32, 0, 0, 0, false},  {2024, 1, 1, 24, 0, 0, false},
        {2024, 1, 1, 0, 60, 0, false},  {2024, 1, 1, 0, 0, 60, false},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day << " " << c.hour
                                        << ":" << c.minute << ":" << c.second);
        const OfflineTask task =
            Task(c.year, c.month, c.day, c.hour, c.minute, c.second, kCycleDaily, 1);
        EXPECT_EQ(TaskDownloadFrame(0x10, 0, task).has_value(), c.packable);
    }
}

// Frame bytes 4-11 are exactly PackTask(9, task). Before them come the two lead bytes, the board
// address 0x3C and a fixed byte, and one closing byte follows.
TEST(TaskDownloadFrame, AddressesTheMotherBoardWithTheRowNumber) {
    const OfflineTask task =
        WithDays(Task(2013, 12, 31, 8, 30, 0, kCycleWeekly, 2), 1, 0, 0, 0, 1, 0, 0);
    const auto frame = TaskDownloadFrame(0x3C, 9, task);
    ASSERT_TRUE(frame.has_value());
    const CommandFrame expected = {0xED, 0xCB, 0x3C, 0x1A, 0x09, 0x1B, 0x9F,
                                   0x08, 0x1E, 0x00, 0x31, 0x22, 0x55};
    EXPECT_EQ(*frame, expected);
}

// A 29-byte task-read reply carrying the given data bytes from byte 18 on.
std::array<std::uint8_t, kQueryReplySize> TaskReply(std::array<std::uint8_t, 10> data) {
    // Everything outside the header, count, data and checksum stays zero.
    std::array<std::uint8_t, kQueryReplySize> reply{};
    reply[0] = kHeader1;
    reply[1] = kHeader2;
    reply[17] = static_cast<std::uint8_t>(data.size());
    // The checksum is the count byte plus every data byte, cut to eight bits and stored in the
    // last byte, so IsValidReply accepts the reply.
    unsigned sum = reply[17];
    for (std::size_t i = 0; i < data.size(); ++i) {
        reply[18 + i] = data[i];
        sum += data[i];
    }
    reply[kQueryReplySize - 1] = static_cast<std::uint8_t>(sum);
    return reply;
}

TEST(UnpackTaskReply, TakesOneFieldPerByte) {
    // Data order is index, year past 2000, month, day, hour, minute, second, cycle, weekday mask
    // and template minus one. So 13 becomes 2013, cycle 3 is weekly and template byte 1 becomes
    // template 2.
    const auto reply = TaskReply({5, 13, 12, 31, 8, 30, 0, 3, 0x22, 1});
    ASSERT_TRUE(IsValidReply(reply));
    OfflineTask expected = Task(2013, 12, 31, 8, 30, 0, kCycleWeekly, 2);
    expected.index = 5;
    expected.monday = 0x02;  // the masked bit values
    expected.friday = 0x20;
    EXPECT_EQ(UnpackTaskReply(reply), expected);
}

TEST(UnpackTaskReply, EachMaskBitSetsOneWeekday) {
    using Flag = std::int32_t OfflineTask::*;
    // Bit 0 is Sunday and bits 1-6 run Monday to Saturday. WeekdayMask must give back the single
    // bit that was set, and every other flag must stay zero.
    const Flag byBit[] = {&OfflineTask::sunday,    &OfflineTask::monday,   &OfflineTask::tuesday,
                          &OfflineTask::wednesday, &OfflineTask::thursday, &OfflineTask::friday,
                          &OfflineTask::saturday};
    for (int bit = 0; bit < 7; ++bit) {
        SCOPED_TRACE(bit);
        const auto mask = static_cast<std::uint8_t>(1 << bit);
        const OfflineTask task = UnpackTaskReply(TaskReply({0, 0, 1, 1, 0, 0, 0, 3, mask, 0}));
        for (int other = 0; other < 7; ++other) {
            EXPECT_EQ(task.*byBit[other] != 0, other == bit) << other;
        }
        EXPECT_EQ(WeekdayMask(task), mask);
    }
}

TEST(UnpackTaskReply, RoundTripsWithPackingThroughTheWeekdayMask) {
    // Template byte 14 reads as 15 and modified comes back as 0. Repacking gives 24<<1|1 = 0x31
    // because September has bit 3, 1<<5|10 = 0x2A for September's low bits and day 10, and weekly
    // with 14 gives 0x3E; the mask 0x55 passes straight through.
    const OfflineTask task = UnpackTaskReply(TaskReply({7, 24, 9, 10, 11, 12, 13, 3, 0x55, 14}));
    EXPECT_EQ(task.templateNumber, 15);
    EXPECT_EQ(task.modified, 0);
    EXPECT_EQ(PackTask(task.index, task),
              (TaskBytes{0x07, 0x31, 0x2A, 0x0B, 0x0C, 0x0D, 0x3E, 0x55}));
}

TEST(UnpackTaskReply, AZeroedBufferReadsAsAnOffTaskOnTemplateOne) {
    // A zeroed buffer still unpacks: year 2000, month and day 0, cycle kCycleInvalid, and template
    // 1 from the template-minus-one rule.
    const std::array<std::uint8_t, kQueryReplySize> zeros{};
    OfflineTask expected = Task(2000, 0, 0, 0, 0, 0, kCycleInvalid, 1);
    EXPECT_EQ(UnpackTaskReply(zeros), expected);
}

TEST(ClockFrame, EveryFormSendsYearFromTwoThousandAndTheFields) {
    // std::tm counts years from 1900 and months from zero, hence 2013-1900 and 12-1. All three
    // overloads must send 13 (0x0D), 12, 31, 8, 30 and 59 (0x3B), followed by three 0x55 bytes.
    std::tm local{};
    local.tm_year = 2013 - 1900;
    local.tm_mon = 12 - 1;
    local.tm_mday = 31;
    local.tm_hour = 8;
    local.tm_min = 30;
    local.tm_sec = 59;
    const CommandFrame expected = {0xED, 0xCB, 0x10, 0x1B, 0x0D, 0x0C, 0x1F,
                                   0x08, 0x1E, 0x3B, 0x55, 0x55, 0x55};
    const CommandFrame forms[] = {
        ClockFrame(0x10, local),
        ClockFrame(0x10, 2013, 12, 31, 8, 30, 59),
        ClockFrame(0x10, ClockTime{2013, 12, 31, 8, 30, 59}),
    };
    for (const CommandFrame& frame : forms)
        EXPECT_EQ(frame, expected);
}

struct ClockCase {
    const char* name;
    std::array<std::uint8_t, 6> data;  // bytes 18-23
    ClockTime time;
    std::string text;
};

class ClockReplyTest : public testing::TestWithParam<ClockCase> {};

TEST_P(ClockReplyTest, ParsesAndFormats) {
    // This reply has the short size and count 6, and its checksum byte is left unset, so
    // ParseClockReply is tested on the data bytes alone.
    std::array<std::uint8_t, kShortReplySize> reply{};
    reply[0] = kHeader1;
    reply[1] = kHeader2;
    reply[17] = 6;
    for (std::size_t i = 0; i < 6; ++i)
        reply[18 + i] = GetParam().data[i];
    const ClockTime time = ParseClockReply(reply);
    EXPECT_EQ(time, GetParam().time);
    EXPECT_EQ(FormatClock(time), GetParam().text);
}

// LargestByte shows that each byte is taken without a range check, so year 255 becomes 2255.
// FormatClock pads fields to two digits but never cuts wider numbers.
INSTANTIATE_TEST_SUITE_P(Replies, ClockReplyTest,
                         testing::Values(ClockCase{"Ordinary",
                                                   {26, 12, 10, 1, 2, 3},
                                                   {2026, 12, 10, 1, 2, 3},
                                                   "2026-12-10 01:02:03"},
                                         ClockCase{"EndOfDay",
                                                   {13, 12, 31, 23, 59, 59},
                                                   {2013, 12, 31, 23, 59, 59},
                                                   "2013-12-31 23:59:59"},
                                         ClockCase{"ZeroedBufferAfterAFailedRead",
                                                   {0, 0, 0, 0, 0, 0},
                                                   {2000, 0, 0, 0, 0, 0},
                                                   "2000-00-00 00:00:00"},
                                         ClockCase{"LargestByte",
                                                   {255, 255, 255, 255, 255, 255},
                                                   {2255, 255, 255, 255, 255, 255},
                                                   "2255-255-255 255:255:255"}),
                         [](const testing::TestParamInfo<ClockCase>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace kov
