/*
 * Keeps the undo steps in a bounded deque and the redo steps in a vector, both guarded by one
 * mutex. Add, TakeUndo, TakeRedo and Clear change them under that lock, then release it before
 * calling Notify, so a listener may query the history without deadlocking. canMerge_ ties Add to
 * the other calls: only Add sets it, and every undo, redo or clear resets it, so a merge needs two
 * adds in a row. Listeners live under their own recursive mutex.
 */
#include "app/undo_history.h"

namespace kov {

UndoHistory::UndoHistory(Clock& clock, std::size_t limit)
    : clock_(&clock), limit_(limit == 0 ? 1 : limit) {}

void UndoHistory::SetClock(Clock& clock) {
    std::lock_guard lock(mutex_);
    clock_ = &clock;
}

void UndoHistory::Add(UndoStep step) {
    {
        std::lock_guard lock(mutex_);
        const Clock::TimePoint now = clock_->Now();
        step.time = now;
        // Redo is dropped for every add, including one that only continues the last step.
        redo_.clear();
        UndoStep* last = undo_.empty() ? nullptr : &undo_.back();
        // Steps that involve a card reset never merge. The now >= last->time test stops a clock
        // that went backwards from producing a negative difference that would always pass. Because
        // last->time is refreshed on each merge, changes at 0, 600 and 1500 ms make one step: each
        // is measured from the previous change, not from the first.
        if (canMerge_ && last && step.key.mergeable && last->key == step.key &&
            last->resets.empty() && step.resets.empty() && now >= last->time &&
            now - last->time < kUndoMergeWindow) {
            // The earlier before is kept and only after is replaced, so undoing goes back to where
            // the control was before the first change.
            last->after = std::move(step.after);
            last->time = now;
            if (last->before == last->after)
                undo_.pop_back();  // the control is back where it started: nothing to undo
        } else {
            undo_.push_back(std::move(step));
            while (undo_.size() > limit_)
                undo_.pop_front();
        }
        canMerge_ = true;
    }
    Notify();
}

std::optional<UndoStep> UndoHistory::TakeUndo() {
    std::optional<UndoStep> step;
    {
        std::lock_guard lock(mutex_);
        if (undo_.empty())
            return std::nullopt;
        step = undo_.back();
        undo_.pop_back();
        redo_.push_back(*step);
        // The next Add then starts a new step instead of extending the one just moved.
        canMerge_ = false;
    }
    Notify();
    return step;
}

std::optional<UndoStep> UndoHistory::TakeRedo() {
    std::optional<UndoStep> step;
    {
        std::lock_guard lock(mutex_);
        if (redo_.empty())
            return std::nullopt;
        step = redo_.back();
        redo_.pop_back();
        undo_.push_back(*step);
        canMerge_ = false;
    }
    Notify();
    return step;
}

void UndoHistory::Clear() {
    {
        std::lock_guard lock(mutex_);
        undo_.clear();
        redo_.clear();
        canMerge_ = false;
        // Bumped under the same lock as the clear, so Generation() never shows a new count with
        // old steps.
        ++generation_;
    }
    Notify();
}

std::uint64_t UndoHistory::Generation() const {
    std::lock_guard lock(mutex_);
    return generation_;
}

bool UndoHistory::CanUndo() const {
    std::lock_guard lock(mutex_);
    return !undo_.empty();
}

bool UndoHistory::CanRedo() const {
    std::lock_guard lock(mutex_);
    return !redo_.empty();
}

std::size_t UndoHistory::UndoCount() const {
    std::lock_guard lock(mutex_);
    return undo_.size();
}

std::size_t UndoHistory::RedoCount() const {
    std::lock_guard lock(mutex_);
    return redo_.size();
}

int UndoHistory::Subscribe(std::function<void()> listener) {
    std::lock_guard lock(listenersMutex_);
    listeners_.emplace_back(nextSubscription_, std::move(listener));
    return nextSubscription_++;
}

void UndoHistory::Unsubscribe(int subscription) {
    std::lock_guard lock(listenersMutex_);
    std::erase_if(listeners_, [subscription](const auto& l) { return l.first == subscription; });
}

void UndoHistory::Notify() {
    std::lock_guard lock(listenersMutex_);
    // Calling a copy lets a listener subscribe or unsubscribe during the call without invalidating
    // the loop; the recursive mutex lets it take the lock again on this thread.
    const auto listeners = listeners_;
    for (const auto& [id, listener] : listeners)
        listener();
}

}  // namespace kov
