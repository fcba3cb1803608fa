#pragma once
// What went over the line, collected for a watcher (the monitor window) while one is watching:
// every frame written and every reply read, with the moment it happened. The exchanges hand
// their bytes over under a short lock and never wait for the watcher.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "core/platform/clock.h"

namespace kov {

struct TrafficRecord {
    Clock::TimePoint time{};
    bool sent = false;                // written to the device, else read from it
    std::vector<std::uint8_t> bytes;  // empty: a reply that did not come
};

// The most records held for a watcher that has not collected them yet.
inline constexpr std::size_t kTrafficBacklog = 100'000;

class LineTraffic {
public:
    // Collecting starts with an empty backlog.
    void Start();
    // Collecting stops and whatever was not collected is dropped.
    void Stop();
    bool Watched() const { return watched_.load(std::memory_order_relaxed); }

    // Keeps a record while a watcher watches; the oldest go when the backlog is full.
    void Record(Clock::TimePoint time, bool sent, std::span<const std::uint8_t> bytes);

    // The records since the last call, oldest first.
    std::vector<TrafficRecord> Collect();
    // Records dropped from a full backlog since Start.
    std::size_t Dropped() const;

private:
    std::atomic<bool> watched_{false};
    mutable std::mutex mutex_;
    std::vector<TrafficRecord> pending_;
    std::size_t dropped_ = 0;
};

}  // namespace kov
