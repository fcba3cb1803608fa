#pragma once
// The frames a watcher of the line has seen, newest last, bounded: each with its moment, its
// direction, its bytes and the card and command it belongs to, for filtering and for text.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/link/frame.h"
#include "core/link/line_traffic.h"
#include "core/platform/clock.h"

namespace kov {

inline constexpr std::size_t kTrafficHistory = 100'000;

struct TrafficEntry {
    std::uint64_t number = 0;  // counts from 0 over the history's life, never reused
    Clock::TimePoint time{};
    bool sent = false;
    std::uint8_t size = 0;  // 0: a reply that did not come
    std::array<std::uint8_t, kQueryReplySize> bytes{};
    // Byte 2 of a frame; a reply belongs to the frame sent before it. -1 when unknown.
    int address = -1;
    int command = -1;  // the command code, or -1 when the bytes are no frame or reply

    std::span<const std::uint8_t> Bytes() const { return {bytes.data(), size}; }
};

// -1 in a field matches anything.
struct TrafficFilter {
    int address = -1;
    int command = -1;

    bool Matches(const TrafficEntry& entry) const;
};

class TrafficHistory {
public:
    explicit TrafficHistory(std::size_t capacity = kTrafficHistory) : capacity_(capacity) {}

    // Adds the records in order; returns how many of the oldest entries made room for them.
    std::size_t Add(std::span<const TrafficRecord> records);
    void Clear();

    const std::deque<TrafficEntry>& Entries() const { return entries_; }
    // The entry with that number, or nullptr when it has gone or never was.
    const TrafficEntry* Find(std::uint64_t number) const;

private:
    std::size_t capacity_;
    std::deque<TrafficEntry> entries_;
    std::uint64_t next_ = 0;
    int lastAddress_ = -1;
    int lastCommand_ = -1;
};

// "14:05:09.123" in local time.
std::string TimeWithMillis(Clock::TimePoint time);

// One line of text for an entry: time, direction word, hex and meaning, separated by two
// blanks, e.g. "14:05:09.123  sent  ED CB 00 01 01 0E 55 55 55 55 55 55 0E  recall template 15".
std::string TrafficLine(const TrafficEntry& entry, std::string_view sentWord,
                        std::string_view receivedWord);

}  // namespace kov
