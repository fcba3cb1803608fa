/*
 * Maps each field name that a remote client can use to a reader, which takes the value out of an
 * input or output card record, and a setter, which checks the value the way the matching window
 * control does and then hands it to the CardEditor. There are two constant tables, one per card
 * kind, and each holds these pairs in listing order. ControlFieldNames walks a table.
 * ReadControlField finds an entry by linear search and calls its reader. SetControlField checks
 * that the card exists, picks the table from the card ID and calls the entry's setter. Each setter
 * returns the value actually stored, or nothing when its own check or the editor refused, and
 * SetControlField turns that into a FieldSet result.
 */
#include "app/control_fields.h"

#include <algorithm>
#include <array>

#include "core/store/card_inventory.h"
#include "core/store/card_records.h"
#include "core/store/picture_values.h"
#include "core/store/tables.h"
#include "core/store/value_rules.h"

namespace kov {
namespace {

using In = InputCardRecord;
using Out = OutputCardRecord;
using Set = std::optional<int> (*)(CardEditor&, int cardId, int value, EditOrigin);

// One table entry. FindField matches name exactly and case-sensitively. read is a captureless
// lambda that turns one record member into an int, so enum and narrow members are widened here.
template <class Record>
struct FieldDef {
    std::string_view name;
    int (*read)(const Record&);
    // Applies value as the window's control does: the value stored, or nothing when the
    // control could not take it (a code its list does not hold, a negative number).
    Set set;
};

// True only when some list item's data equals value exactly. An empty list accepts nothing.
bool InList(int value, const std::vector<ListItem>& items) {
    return std::any_of(items.begin(), items.end(),
                       [value](const ListItem& item) { return item.data == value; });
}

// Accepts 0 and 1 only. For example 2 or -1 gives nothing, so every setter that uses this refuses
// any code other than a boolean one.
std::optional<int> Flag(int value) {
    return value == 0 || value == 1 ? std::optional(value) : std::nullopt;
}

// A value box takes digits only; its window or splice rule fits what it gets.
template <CardWindow window, WindowField field>
std::optional<int> SetWindow(CardEditor& editor, int cardId, int value, EditOrigin origin) {
    // Only negatives are refused here. A non-negative value may still be moved when the editor
    // fits the window.
    if (value < 0)
        return std::nullopt;
    // The editor's result is passed back as it is, so a fitted value that differs from the one
    // asked becomes FieldSet::used.
    const auto fitted = editor.SetWindowField(cardId, window, field, value, origin);
    // The window sends the splices of every shown card once a splice changed.
    if (fitted && window == CardWindow::kSplice)
        editor.ResendShownSplices();
    return fitted;
}

template <CardKind kind, std::size_t index>
std::optional<int> SetPictureValue(CardEditor& editor, int cardId, int value, EditOrigin origin) {
    // The range is chosen by the same index the read table uses for values[index]: 0 brightness, 1
    // contrast, 2 saturation, 3 sharpness.
    const ValueRange& range = kPictureValueRanges[index];
    // Out-of-range values are clamped, not refused. If a range were 0 to 100, asking 150 would
    // store and return 100. Only the editor can refuse.
    const int used = ClampToRange(value, range.low, range.high).value;
    if (!editor.SetPictureValue(cardId, kind, index, used, origin))
        return std::nullopt;
    return used;
}

template <CardKind kind>
std::optional<int> SetColorTemperature(CardEditor& editor, int cardId, int value,
                                       EditOrigin origin) {
    // Codes 0 to 3 are accepted. Any other code fails before the editor is called, because the
    // check short-circuits.
    constexpr int kCodes = 4;  // standard, warm, cold, custom
    if (value < 0 || value >= kCodes || !editor.SetColorTemperature(cardId, kind, value, origin))
        return std::nullopt;
    return value;
}

template <SourceLayer layer>
std::optional<int> SetSource(CardEditor& editor, int cardId, int value, EditOrigin origin) {
    // The input picture and base map layers are checked against the input source list, and the
    // output picture layers against the output list.
    const bool input = layer == SourceLayer::kInputPicture || layer == SourceLayer::kBaseMap;
    if (!InList(value, input ? InputSourceListItems() : OutputSourceListItems()) ||
        !editor.SetSource(cardId, layer, value, origin)) {
        return std::nullopt;
    }
    return value;
}

template <PictureWordFlag flag>
std::optional<int> SetWordFlag(CardEditor& editor, int cardId, int value, EditOrigin origin) {
    if (!Flag(value) || !editor.SetPictureWordFlag(cardId, flag, value, origin))
        return std::nullopt;
    return value;
}

template <std::size_t colour>
std::optional<int> SetWordColour(CardEditor& editor, int cardId, int value, EditOrigin origin) {
    // colour is the channel index the table fixes: 0 red, 1 green, 2 blue. The value is clamped,
    // not refused.
    const int used = ClampToRange(value, kColourValueRange.low, kColourValueRange.high).value;
    if (!editor.SetPictureWordColour(cardId, colour, used, origin))
        return std::nullopt;
    return used;
}

std::optional<int> SetShown(CardEditor& editor, int cardId, int value, EditOrigin origin) {
    // Both tables use this setter. The editor tells the card kind from the ID.
    if (!Flag(value) || !editor.SetCardShown(cardId, value != 0, origin))
        return std::nullopt;
    return value;
}

std::optional<int> SetInputTransparency(CardEditor& editor, int cardId, int value,
                                        EditOrigin origin) {
    if (!InList(value, TransparencyListItems()) ||
        !editor.SetInputTransparency(cardId, value, origin)) {
        return std::nullopt;
    }
    // After the transparency is stored, the input display is resent with the card's current shown
    // state, read from a fresh record copy. If no copy can be made it is sent as not shown.
    const auto record = editor.Records().InputCopy(cardId);
    editor.SendInputDisplay(cardId, record && record->inputPicShow != 0);
    return value;
}

std::optional<int> SetGamma(CardEditor& editor, int cardId, int value, EditOrigin origin) {
    // Codes 0 to 6 are accepted, and any other code fails before the editor is called.
    constexpr int kCodes = 7;  // off, then six curves
    if (value < 0 || value >= kCodes || !editor.SetGamma(cardId, value, origin))
        return std::nullopt;
    return value;
}

// The second picture's splice goes off before the picture itself, as on the page.
std::optional<int> SetPicture2(CardEditor& editor, int cardId, int value, EditOrigin origin) {
    // Only 0 or 1 is accepted, and the record is needed to see whether the splice is on. An
    // unknown card refuses.
    if (!Flag(value))
        return std::nullopt;
    const auto record = editor.Records().OutputCopy(cardId);
    if (!record)
        return std::nullopt;
    // The result of turning the splice off is not checked, so the picture is still turned off when
    // that call fails. Turning the picture on leaves the splice as it was.
    if (value == 0 && record->isSpliceDouble != 0)
        editor.SetPicture2Splice(cardId, false, origin);
    if (!editor.SetPicture2Shown(cardId, value != 0, origin))
        return std::nullopt;
    return value;
}

std::optional<int> SetPicture2Splice(CardEditor& editor, int cardId, int value, EditOrigin origin) {
    if (!Flag(value) || !editor.SetPicture2Splice(cardId, value != 0, origin))
        return std::nullopt;
    return value;
}

std::optional<int> SetPicture2Transparency(CardEditor& editor, int cardId, int value,
                                           EditOrigin origin) {
    // The record supplies picture 2's current on state, which the editor takes along with the
    // transparency code.
    const auto record = editor.Records().OutputCopy(cardId);
    if (!record || !InList(value, TransparencyListItems()) ||
        !editor.SetPicture2Transparency(cardId, value, record->isOn != 0, origin)) {
        return std::nullopt;
    }
    return value;
}

template <ScreenAxis axis>
std::optional<int> SetPicture2Total(CardEditor& editor, int cardId, int value, EditOrigin origin) {
    const auto record = editor.Records().OutputCopy(cardId);
    if (!record || value < 0)
        return std::nullopt;
    // The total is fitted against the current picture 2 splice extent on the same axis: the width
    // for horizontal, the height for vertical. The stored total is returned, so it may differ from
    // value.
    const int extent =
        axis == ScreenAxis::kHorizontal ? record->doubleSpliceHWidth : record->doubleSpliceVHeight;
    const auto fitted = editor.SetPicture2Total(cardId, axis, value, extent, origin);
    return fitted ? std::optional(fitted->total) : std::nullopt;
}

// The order here is the order ControlFieldNames reports. When names repeat, FindField reaches only
// the first of them.
constexpr auto kInputFields = std::to_array<FieldDef<In>>({
    {"source", [](const In& r) { return r.inputSrc; }, SetSource<SourceLayer::kInputPicture>},
    {"transparency", [](const In& r) { return int(r.inputtranspy); }, SetInputTransparency},
    {"shown", [](const In& r) { return r.inputPicShow; }, SetShown},
    {"capture.x", [](const In& r) { return r.inputHLocation; },
     SetWindow<CardWindow::kCapture, WindowField::kHLocation>},
    {"capture.y", [](const In& r) { return r.inputVLocation; },
     SetWindow<CardWindow::kCapture, WindowField::kVLocation>},
    {"capture.width", [](const In& r) { return r.inputHWidth; },
     SetWindow<CardWindow::kCapture, WindowField::kHWidth>},
    {"capture.height", [](const In& r) { return r.inputVHeight; },
     SetWindow<CardWindow::kCapture, WindowField::kVHeight>},
    {"brightness", [](const In& r) { return PictureOf(r).values[0]; },
     SetPictureValue<CardKind::kInput, 0>},
    {"contrast", [](const In& r) { return PictureOf(r).values[1]; },
     SetPictureValue<CardKind::kInput, 1>},
    {"saturation", [](const In& r) { return PictureOf(r).values[2]; },
     SetPictureValue<CardKind::kInput, 2>},
    {"sharpness", [](const In& r) { return PictureOf(r).values[3]; },
     SetPictureValue<CardKind::kInput, 3>},
    {"colortemp", [](const In& r) { return int(PictureOf(r).colorTemperature); },
     SetColorTemperature<CardKind::kInput>},
    {"word.state", [](const In& r) { return int(r.picWordOnoff); },
     SetWordFlag<PictureWordFlag::kState>},
    {"word.mode", [](const In& r) { return int(r.picWordMode); },
     SetWordFlag<PictureWordFlag::kMode>},
    {"word.compare", [](const In& r) { return int(r.picWordAboveOn); },
     SetWordFlag<PictureWordFlag::kCompare>},
    {"word.condition", [](const In& r) { return int(r.picWordAndOr); },
     SetWordFlag<PictureWordFlag::kCondition>},
    {"word.red", [](const In& r) { return r.picWordRed; }, SetWordColour<0>},
    {"word.green", [](const In& r) { return r.picWordGreen; }, SetWordColour<1>},
    {"word.blue", [](const In& r) { return r.picWordBlue; }, SetWordColour<2>},
    {"basemap.source", [](const In& r) { return r.baseMapinputSrc; },
     SetSource<SourceLayer::kBaseMap>},
    {"basemap.x", [](const In& r) { return r.baseMapHLocation; },
     SetWindow<CardWindow::kBaseMap, WindowField::kHLocation>},
    {"basemap.y", [](const In& r) { return r.baseMapVLocation; },
     SetWindow<CardWindow::kBaseMap, WindowField::kVLocation>},
    {"basemap.width", [](const In& r) { return r.baseMapHWidth; },
     SetWindow<CardWindow::kBaseMap, WindowField::kHWidth>},
    {"basemap.height", [](const In& r) { return r.baseMapVHeight; },
     SetWindow<CardWindow::kBaseMap, WindowField::kVHeight>},
});

// The splice.* entries use SetWindow with kSplice, so each accepted change there also resends the
// splices of every shown card.
constexpr auto kOutputFields = std::to_array<FieldDef<Out>>({
    {"source", [](const Out& r) { return r.OutPutinputSrc; },
     SetSource<SourceLayer::kOutputPicture1>},
    {"shown", [](const Out& r) { return r.outputPicshow; }, SetShown},
    {"splice.x", [](const Out& r) { return r.spliceHLocation; },
     SetWindow<CardWindow::kSplice, WindowField::kHLocation>},
    {"splice.y", [](const Out& r) { return r.spliceVLocation; },
     SetWindow<CardWindow::kSplice, WindowField::kVLocation>},
    {"splice.width", [](const Out& r) { return r.spliceHWidth; },
     SetWindow<CardWindow::kSplice, WindowField::kHWidth>},
    {"splice.height", [](const Out& r) { return r.spliceVHeight; },
     SetWindow<CardWindow::kSplice, WindowField::kVHeight>},
    {"window.x", [](const Out& r) { return r.outputHLocation; },
     SetWindow<CardWindow::kOutput, WindowField::kHLocation>},
    {"window.y", [](const Out& r) { return r.outputVLocation; },
     SetWindow<CardWindow::kOutput, WindowField::kVLocation>},
    {"window.width", [](const Out& r) { return r.outputHWidth; },
     SetWindow<CardWindow::kOutput, WindowField::kHWidth>},
    {"window.height", [](const Out& r) { return r.outputVHeight; },
     SetWindow<CardWindow::kOutput, WindowField::kVHeight>},
    {"brightness", [](const Out& r) { return PictureOf(r).values[0]; },
     SetPictureValue<CardKind::kOutput, 0>},
    {"contrast", [](const Out& r) { return PictureOf(r).values[1]; },
     SetPictureValue<CardKind::kOutput, 1>},
    {"saturation", [](const Out& r) { return PictureOf(r).values[2]; },
     SetPictureValue<CardKind::kOutput, 2>},
    {"sharpness", [](const Out& r) { return PictureOf(r).values[3]; },
     SetPictureValue<CardKind::kOutput, 3>},
    {"colortemp", [](const Out& r) { return int(PictureOf(r).colorTemperature); },
     SetColorTemperature<CardKind::kOutput>},
    {"gamma", [](const Out& r) { return int(PictureOf(r).gamma); }, SetGamma},
    {"picture2", [](const Out& r) { return int(r.isOn); }, SetPicture2},
    {"picture2.source", [](const Out& r) { return r.DoublePicinputSrc; },
     SetSource<SourceLayer::kOutputPicture2>},
    {"picture2.transparency", [](const Out& r) { return int(r.doublePictranspy); },
     SetPicture2Transparency},
    {"picture2.x", [](const Out& r) { return r.doublePicHLocation; },
     SetWindow<CardWindow::kPicture2, WindowField::kHLocation>},
    {"picture2.y", [](const Out& r) { return r.doublePicVLocation; },
     SetWindow<CardWindow::kPicture2, WindowField::kVLocation>},
    {"picture2.width", [](const Out& r) { return r.doublePicHWidth; },
     SetWindow<CardWindow::kPicture2, WindowField::kHWidth>},
    {"picture2.height", [](const Out& r) { return r.doublePicVHeight; },
     SetWindow<CardWindow::kPicture2, WindowField::kVHeight>},
    {"picture2.splice", [](const Out& r) { return int(r.isSpliceDouble); }, SetPicture2Splice},
    {"picture2.splice.total.h", [](const Out& r) { return r.doubleSpliceHparam; },
     SetPicture2Total<ScreenAxis::kHorizontal>},
    {"picture2.splice.total.v", [](const Out& r) { return r.doubleSpliceVparam; },
     SetPicture2Total<ScreenAxis::kVertical>},
    {"picture2.splice.x", [](const Out& r) { return r.doubleSpliceHLocation; },
     SetWindow<CardWindow::kPicture2Splice, WindowField::kHLocation>},
    {"picture2.splice.y", [](const Out& r) { return r.doubleSpliceVLocation; },
     SetWindow<CardWindow::kPicture2Splice, WindowField::kVLocation>},
    {"picture2.splice.width", [](const Out& r) { return r.doubleSpliceHWidth; },
     SetWindow<CardWindow::kPicture2Splice, WindowField::kHWidth>},
    {"picture2.splice.height", [](const Out& r) { return r.doubleSpliceVHeight; },
     SetWindow<CardWindow::kPicture2Splice, WindowField::kVHeight>},
});

// Linear search over the small table. The returned pointer points into a static table and stays
// valid, and it is nullptr when no name matches.
template <class Record, std::size_t n>
const FieldDef<Record>* FindField(const std::array<FieldDef<Record>, n>& fields,
                                  std::string_view name) {
    for (const FieldDef<Record>& field : fields) {
        if (field.name == name)
            return &field;
    }
    return nullptr;
}

}  // namespace

// Any kind other than kInput gets the output names.
std::vector<std::string_view> ControlFieldNames(CardKind kind) {
    std::vector<std::string_view> names;
    if (kind == CardKind::kInput) {
        for (const auto& field : kInputFields)
            names.push_back(field.name);
    } else {
        for (const auto& field : kOutputFields)
            names.push_back(field.name);
    }
    return names;
}

// Reads only the given record and never touches the editor. An unknown name gives nothing rather
// than a default.
std::optional<int> ReadControlField(const InputCardRecord& record, std::string_view name) {
    const auto* field = FindField(kInputFields, name);
    return field ? std::optional(field->read(record)) : std::nullopt;
}

std::optional<int> ReadControlField(const OutputCardRecord& record, std::string_view name) {
    const auto* field = FindField(kOutputFields, name);
    return field ? std::optional(field->read(record)) : std::nullopt;
}

FieldSet SetControlField(CardEditor& editor, int cardId, std::string_view name, int value,
                         EditOrigin origin) {
    // The kind comes from the ID alone, and the record of that kind must exist, or the result is
    // kUnknownCard.
    const bool input = IsInputCardId(cardId);
    const bool known = input ? editor.Records().InputCopy(cardId).has_value()
                             : editor.Records().OutputCopy(cardId).has_value();
    if (cardId <= 0 || !known)
        return {FieldSet::Result::kUnknownCard};
    // The name is looked up only in the table of the card's kind, so an output-only name such as
    // "gamma" on an input card gives kUnknownField.
    Set set = nullptr;
    if (input) {
        if (const auto* field = FindField(kInputFields, name))
            set = field->set;
    } else if (const auto* field = FindField(kOutputFields, name)) {
        set = field->set;
    }
    if (!set)
        return {FieldSet::Result::kUnknownField};
    const auto used = set(editor, cardId, value, origin);
    // A refusal by the setter's own check and a refusal by the editor both come back as kBadValue.
    if (!used)
        return {FieldSet::Result::kBadValue};
    // used is the value stored after any clamp or fit.
    return {FieldSet::Result::kSet, *used};
}

}  // namespace kov
