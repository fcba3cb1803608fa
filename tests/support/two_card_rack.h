#pragma once
// The smallest rack that has both kinds: input card 129 in slot 5 and output card 1 in
// slot 1, their records built from the shipped defaults copied into dir.

#include <filesystem>

#include "core/store/card_inventory.h"
#include "core/store/card_records.h"
#include "core/store/tables.h"
#include "support/temp_dir.h"

namespace kov::test {

inline constexpr int kRackInput = 129;
inline constexpr int kRackOutput = 1;

inline bool LoadTwoCardRack(CardRecords& records, const TempDir& dir) {
    std::filesystem::copy_file(std::filesystem::path(KOV_DATA_DIR) / kDefaultsFileName,
                               dir.Path() / kDefaultsFileName);
    CardConfiguration config;
    config.inputCards = {{5, kRackInput}};
    config.outputCards = {{1, kRackOutput}};
    return records.Load(config, dir.Path());
}

}  // namespace kov::test
