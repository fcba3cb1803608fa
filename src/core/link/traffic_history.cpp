/*
 * Turns collected TrafficRecords into numbered TrafficEntry values kept in a bounded deque, and
 * formats them as text. Add copies at most the entry's buffer of bytes, finds the command with
 * CommandOfBytes, and gives each received entry the address of the last sent frame; a reply that
 * did not come also takes that frame's command. Numbers rise by one per entry and the oldest
 * entries drop past capacity, so Find turns a number into an index by subtraction.
 */
#include "core/link/traffic_history.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "core/link/frame_text.h"

namespace kov {

bool TrafficFilter::Matches(const TrafficEntry& entry) const {
    return (address < 0 || entry.address == address) && (command < 0 || entry.command == command);
}

std::size_t TrafficHistory::Add(std::span<const TrafficRecord> records) {
    for (const TrafficRecord& record : records) {
        TrafficEntry entry;
        entry.number = next_++;
        entry.time = record.time;
        entry.sent = record.sent;
        // Bytes beyond kQueryReplySize are cut off, which also keeps size within a uint8_t.
        entry.size = static_cast<std::uint8_t>(std::min(record.bytes.size(), entry.bytes.size()));
        std::copy_n(record.bytes.begin(), entry.size, entry.bytes.begin());
        if (const auto command = CommandOfBytes(entry.Bytes()))
            entry.command = *command;
        if (record.sent) {
            // Sent bytes that are not a 13-byte frame get -1, and later replies inherit that -1.
            entry.address = entry.size == kFrameSize ? entry.bytes[2] : -1;
            lastAddress_ = entry.address;
            lastCommand_ = entry.command;
        } else {
            entry.address = lastAddress_;
            if (entry.size == 0)
                entry.command = lastCommand_;  // the reply that command waited for
        }
        entries_.push_back(entry);
    }
    std::size_t gone = 0;
    // Trimmed once after the whole batch; the count tells the caller how many entries vanished.
    while (entries_.size() > capacity_) {
        entries_.pop_front();
        ++gone;
    }
    return gone;
}

void TrafficHistory::Clear() {
    entries_.clear();
}

const TrafficEntry* TrafficHistory::Find(std::uint64_t number) const {
    if (entries_.empty() || number < entries_.front().number || number > entries_.back().number)
        return nullptr;
    // E.g. with the front numbered 40, number 45 is at index 5.
    return &entries_[static_cast<std::size_t>(number - entries_.front().number)];
}

std::string TimeWithMillis(Clock::TimePoint time) {
    using namespace std::chrono;
    const std::time_t seconds = system_clock::to_time_t(time);
    const auto millis = duration_cast<milliseconds>(time.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min,
                  local.tm_sec, static_cast<int>(millis < 0 ? millis + 1000 : millis));
    return text;
}

std::string TrafficLine(const TrafficEntry& entry, std::string_view sentWord,
                        std::string_view receivedWord) {
    std::string line = TimeWithMillis(entry.time);
    line += "  ";
    line += entry.sent ? sentWord : receivedWord;
    line += "  ";
    // A reply that did not come has no bytes, so only its description follows the direction word.
    if (entry.size > 0) {
        line += HexOf(entry.Bytes());
        line += "  ";
    }
    line += DescribeBytes(entry.Bytes());
    return line;
}

}  // namespace kov
