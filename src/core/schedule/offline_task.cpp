/*
 * Turns offline tasks and device clock times into command frames and back. PackTask squeezes a
 * task into eight bytes, and IsPackableTask guards that packing, so TaskDownloadFrame builds a
 * Write offline task frame only for a task whose fields cannot spill into one another.
 * UnpackTaskReply and ParseClockReply read the fixed-size replies back. WeekdayMask and
 * UnpackTaskReply share the same weekday bit weights, so a written mask and a read mask use the
 * same bit for each day.
 */
#include "core/schedule/offline_task.h"

#include <cstdio>

namespace kov {

namespace {

// Keeps the low 8 bits by unsigned wraparound, so 300 becomes 44; callers rely on IsPackableTask
// to keep each value within its byte.
constexpr std::uint8_t Byte(std::int64_t value) {
    return static_cast<std::uint8_t>(value);
}

// Weekday bit weights: bit 0 Sunday, bit 1 Monday ... bit 6 Saturday.
constexpr std::uint8_t kSundayBit = 0x01;
constexpr std::uint8_t kMondayBit = 0x02;
constexpr std::uint8_t kTuesdayBit = 0x04;
constexpr std::uint8_t kWednesdayBit = 0x08;
constexpr std::uint8_t kThursdayBit = 0x10;
constexpr std::uint8_t kFridayBit = 0x20;
constexpr std::uint8_t kSaturdayBit = 0x40;

// Gives the weight when the flag is non-zero and 0 otherwise, so any non-zero value, not only 1,
// counts as set.
std::uint8_t Bit(std::int32_t flag, std::uint8_t weight) {
    return flag != 0 ? weight : 0;
}

}  // namespace

std::uint8_t WeekdayMask(const _OFFSCHEDULE_Task& task) {
    return static_cast<std::uint8_t>(
        Bit(task.sunday, kSundayBit) | Bit(task.monday, kMondayBit) |
        Bit(task.tuesday, kTuesdayBit) | Bit(task.wednesday, kWednesdayBit) |
        Bit(task.thursday, kThursdayBit) | Bit(task.friday, kFridayBit) |
        Bit(task.saturday, kSaturdayBit));
}

TaskBytes PackTask(int row, const _OFFSCHEDULE_Task& task) {
    // Worked example: 2026-12-24 08:30:00, weekly (3), template 3, Monday and Friday, row 5 gives
    // 5, 26*2+1 = 53 (month 12 has bit 3 set), 4*32+24 = 152, 8, 30, 0, 3*16+2 = 50 and 0x22.
    const std::int32_t monthBit3 = (task.month >> 3) & 1;
    return {
        Byte(row),
        Byte((task.year - 2000) * 2 + monthBit3),
        Byte((task.month & 7) * 32 + task.day),
        Byte(task.hour),
        Byte(task.minute),
        Byte(task.second),
        Byte(task.cycle * 16 + task.templateNumber - 1),
        WeekdayMask(task),
    };
}

bool IsPackableTask(const _OFFSCHEDULE_Task& task) {
    const auto within = [](std::int32_t v, std::int32_t low, std::int32_t high) {
        return v >= low && v <= high;
    };
    // Each bound keeps a packed field within its bits. A template of at most 15 keeps template - 1
    // at most 14, within the low nibble under cycle * 16. Year 2127 with month bit 3 gives 127*2+1
    // = 255, the largest byte value.
    return within(task.cycle, kCycleInvalid, kCycleWeekly) &&
           within(task.templateNumber, kMinTemplateNumber, kMaxTemplateNumber) &&
           within(task.year, kMinTaskYear, kMaxTaskYear) && within(task.month, 0, 15) &&
           within(task.day, 0, 31) && within(task.hour, 0, 23) && within(task.minute, 0, 59) &&
           within(task.second, 0, 59);
}

std::optional<CommandFrame> TaskDownloadFrame(std::uint8_t motherBoardId, int row,
                                              const _OFFSCHEDULE_Task& task) {
    if (!IsPackableTask(task))
        return std::nullopt;
    return WriteTaskFrame(motherBoardId, PackTask(row, task));
}

_OFFSCHEDULE_Task UnpackTaskReply(std::span<const std::uint8_t, kQueryReplySize> reply) {
    // Each weekday flag gets the masked bit itself, so a set Friday reads as 32, not 1; only zero
    // versus non-zero carries meaning.
    const std::uint8_t mask = reply[26];
    _OFFSCHEDULE_Task task;
    task.index = reply[18];
    task.year = reply[19] + 2000;
    task.month = reply[20];
    task.day = reply[21];
    task.hour = reply[22];
    task.minute = reply[23];
    task.second = reply[24];
    task.cycle = reply[25];
    task.sunday = mask & kSundayBit;
    task.monday = mask & kMondayBit;
    task.tuesday = mask & kTuesdayBit;
    task.wednesday = mask & kWednesdayBit;
    task.thursday = mask & kThursdayBit;
    task.friday = mask & kFridayBit;
    task.saturday = mask & kSaturdayBit;
    // The reply carries template number - 1, so 2 reads as template 3; modified stays 0 because a
    // task just read matches the device.
    task.templateNumber = reply[27] + 1;
    task.modified = 0;
    return task;
}

CommandFrame ClockFrame(std::uint8_t motherBoardId, const ClockTime& time) {
    return SetClockFrame(motherBoardId, time.year, time.month, time.day, time.hour, time.minute,
                         time.second);
}

CommandFrame ClockFrame(std::uint8_t motherBoardId, int year, int month, int day, int hour,
                        int minute, int second) {
    return SetClockFrame(motherBoardId, year, month, day, hour, minute, second);
}

// std::tm counts years from 1900 and months from 0, so tm_year 126 and tm_mon 11 become 2026 and
// 12.
CommandFrame ClockFrame(std::uint8_t motherBoardId, const std::tm& local) {
    return SetClockFrame(motherBoardId, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                         local.tm_hour, local.tm_min, local.tm_sec);
}

ClockTime ParseClockReply(std::span<const std::uint8_t, kShortReplySize> reply) {
    // Byte 18 holds year - 2000, so 26 reads as 2026; the other fields are taken as they stand.
    return {reply[18] + 2000, reply[19], reply[20], reply[21], reply[22], reply[23]};
}

std::string FormatClock(const ClockTime& time) {
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", time.year, time.month,
                  time.day, time.hour, time.minute, time.second);
    return text;
}

}  // namespace kov
