// The card editor's operations on whole cards and on the whole rack: reset, whole-screen
// size, the second picture, show and hide, resolution, and the device commands.

#include <algorithm>

#include "app/card_editor.h"
#include "core/link/commands.h"
#include "core/link/exchange.h"
#include "core/link/serial_comm.h"
#include "core/store/auto_reset_event.h"
#include "core/store/card_inventory.h"
#include "core/store/card_records.h"
#include "core/store/picture_values.h"
#include "core/store/record_windows.h"

namespace kov {
namespace {

// A frame addresses a card by its card ID, taken as a single byte.
std::uint8_t Address(int cardId) {
    return static_cast<std::uint8_t>(cardId);
}

// Puts back the source, transparency, picture, picture word and base-map source. The card ID, slot
// and shown state are kept. The windows are kept too unless a resolution is given; then FillFrame
// makes them fill that resolution's frame.
void ResetInputRecord(InputCardRecord& record, const InputCardRecord& defaults,
                      const ResolutionEntry* resolution) {
    record.inputSrc = defaults.inputSrc;
    record.inputtranspy = defaults.inputtranspy;
    SetPicture(record, PictureOf(defaults));
    record.picWordOnoff = defaults.picWordOnoff;
    record.picWordMode = defaults.picWordMode;
    record.picWordAboveOn = defaults.picWordAboveOn;
    record.picWordAndOr = defaults.picWordAndOr;
    record.picWordRed = defaults.picWordRed;
    record.picWordGreen = defaults.picWordGreen;
    record.picWordBlue = defaults.picWordBlue;
    record.baseMapinputSrc = defaults.baseMapinputSrc;
    if (resolution)
        FillFrame(record, *resolution);
}

// An output card keeps its resolution and windows; its source, splice and picture go back.
void ResetOutputRecord(OutputCardRecord& record, const OutputCardRecord& defaults) {
    record.OutPutinputSrc = defaults.OutPutinputSrc;
    record.spliceHLocation = defaults.spliceHLocation;
    record.spliceHWidth = defaults.spliceHWidth;
    record.spliceVLocation = defaults.spliceVLocation;
    record.spliceVHeight = defaults.spliceVHeight;
    SetPicture(record, PictureOf(defaults));
}

}  // namespace

// Changes only the records and sends no frame. Detail 99 gives this rack-wide source edit an undo
// key of its own, so it never merges with another card's source step.
void CardEditor::ResetBaseMapSources(EditOrigin origin) {
    const Step step = Record(origin, 0, CardPart::kSource, 99);
    // WithTables runs the loop under the records' lock, so every input card changes at once.
    records_.WithTables([](CardTable<InputCardRecord>& inputs, auto&, auto&) {
        for (InputCardRecord& record : inputs.Records())
            record.baseMapinputSrc = kInternalBusSource;
    });
    stateChanged_.Set();
    Changed({0, CardPart::kSource, origin});
}

bool CardEditor::ResetCard(int cardId, const ResolutionEntry* resolution,
                           const std::function<void()>& refresh, EditOrigin origin) {
    // The step opens before any check. When the edit is refused, the step ends with the records
    // unchanged, and a window step is then dropped. Card 0 stands for every card in a CardChange,
    // so it is refused here.
    const Step step = Record(origin, cardId, CardPart::kReset);
    if (cardId == 0)
        return false;
    const bool input = IsInputCardId(cardId);
    const bool found = records_.WithTables(
        [&](CardTable<InputCardRecord>& inputs, CardTable<OutputCardRecord>& outputs, auto&) {
            if (input) {
                InputCardRecord* record = inputs.Find(cardId);
                if (record)
                    ResetInputRecord(*record, inputs.Default(), resolution);
                return record != nullptr;
            }
            OutputCardRecord* record = outputs.Find(cardId);
            if (record)
                ResetOutputRecord(*record, outputs.Default());
            return record != nullptr;
        });
    if (!found)
        return false;
    // Only window edits note the reset. NoteReset keeps the device's state after the Reset frame
    // as a baseline for undo frames. A note is kept only while a window step is open, as the one
    // Record just opened. With a note pending, StepEnded keeps the step even when the record ended
    // up unchanged.
    if (origin == EditOrigin::kWindow)
        NoteReset(cardId, resolution);
    stateChanged_.Set();
    if (refresh)
        refresh();
    SendCommand(link_, ResetFrame(Address(cardId)));
    // The resolution goes after the Reset frame. This matches NoteReset's baseline: the defaults
    // at the resolution sent with them.
    if (resolution)
        SendCommand(link_, ResolutionFrame(Address(cardId), resolution->code));
    Changed({cardId, CardPart::kReset, origin});
    return true;
}

WholeScreenEdit CardEditor::ChangeWholeScreen(ScreenAxis axis, std::int32_t typed,
                                              EditOrigin origin) {
    // The axis is the detail, so width and height edits get separate undo keys.
    const Step step = Record(origin, 0, CardPart::kWholeScreen, static_cast<int>(axis));
    WholeScreenEdit edit;
    records_.WithTables([&](auto&, CardTable<OutputCardRecord>& outputs, WholeScreen& screen) {
        const std::int32_t current = axis == ScreenAxis::kHorizontal ? screen.width : screen.height;
        // The typed size is compared after FitWholeScreen. A typed value that fits to the stored
        // size counts as unchanged, so no splice is rescaled and the window's step is not kept.
        edit.changed = FitWholeScreen(typed) != current;
        edit.stored =
            edit.changed ? kov::ChangeWholeScreen(screen, outputs.Records(), axis, typed) : current;
    });
    if (!edit.changed)
        return edit;  // the same size again: nothing to rescale, store or send
    stateChanged_.Set();
    Changed({0, CardPart::kWholeScreen, origin});
    return edit;
}

bool CardEditor::SetPicture2Shown(int cardId, bool on, EditOrigin origin) {
    // Details 5 and 6 keep the on/off switch and the splice switch (below) under separate undo
    // keys within kPicture2.
    const Step step = Record(origin, cardId, CardPart::kPicture2, 5);
    // The copy is taken inside EditOutput, so the frame carries the transparency read under the
    // same lock as the change.
    OutputCardRecord changed;
    if (!records_.EditOutput(cardId, [&](OutputCardRecord& r) {
            r.isOn = on ? 1 : 0;
            changed = r;
        })) {
        return false;
    }
    stateChanged_.Set();
    // The display frame carries the stored second-picture transparency along with the on/off
    // state.
    SendCommand(link_,
                OutputPictureDisplayFrame(Address(cardId), on ? 1 : 0, changed.doublePictranspy));
    Changed({cardId, CardPart::kPicture2, origin});
    return true;
}

bool CardEditor::SetPicture2Splice(int cardId, bool on, EditOrigin origin) {
    const Step step = Record(origin, cardId, CardPart::kPicture2, 6);
    if (!records_.EditOutput(cardId, [on](OutputCardRecord& r) { r.isSpliceDouble = on ? 1 : 0; }))
        return false;
    stateChanged_.Set();
    SendCommand(link_, Picture2SpliceFrame(Address(cardId), on ? 1 : 0));
    Changed({cardId, CardPart::kPicture2, origin});
    return true;
}

bool CardEditor::SetCardShown(int cardId, bool shown, EditOrigin origin) {
    const Step step = Record(origin, cardId, CardPart::kShown);
    const std::uint8_t address = Address(cardId);
    // An input card sends its display frame with its transparency, then its capture window. An
    // output card sends its show frame, then both splices.
    if (IsInputCardId(cardId)) {
        InputCardRecord record;
        if (!records_.EditInput(cardId, [&](InputCardRecord& r) {
                r.inputPicShow = shown ? 1 : 0;
                record = r;
            })) {
            return false;
        }
        SendCommand(link_, InputPictureDisplayFrame(address, shown, record.inputtranspy));
        SendCaptureWindow(link_, record, address);
    } else {
        OutputCardRecord record;
        if (!records_.EditOutput(cardId, [&](OutputCardRecord& r) {
                r.outputPicshow = shown ? 1 : 0;
                record = r;
            })) {
            return false;
        }
        SendCommand(link_, ShowOutputPictureFrame(address, shown));
        SendHorizontalSplice(link_, record);
        SendVerticalSplice(link_, record);
    }
    stateChanged_.Set();
    Changed({cardId, CardPart::kShown, origin});
    return true;
}

void CardEditor::ChangeResolution(const ResolutionEntry& entry, EditOrigin origin) {
    const Step step = Record(origin, 0, CardPart::kResolution);
    // Every card gets the new frame. A copy of the first input card is taken under the lock,
    // because its capture and base-map windows are sent to the whole device after the resolution
    // frame.
    const std::optional<InputCardRecord> first = records_.WithTables(
        [&](CardTable<InputCardRecord>& inputs, CardTable<OutputCardRecord>& outputs, auto&) {
            for (InputCardRecord& r : inputs.Records())
                FillFrame(r, entry);
            for (OutputCardRecord& r : outputs.Records())
                FillFrame(r, entry);
            return inputs.Count() > 0 ? std::optional(inputs.At(0)) : std::nullopt;
        });
    stateChanged_.Set();
    SendCommand(link_, ResolutionFrame(kDeviceAddress, entry.code));
    // With no input cards, only the resolution frame goes out.
    if (first) {
        SendCaptureWindow(link_, *first, kDeviceAddress);
        SendBaseMapWindow(link_, *first, kDeviceAddress);
    }
    Changed({0, CardPart::kResolution, origin});
}

// The records are copied under the lock and sent after it is released. The order is the output
// table's, not that of cardIds. IDs with no record are skipped, and a duplicated ID is sent once.
// No record changes, so no step is opened and nothing is signalled.
void CardEditor::ResendSplices(const std::vector<int>& cardIds) {
    std::vector<OutputCardRecord> shown;
    records_.WithTables([&](auto&, const CardTable<OutputCardRecord>& outputs, auto&) {
        for (const OutputCardRecord& r : outputs.Records()) {
            if (std::find(cardIds.begin(), cardIds.end(), r.cardId) != cardIds.end())
                shown.push_back(r);
        }
    });
    for (const OutputCardRecord& record : shown) {
        SendHorizontalSplice(link_, record);
        SendVerticalSplice(link_, record);
    }
}

void CardEditor::ResendShownSplices() {
    // Only the IDs are gathered under Read. ResendSplices copies the records again before sending.
    std::vector<int> shown;
    records_.Read([&](const RecordsView& records) {
        for (const OutputCardRecord& r : records.output.Records()) {
            if (r.outputPicshow != 0)
                shown.push_back(r.cardId);
        }
    });
    ResendSplices(shown);
}

// Card 0 is ignored, since 0 means the whole rack; AutoAdjustDevice covers that case.
void CardEditor::AutoAdjust(int cardId) {
    if (cardId != 0)
        SendCommand(link_, AutoAdjustFrame(Address(cardId)));
}

void CardEditor::AutoAdjustDevice() {
    SendCommand(link_, DeviceAutoAdjustFrame());
}

// FadeFrame yields nothing for an out-of-range time, and then nothing is sent.
bool CardEditor::Fade(FadeTarget target, int seconds) {
    const auto frame = FadeFrame(target, seconds);
    if (frame)
        SendCommand(link_, *frame);
    return frame.has_value();
}

void CardEditor::FactoryResetDevice() {
    // The history is cleared before the frame goes out, so no Undo can replay steps whose state
    // the device has lost.
    history_.Clear();
    SendCommand(link_, FactoryResetFrame());
}

void CardEditor::ResetInternalBus() {
    SendCommand(link_, InternalBusResetFrame());
}

}  // namespace kov
