#pragma once
// The stored fields of the card records: one table per card kind names each field's key, its
// member and how its number is taken. Project files, template files and the state file write
// and read every field of the table; "InitInfo.ini" gives the defaults of the fields that name
// a place in it.

#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <variant>

#include "core/store/card_defaults.h"
#include "core/store/card_record.h"
#include "core/store/tables.h"

namespace kov {

// How a field's number is taken beyond being stored.
enum class KeyRole {
    kNumber,        // stored with the decimal conversion, cut to the field's width
    kSource,        // like kNumber; the value is a source code of the record's card kind
    kResolution,    // the value is a resolution code; the whole table entry is copied
    kCardId,        // selects the current record of the card kind
    kScreenWidth,   // also becomes the whole-screen width
    kScreenHeight,  // also becomes the whole-screen height
};

// The member a field names: one of the widths the files store.
template <class Record>
using RecordMember = std::variant<std::int32_t Record::*, std::uint16_t Record::*,
                                  std::uint8_t Record::*, ResolutionEntry Record::*>;

// Where "InitInfo.ini" keeps a field's default.
struct DefaultsKey {
    std::string_view section{};  // empty: the defaults file does not hold the field
    std::string_view key{};      // empty: the field's own key
    bool lowByte = false;        // only the low 8 bits of the number are taken
};

// One field of a record. The tables list them in the order project files hold them.
template <class Record>
struct RecordField {
    std::string_view name;  // the key in project files
    RecordMember<Record> field{};
    KeyRole role = KeyRole::kNumber;
    DefaultsKey defaults{};

    std::string_view DefaultsName() const { return defaults.key.empty() ? name : defaults.key; }
};

// The 26 fields of an input card and the 34 fields of an output card, in file order.
std::span<const RecordField<InputCardRecord>> InputRecordFields();
std::span<const RecordField<OutputCardRecord>> OutputRecordFields();

// The number a file stores for a field: the field's value (8- and 16-bit fields unsigned),
// the code of a resolution entry.
template <class Record>
std::int64_t StoredValue(const Record& record, const RecordField<Record>& key) {
    return std::visit(
        [&record](auto member) -> std::int64_t {
            const auto& field = record.*member;
            if constexpr (std::is_same_v<std::decay_t<decltype(field)>, ResolutionEntry>) {
                return field.code;
            } else {
                return field;
            }
        },
        key.field);
}

// Stores number in the field of key; 8- and 16-bit fields keep the low bits of the number,
// and the whole-screen keys also set screen. False when a resolution code is not in the
// table (the field is then unchanged).
template <class Record>
bool StoreNumber(Record& record, const RecordField<Record>& key, int number, WholeScreen& screen) {
    const bool stored = std::visit(
        [&](auto member) {
            auto& field = record.*member;
            using Field = std::decay_t<decltype(field)>;
            if constexpr (std::is_same_v<Field, ResolutionEntry>) {
                const ResolutionEntry* entry = FindResolution(number);
                if (entry == nullptr)
                    return false;
                field = *entry;
            } else {
                field = static_cast<Field>(number);
            }
            return true;
        },
        key.field);
    if (key.role == KeyRole::kScreenWidth)
        screen.width = number;
    if (key.role == KeyRole::kScreenHeight)
        screen.height = number;
    return stored;
}

}  // namespace kov
