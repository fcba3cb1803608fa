/*
 * Reads and writes the board configuration file's slot-to-card-ID table and mother board ID
 * through the profile reader. It also turns ID arrays into manual configurations and detected-card
 * rows. ReadCardConfiguration fills slotMap first and then splits it into the input and output
 * lists, so both lists follow the map's slot order. The writer and the manual configuration work
 * on a 14-entry array indexed by slot minus one, while the file and the rows use slots 1 to 14.
 */
#include "core/store/card_inventory.h"

#include "core/store/file_io.h"
#include "core/store/profile.h"

namespace kov {
namespace {

std::string SlotSection(int slot) {
    return "Card Slot " + std::to_string(slot);
}

constexpr std::size_t kIdBuffer = 10;          // nine characters
constexpr std::size_t kMotherBoardBuffer = 5;  // four characters

}  // namespace

// Input cards are searched before output cards, and the first match wins. The return value 0 also
// means "not found", which is unambiguous because slots start at 1.
int CardConfiguration::SlotOf(int cardId) const {
    for (const auto* list : {&inputCards, &outputCards}) {
        for (const CardSlot& card : *list) {
            if (card.cardId == cardId)
                return card.slot;
        }
    }
    return 0;
}

bool ReadCardConfiguration(const std::filesystem::path& file, CardConfiguration& config) {
    config.slotMap.clear();
    config.inputCards.clear();
    config.outputCards.clear();
    if (!IsReadable(file))
        return false;
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        const std::string id = ReadProfileString(file, SlotSection(slot), "Card ID", "", kIdBuffer);
        // Text that is empty, or whose DecimalValue is 0, marks an empty slot and stays out of
        // slotMap. A kept ID is stored as the text read, not as its number.
        if (!id.empty() && DecimalValue(id) != 0)
            config.slotMap[slot] = id;
    }
    config.motherBoardId =
        ReadProfileInt(file, "Mother Board", "Mother Board 1 ID", kMotherBoardBuffer);
    // The map iterates in ascending slot order, which is what gives inputCards and outputCards
    // their slot order.
    for (const auto& [slot, text] : config.slotMap) {
        const int id = DecimalValue(text);
        (IsInputCardId(id) ? config.inputCards : config.outputCards).push_back({slot, id});
    }
    return true;
}

// Only a path that exists but fails IsReadable gives nothing. A path whose status is not_found
// goes straight to ReadProfileInt. The cast keeps the low 8 bits, so an entry of 300 becomes 44.
std::optional<std::uint8_t> ConfiguredMotherBoardId(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::not_found &&
        !IsReadable(file))
        return std::nullopt;
    return static_cast<std::uint8_t>(
        ReadProfileInt(file, "Mother Board", "Mother Board 1 ID", kMotherBoardBuffer));
}

bool WriteCardConfiguration(const std::filesystem::path& file,
                            const std::array<int, kSlotCount>& ids) {
    if (!IsReadable(file))
        return false;
    // The write is evaluated before ok, so a failed slot does not stop the remaining slots from
    // being written; one failure makes the whole result false.
    bool ok = true;
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        ok = WriteProfileInt(file, SlotSection(slot), "Card ID", ids[slot - 1]) && ok;
    }
    return ok;
}

std::array<int, kSlotCount> ManualConfiguration(const std::array<bool, kSlotCount>& outputs,
                                                const std::array<bool, kSlotCount>& inputs) {
    // Zero-initialised, so a slot ticked neither way keeps 0, the empty-slot ID.
    std::array<int, kSlotCount> ids{};
    int nextInput = kFirstInputCardId;
    for (int i = 0; i < kSlotCount; ++i) {
        if (outputs[i]) {
            ids[i] = i + 1;
        } else if (inputs[i]) {
            // Input IDs count only ticked input slots: input ticks at slots 2 and 5 give ids[1] =
            // 129 and ids[4] = 130.
            ids[i] = nextInput++;
        }
    }
    return ids;
}

std::vector<DetectedRow> DetectedRows(const std::array<int, kSlotCount>& ids) {
    std::vector<DetectedRow> rows;
    for (int i = 0; i < kSlotCount; ++i) {
        if (ids[i] == 0)
            continue;
        const bool input = IsInputCardId(ids[i]);
        // Input IDs are shown minus 128, so ID 130 in slot 3 becomes the row {2, 3, true}; output
        // IDs are shown unchanged.
        rows.push_back({input ? ids[i] - 128 : ids[i], i + 1, input});
    }
    return rows;
}

}  // namespace kov
