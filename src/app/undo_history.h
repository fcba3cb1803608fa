#pragma once
// The operator's undo and redo history: each step keeps every record as it was before and
// after one edit made in the window (or one group of edits, such as a card reset or a
// project opened). Consecutive changes of one control within a second make one step, so a
// slider drag or digits typed one by one are undone at once. The history is bounded; the
// oldest step goes first.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "core/platform/clock.h"
#include "core/store/card_records.h"

namespace kov {

inline constexpr std::size_t kUndoStepLimit = 100;
// Changes of one control closer together than this are one step.
inline constexpr std::chrono::milliseconds kUndoMergeWindow{1000};

// What an edit changed, to tell whether it continues the step before: the card, the part
// of its record and the field or control within it. A grouped edit never merges.
struct UndoKey {
    int cardId = 0;
    int part = -1;
    int detail = 0;
    bool mergeable = false;

    friend bool operator==(const UndoKey&, const UndoKey&) = default;
};

// A card sent back to its defaults within a step: redoing the step sends the Reset frame
// (and the resolution) again; the device then holds the baseline record, which is what
// undoing the step starts from for that card.
struct CardResetNote {
    int cardId = 0;
    std::optional<std::uint8_t> resolutionCode;
    std::optional<InputCardRecord> inputBaseline;
    std::optional<OutputCardRecord> outputBaseline;
};

struct UndoStep {
    RecordsSnapshot before;
    RecordsSnapshot after;
    std::vector<CardResetNote> resets;
    UndoKey key;
    Clock::TimePoint time{};
};

class UndoHistory {
public:
    explicit UndoHistory(Clock& clock, std::size_t limit = kUndoStepLimit);
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    void SetClock(Clock& clock);

    // Adds a step made now and forgets every step that could be redone. It continues the
    // last step instead when its key is the same, mergeable, and the last step was made or
    // continued less than kUndoMergeWindow ago, and nothing was undone or redone since; a
    // continued step that ends where it began is dropped.
    void Add(UndoStep step);

    // The step to undo, moved onto the redo list; nothing when there is none.
    std::optional<UndoStep> TakeUndo();
    // The step to redo, moved back onto the undo list; nothing when there is none.
    std::optional<UndoStep> TakeRedo();
    // Forgets every step. The generation counts the clears, so an edit that began before
    // one does not add its step afterwards.
    void Clear();
    std::uint64_t Generation() const;

    bool CanUndo() const;
    bool CanRedo() const;
    std::size_t UndoCount() const;
    std::size_t RedoCount() const;

    // Called, on the thread that changed the history and outside its lock, after every
    // change of what can be undone or redone. The number identifies the subscription.
    int Subscribe(std::function<void()> listener);
    void Unsubscribe(int subscription);

private:
    void Notify();

    Clock* clock_;
    const std::size_t limit_;
    mutable std::mutex mutex_;
    std::deque<UndoStep> undo_;
    std::vector<UndoStep> redo_;
    bool canMerge_ = false;
    std::uint64_t generation_ = 0;
    std::recursive_mutex listenersMutex_;
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextSubscription_ = 1;
};

}  // namespace kov
