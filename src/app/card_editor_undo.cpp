// The card editor's undo history: the steps its edits open, and Undo and Redo.

#include <algorithm>

#include "app/card_editor.h"
#include "app/undo_frames.h"
#include "core/link/exchange.h"
#include "core/link/serial_comm.h"
#include "core/store/auto_reset_event.h"
#include "core/store/card_inventory.h"
#include "core/store/card_records.h"
#include "core/store/record_windows.h"

namespace kov {
namespace {

// Grouped edits never merge with the step before.
constexpr UndoKey kGroupKey{0, -1, 0, false};

template <class Record>
bool SameCardIds(const std::vector<Record>& a, const std::vector<Record>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Record& x, const Record& y) { return x.cardId == y.cardId; });
}

}  // namespace

CardEditor::Step::Step(CardEditor& editor, EditOrigin origin, const UndoKey& key)
    : editor_(editor), origin_(origin), key_(key) {
    if (origin == EditOrigin::kUndo)
        return;  // putting the records back is no step of its own
    if (origin == EditOrigin::kWindow) {
        std::lock_guard lock(editor_.stepMutex_);
        counted_ = true;
        if (editor_.windowDepth_++ > 0)
            return;  // inside an outer step, which records the whole
        editor_.pendingResets_.clear();
    }
    generation_ = editor_.history_.Generation();
    before_ = editor_.records_.Snapshot();
}

CardEditor::Step::~Step() {
    editor_.StepEnded(*this);
}

CardEditor::Step CardEditor::BeginStep(EditOrigin origin) {
    return Step(*this, origin, kGroupKey);
}

CardEditor::Step CardEditor::Record(EditOrigin origin, int cardId, CardPart part, int detail) {
    return Step(*this, origin, UndoKey{cardId, static_cast<int>(part), detail, true});
}

void CardEditor::StepEnded(Step& step) {
    std::vector<CardResetNote> resets;
    if (step.counted_) {
        std::lock_guard lock(stepMutex_);
        --windowDepth_;
        if (step.before_)
            resets = std::move(pendingResets_);
    }
    if (!step.before_)
        return;
    RecordsSnapshot after = records_.Snapshot();
    if (step.origin_ != EditOrigin::kWindow) {
        if (after != *step.before_)
            history_.Clear();
        return;
    }
    if (history_.Generation() != step.generation_)
        return;  // a remote client or a schedule changed the records meanwhile
    if (after == *step.before_ && resets.empty())
        return;
    history_.Add(
        UndoStep{std::move(*step.before_), std::move(after), std::move(resets), step.key_, {}});
}

void CardEditor::NoteReset(int cardId, const ResolutionEntry* resolution) {
    // What the device holds after the Reset frame: the default record of the card's kind,
    // hidden (the window shows a reset card hidden), at the resolution sent with it.
    CardResetNote note;
    note.cardId = cardId;
    if (resolution)
        note.resolutionCode = static_cast<std::uint8_t>(resolution->code);
    if (IsInputCardId(cardId)) {
        const auto record = records_.InputCopy(cardId);
        if (!record)
            return;
        InputCardRecord baseline = records_.InputDefault();
        baseline.cardId = record->cardId;
        baseline.slot = record->slot;
        baseline.inputPicShow = 0;
        if (resolution)
            FillFrame(baseline, *resolution);
        note.inputBaseline = baseline;
    } else {
        const auto record = records_.OutputCopy(cardId);
        if (!record)
            return;
        OutputCardRecord baseline = records_.OutputDefault();
        baseline.cardId = record->cardId;
        baseline.slot = record->slot;
        baseline.outputPicshow = 0;
        if (resolution)
            baseline.outputReso = *resolution;
        note.outputBaseline = baseline;
    }
    std::lock_guard lock(stepMutex_);
    if (windowDepth_ > 0)
        pendingResets_.push_back(std::move(note));
}

std::optional<int> CardEditor::Undo() {
    return ApplyStep(history_.TakeUndo(), true);
}

std::optional<int> CardEditor::Redo() {
    return ApplyStep(history_.TakeRedo(), false);
}

std::optional<int> CardEditor::ApplyStep(const std::optional<UndoStep>& step, bool undo) {
    if (!step)
        return std::nullopt;
    const RecordsSnapshot& target = undo ? step->before : step->after;
    const RecordsSnapshot current = records_.Snapshot();
    if (!SameCardIds(current.inputs, target.inputs) ||
        !SameCardIds(current.outputs, target.outputs)) {
        history_.Clear();  // other cards now: the step no longer fits the records
        return std::nullopt;
    }
    const std::vector<CommandFrame> frames = undo ? UndoFrames(*step) : RedoFrames(*step);
    records_.Restore(target);
    stateChanged_.Set();
    for (const CommandFrame& frame : frames)
        SendCommand(link_, frame);
    Changed({0, CardPart::kRecords, EditOrigin::kUndo});
    if (!undo) {
        for (const CardResetNote& reset : step->resets)
            Changed({reset.cardId, CardPart::kReset, EditOrigin::kUndo});
    }
    return static_cast<int>(frames.size());
}

}  // namespace kov
