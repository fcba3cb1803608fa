/*
 * Applies one edit to a card's record and sends the matching command frame over the serial link.
 * Each setter first holds a Step from Record, built from the origin, the card, the part and a
 * sub-code that tells edits apart. It then edits the record through a CardRecords editing call.
 * Only when the card was found does it set stateChanged_, send frames and tell listeners through
 * Changed. Listeners and pumps share listenersMutex_. Value edits that come in quick runs go
 * through SendPaced, which uses SendLatest and wakes a pump; other edits are sent with
 * SendCommand.
 */
#include "app/card_editor.h"

#include "core/link/commands.h"
#include "core/link/exchange.h"
#include "core/link/latest_frames.h"
#include "core/link/serial_comm.h"
#include "core/store/auto_reset_event.h"
#include "core/store/card_records.h"
#include "core/store/picture_values.h"
#include "core/store/record_windows.h"

namespace kov {
namespace {

// Card IDs are used directly as link addresses; the cast keeps the low 8 bits.
std::uint8_t Address(int cardId) {
    return static_cast<std::uint8_t>(cardId);
}

std::uint8_t LayerCode(SourceLayer layer) {
    switch (layer) {
        case SourceLayer::kInputPicture:
            return kInputLayerPicture;
        case SourceLayer::kBaseMap:
            return kInputLayerBaseMap;
        case SourceLayer::kOutputPicture1:
            return kOutputLayerPicture1;
        case SourceLayer::kOutputPicture2:
            return kOutputLayerPicture2;
    }
    // Reached only for a value outside the four named layers, which falls back to the input
    // picture code.
    return kInputLayerPicture;
}

}  // namespace

CardEditor::CardEditor(CardRecords& records, CSerialComm& link, AutoResetEvent& stateChanged,
                       Clock& clock)
    : records_(records), link_(link), stateChanged_(stateChanged), history_(clock) {}

// Subscription numbers only count up, so an old number passed to Unsubscribe never removes a newer
// listener.
int CardEditor::Subscribe(Listener listener) {
    std::lock_guard lock(listenersMutex_);
    listeners_.emplace_back(nextSubscription_, std::move(listener));
    return nextSubscription_++;
}

void CardEditor::Unsubscribe(int subscription) {
    std::lock_guard lock(listenersMutex_);
    std::erase_if(listeners_, [subscription](const auto& l) { return l.first == subscription; });
}

// Pumps are held as raw pointers, so a pump must be removed with RemovePump before it is
// destroyed.
void CardEditor::AddPump(LatestPump& pump) {
    std::lock_guard lock(listenersMutex_);
    pumps_.push_back(&pump);
}

void CardEditor::RemovePump(LatestPump& pump) {
    std::lock_guard lock(listenersMutex_);
    std::erase(pumps_, &pump);
}

void CardEditor::MarkChanged() {
    stateChanged_.Set();
}

// Edits from the remote side or a schedule also clear history_. The notice carries card ID 0 with
// CardPart::kRecords.
void CardEditor::RecordsReplaced(EditOrigin origin) {
    if (origin == EditOrigin::kRemote || origin == EditOrigin::kSchedule)
        history_.Clear();
    stateChanged_.Set();
    Changed({0, CardPart::kRecords, origin});
}

void CardEditor::Changed(const CardChange& change) {
    // Called under the lock, so a listener is never called after its Unsubscribe returned;
    // a copy, so a listener may subscribe or unsubscribe (on this thread) while it runs.
    std::lock_guard lock(listenersMutex_);
    const auto listeners = listeners_;
    for (const auto& [id, listener] : listeners)
        listener(change);
}

// The frame is handed to SendLatest first; then only the most recently added pump is woken, and
// none when no pump is registered.
void CardEditor::SendPaced(const CommandFrame& frame) {
    SendLatest(link_, frame);
    std::lock_guard lock(listenersMutex_);
    if (!pumps_.empty())
        pumps_.back()->Wake();
}

bool CardEditor::SetSource(int cardId, SourceLayer layer, int source, EditOrigin origin) {
    // The layer is the sub-code, so source edits on different layers are recorded apart.
    const Step step = Record(origin, cardId, CardPart::kSource, static_cast<int>(layer));
    // Input layers edit the input table and output layers the output table; within each, the layer
    // picks which source field is written.
    const bool input = layer == SourceLayer::kInputPicture || layer == SourceLayer::kBaseMap;
    const bool found =
        input ? records_.EditInput(
                    cardId,
                    [&](InputCardRecord& r) {
                        (layer == SourceLayer::kBaseMap ? r.baseMapinputSrc : r.inputSrc) = source;
                    })
              : records_.EditOutput(cardId, [&](OutputCardRecord& r) {
                    (layer == SourceLayer::kOutputPicture2 ? r.DoublePicinputSrc
                                                           : r.OutPutinputSrc) = source;
                });
    // For an unknown card nothing is sent and listeners are not told.
    if (!found)
        return false;
    stateChanged_.Set();
    SendCommand(link_, SelectSourceFrame(Address(cardId), LayerCode(layer), source));
    Changed({cardId, CardPart::kSource, origin});
    return true;
}

bool CardEditor::SetInputTransparency(int cardId, int transparency, EditOrigin origin) {
    const Step step = Record(origin, cardId, CardPart::kTransparency);
    // Only the record changes here. The value reaches the device later through SendInputDisplay,
    // which reads it from the record.
    if (!records_.EditInput(cardId, [transparency](InputCardRecord& r) {
            r.inputtranspy = static_cast<std::uint16_t>(transparency);
        })) {
        return false;
    }
    stateChanged_.Set();
    Changed({cardId, CardPart::kTransparency, origin});
    return true;
}

// Reads a copy of the record and sends its stored transparency; it records no step and sends no
// change notice.
bool CardEditor::SendInputDisplay(int cardId, bool shown) {
    const auto record = records_.InputCopy(cardId);
    if (!record)
        return false;
    SendCommand(link_, InputPictureDisplayFrame(Address(cardId), shown, record->inputtranspy));
    return true;
}

bool CardEditor::SetPicture2Transparency(int cardId, int transparency, bool picture2Shown,
                                         EditOrigin origin) {
    const Step step = Record(origin, cardId, CardPart::kPicture2, 1);
    if (!records_.EditOutput(cardId, [transparency](OutputCardRecord& r) {
            r.doublePictranspy = static_cast<std::uint16_t>(transparency);
        })) {
        return false;
    }
    stateChanged_.Set();
    // The caller says whether picture 2 is on screen; while it is hidden, only the record changes.
    if (picture2Shown)
        SendCommand(link_, OutputPictureDisplayFrame(Address(cardId), 1, transparency));
    Changed({cardId, CardPart::kPicture2, origin});
    return true;
}

std::optional<std::int32_t> CardEditor::SetWindowField(int cardId, CardWindow window,
                                                       WindowField field, std::int32_t value,
                                                       EditOrigin origin) {
    // The sub-code packs window and field as window * 16 + field; window 2 with field 3 gives 35.
    // The step is taken even for card 0.
    const Step step = Record(origin, cardId, CardPart::kWindow,
                             static_cast<int>(window) * 16 + static_cast<int>(field));
    // Card 0 is refused before any record is touched.
    if (cardId == 0)
        return std::nullopt;
    // fitted is the value actually stored after FitRecordWindow or FitRecordSplice adjusted it,
    // and it is what the caller gets back.
    std::int32_t fitted = 0;
    const bool input = window == CardWindow::kCapture || window == CardWindow::kBaseMap;
    // Copies of the edited record let the frames be sent after the edit call has returned.
    InputCardRecord in;
    OutputCardRecord out;
    bool found = false;
    if (input) {
        found = records_.EditInput(cardId, [&](InputCardRecord& r) {
            fitted =
                FitRecordWindow(r, window == CardWindow::kCapture ? kCaptureWindow : kBaseMapWindow,
                                field, value, r.inputResolution);
            in = r;
        });
    } else {
        // The screen size is copied before EditOutput, so the kSplice fit uses the whole screen's
        // width and height.
        const WholeScreen screen = records_.ScreenCopy();
        found = records_.EditOutput(cardId, [&](OutputCardRecord& r) {
            switch (window) {
                case CardWindow::kOutput:
                    fitted = FitRecordWindow(r, kOutputWindow, field, value, r.outputReso);
                    break;
                case CardWindow::kPicture2:
                    fitted = FitRecordWindow(r, kPicture2Window, field, value, r.outputReso);
                    break;
                case CardWindow::kSplice:
                    fitted = FitRecordSplice(r, kSplice, field, value, screen.width, screen.height);
                    break;
                default:
                    // Reached for kPicture2Splice, which is fitted against picture 2's own splice
                    // totals under the picture 2 rule.
                    fitted = FitRecordSplice(r, kPicture2Splice, field, value, r.doubleSpliceHparam,
                                             r.doubleSpliceVparam, SpliceRule::kPicture2);
                    break;
            }
            out = r;
        });
    }
    if (!found)
        return std::nullopt;
    stateChanged_.Set();
    const std::uint8_t address = Address(cardId);
    switch (window) {
        case CardWindow::kCapture:
            SendCaptureWindow(link_, in, address);
            break;
        case CardWindow::kBaseMap:
            SendBaseMapWindow(link_, in, address);
            break;
        case CardWindow::kOutput:
            SendOutputWindow(link_, out, address);
            break;
        case CardWindow::kPicture2:
            SendPicture2Window(link_, out, address);
            break;
        case CardWindow::kPicture2Splice:
            // Only the axis the field belongs to is resent.
            if (IsHorizontal(field))
                SendPicture2HorizontalSplice(link_, out, address);
            else
                SendPicture2VerticalSplice(link_, out, address);
            break;
        case CardWindow::kSplice:
            break;  // the window resends the splices it shows once the layout changed
    }
    Changed(
        {cardId, window == CardWindow::kSplice ? CardPart::kSplice : CardPart::kWindow, origin});
    return fitted;
}

std::optional<SpliceTotal> CardEditor::SetPicture2Total(int cardId, ScreenAxis axis,
                                                        std::int32_t typed,
                                                        std::int32_t extentShown,
                                                        EditOrigin origin) {
    const Step step = Record(origin, cardId, CardPart::kPicture2, 2 + static_cast<int>(axis));
    const bool horizontal = axis == ScreenAxis::kHorizontal;
    // FitSpliceTotal may also return a new extent; the width or height is changed only when it
    // does.
    const SpliceTotal fitted = FitSpliceTotal(typed, extentShown);
    OutputCardRecord changed;
    if (!records_.EditOutput(cardId, [&](OutputCardRecord& r) {
            (horizontal ? r.doubleSpliceHparam : r.doubleSpliceVparam) = fitted.total;
            if (fitted.extent)
                (horizontal ? r.doubleSpliceHWidth : r.doubleSpliceVHeight) = *fitted.extent;
            changed = r;
        })) {
        return std::nullopt;
    }
    stateChanged_.Set();
    if (horizontal)
        SendPicture2HorizontalSplice(link_, changed, Address(cardId));
    else
        SendPicture2VerticalSplice(link_, changed, Address(cardId));
    Changed({cardId, CardPart::kPicture2, origin});
    return fitted;
}

bool CardEditor::ApplyDiagramChange(CardKind kind, const diagram::RecordChange& change,
                                    EditOrigin origin) {
    // The card kind is the sub-code for diagram edits.
    const Step step = Record(origin, change.cardId, CardPart::kSplice, static_cast<int>(kind));
    // The frames are sent from a copy, so the records' lock is not held while the link writes.
    std::optional<InputCardRecord> in;
    std::optional<OutputCardRecord> out;
    records_.WithTables([&](CardTable<InputCardRecord>& inputs,
                            CardTable<OutputCardRecord>& outputs, WholeScreen&) {
        if (kind == CardKind::kInput) {
            // The apply functions return null when the change does not take, which leaves both
            // copies empty.
            if (const InputCardRecord* r = diagram::ApplyInputChange(inputs, change))
                in = *r;
        } else if (const OutputCardRecord* r = diagram::ApplyOutputChange(outputs, change)) {
            out = *r;
        }
    });
    if (in) {
        SendCaptureWindow(link_, *in, Address(change.cardId));
    } else if (out) {
        // An output change resends both the horizontal and the vertical splice.
        SendHorizontalSplice(link_, *out);
        SendVerticalSplice(link_, *out);
    } else {
        // Neither table took the change, so no flag is set and no notice is sent.
        return false;
    }
    stateChanged_.Set();
    Changed({change.cardId, in ? CardPart::kWindow : CardPart::kSplice, origin});
    return true;
}

bool CardEditor::SetPictureValue(int cardId, CardKind kind, std::size_t index, std::int32_t value,
                                 EditOrigin origin) {
    const Step step = Record(origin, cardId, CardPart::kPicture, static_cast<int>(index));
    // An index out of range is refused before UpdatePicture runs, so values is never written past
    // its end.
    if (index >= kPictureValueCount ||
        !UpdatePicture(records_, kind, cardId,
                       [&](PictureValues& p) { p.values[index] = value; })) {
        return false;
    }
    stateChanged_.Set();
    // Sent through the paced path, unlike colour temperature and gamma below, which go out
    // directly with SendCommand.
    SendPaced(PictureQualityFrame(Address(cardId), kind, static_cast<PictureItem>(index), value));
    Changed({cardId, CardPart::kPicture, origin});
    return true;
}

bool CardEditor::SetColorTemperature(int cardId, CardKind kind, int code, EditOrigin origin) {
    // The fixed sub-codes 10 (colour temperature), 11 (gamma) and 12 (reset) tell these picture
    // edits apart in the history.
    const Step step = Record(origin, cardId, CardPart::kPicture, 10);
    if (!UpdatePicture(records_, kind, cardId, [code](PictureValues& p) {
            p.colorTemperature = static_cast<std::uint8_t>(code);
            p.colorTemperatureText.clear();
        })) {
        return false;
    }
    stateChanged_.Set();
    SendCommand(link_,
                PictureQualityFrame(Address(cardId), kind, PictureItem::kColorTemperature, code));
    Changed({cardId, CardPart::kPicture, origin});
    return true;
}

bool CardEditor::SetGamma(int cardId, int code, EditOrigin origin) {
    const Step step = Record(origin, cardId, CardPart::kPicture, 11);
    if (!UpdatePicture(records_, CardKind::kOutput, cardId,
                       [code](PictureValues& p) { p.gamma = static_cast<std::uint8_t>(code); })) {
        return false;
    }
    stateChanged_.Set();
    SendCommand(link_,
                PictureQualityFrame(Address(cardId), CardKind::kOutput, PictureItem::kGamma, code));
    Changed({cardId, CardPart::kPicture, origin});
    return true;
}

bool CardEditor::ResetPicture(int cardId, CardKind kind, bool withGamma, EditOrigin origin) {
    const Step step = Record(origin, cardId, CardPart::kPicture, 12);
    if (cardId == 0)
        return false;
    const std::uint8_t address = Address(cardId);
    // The reset frames go out before the records are updated, so they are sent even when the card
    // then turns out to be missing.
    SendCommand(link_, PictureQualityFrame(address, kind, PictureItem::kColorTemperature, 0));
    if (withGamma)
        SendCommand(link_, PictureQualityFrame(address, kind, PictureItem::kGamma, 0));
    // The defaults for the card kind replace the whole PictureValues of the card.
    const PictureValues defaults = DefaultPicture(records_, kind);
    if (!UpdatePicture(records_, kind, cardId, [&](PictureValues& p) { p = defaults; }))
        return false;
    stateChanged_.Set();
    Changed({cardId, CardPart::kPicture, origin});
    return true;
}

bool CardEditor::SetPictureWordFlag(int cardId, PictureWordFlag flag, int value,
                                    EditOrigin origin) {
    const Step step = Record(origin, cardId, CardPart::kPictureWord, static_cast<int>(flag));
    InputCardRecord record;
    if (!records_.EditInput(cardId, [&](InputCardRecord& r) {
            // The flag indexes a table of member pointers into the record, so each flag writes its
            // own field.
            r.*kPictureWordFlagFields[static_cast<std::size_t>(flag)] =
                static_cast<std::uint8_t>(value);
            record = r;
        })) {
        return false;
    }
    stateChanged_.Set();
    // A frame is sent when the on/off flag itself changed or when the word is on; any other flag
    // changed while the word is off only updates the record.
    if (flag == PictureWordFlag::kState || record.picWordOnoff != 0)
        SendCommand(link_, PictureWordFrame(Address(cardId), PictureWordOf(record)));
    Changed({cardId, CardPart::kPictureWord, origin});
    return true;
}

bool CardEditor::SetPictureWordColour(int cardId, std::size_t colour, std::int32_t value,
                                      EditOrigin origin) {
    const Step step = Record(origin, cardId, CardPart::kPictureWord, 10 + static_cast<int>(colour));
    InputCardRecord record;
    // A colour index out of range is refused before the table lookup.
    if (colour >= kPictureWordColourFields.size() ||
        !records_.EditInput(cardId, [&](InputCardRecord& r) {
            r.*kPictureWordColourFields[colour] = value;
            record = r;
        })) {
        return false;
    }
    stateChanged_.Set();
    // Colours reach the device only while the word is on, and they go through the paced path.
    if (record.picWordOnoff != 0)
        SendPaced(PictureWordFrame(Address(cardId), PictureWordOf(record)));
    Changed({cardId, CardPart::kPictureWord, origin});
    return true;
}

bool CardEditor::ClearPictureWord(int cardId, EditOrigin origin) {
    const Step step = Record(origin, cardId, CardPart::kPictureWord, 20);
    // Zeroes every flag and colour, the on/off flag included, but sends nothing to the device.
    if (!records_.EditInput(cardId, [](InputCardRecord& r) {
            for (auto field : kPictureWordFlagFields)
                r.*field = 0;
            for (auto field : kPictureWordColourFields)
                r.*field = 0;
        })) {
        return false;
    }
    stateChanged_.Set();
    Changed({cardId, CardPart::kPictureWord, origin});
    return true;
}

}  // namespace kov
