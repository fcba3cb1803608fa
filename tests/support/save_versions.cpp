/*
 * Builds full-rack records and then stamps a version number into one field of every input card and
 * one field of every output card, so two saves differ in every card.
 */
#include "support/save_versions.h"

#include "core/store/card_inventory.h"
#include "support/full_rack.h"

namespace kov::test {

void LoadFullRackRecords(CardRecords& records) {
    CardConfiguration config;
    for (int slot = 1; slot <= 14; ++slot) {
        const int id = FullRackCardId(slot);
        (IsInputCardId(id) ? config.inputCards : config.outputCards).push_back({slot, id});
    }
    // No defaults file: the built-in defaults, the same in every process.
    records.Load(config, std::filesystem::path("/nonexistent"), "none.ini");
}

void ApplySaveVersion(CardRecords& records, int version) {
    // Only the input and output tables are touched and the third table is left alone. Version 0
    // stores 10 and 1000, and version 1 stores 11 and 1001.
    records.WithTables([version](auto& inputs, auto& outputs, auto&) {
        for (auto& record : inputs.Records())
            record.inputFrameLight = 10 + version;
        for (auto& record : outputs.Records())
            record.spliceHWidth = 1000 + version;
    });
}

}  // namespace kov::test
