#include "core/link/line_traffic.h"

namespace kov {

void LineTraffic::Start() {
    std::lock_guard lock(mutex_);
    pending_.clear();
    dropped_ = 0;
    watched_ = true;
}

void LineTraffic::Stop() {
    std::lock_guard lock(mutex_);
    watched_ = false;
    pending_.clear();
    pending_.shrink_to_fit();
}

void LineTraffic::Record(Clock::TimePoint time, bool sent, std::span<const std::uint8_t> bytes) {
    if (!Watched())
        return;
    TrafficRecord record{time, sent, {bytes.begin(), bytes.end()}};
    std::lock_guard lock(mutex_);
    if (!watched_)
        return;
    if (pending_.size() >= kTrafficBacklog) {
        // A watcher that stopped collecting keeps the newest records, like the history it
        // shows; dropping from the front of a vector this size happens at most once per
        // collection cycle of a stalled watcher.
        const std::size_t half = kTrafficBacklog / 2;
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(half));
        dropped_ += half;
    }
    pending_.push_back(std::move(record));
}

std::vector<TrafficRecord> LineTraffic::Collect() {
    std::vector<TrafficRecord> out;
    std::lock_guard lock(mutex_);
    out.swap(pending_);
    return out;
}

std::size_t LineTraffic::Dropped() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

}  // namespace kov
