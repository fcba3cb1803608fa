#pragma once
// The card fields that remote clients read and set by name: the same names on the line
// protocol and in JSON ("source", "capture.width", "word.red", "picture2.splice" ...).
// Setting one goes through the card editor, so it applies the rule the window's control
// applies (a list takes only its own codes, a slider clamps, a window or splice is
// fitted) and sends the frames the window sends.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/card_editor.h"
#include "core/store/card_record.h"

namespace kov {

class CardEditor;

// What setting a field came to.
struct FieldSet {
    enum class Result { kSet, kUnknownCard, kUnknownField, kBadValue };
    Result result = Result::kSet;
    int used = 0;  // the value stored (it differs from the one asked when a rule moved it)
};

// The field names of a card kind, in the order GET lists them.
std::vector<std::string_view> ControlFieldNames(CardKind kind);

// The value of a field of a record; nothing when the kind has no field of that name.
std::optional<int> ReadControlField(const InputCardRecord& record, std::string_view name);
std::optional<int> ReadControlField(const OutputCardRecord& record, std::string_view name);

// Sets a field of a card (its kind follows from its ID) through the editor with the
// window's rule; origin says who asked.
FieldSet SetControlField(CardEditor& editor, int cardId, std::string_view name, int value,
                         EditOrigin origin);

}  // namespace kov
