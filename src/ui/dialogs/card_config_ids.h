#pragma once

#include <array>

// Control IDs of the card configuration dialog.
namespace kov::ui::ids::card_config {
inline constexpr int kCardList = 1016;
inline constexpr int kAutoConfigure = 1236;
inline constexpr int kManualConfigure = 1237;
inline constexpr int kOk = 1239;
// The check boxes of slots 1-14, one row per card kind.
inline constexpr std::array<int, 14> kOutputSlotBoxes = {
    1240, 1241, 1242, 1243, 1244, 1245, 1246, 1247, 1248, 1056, 1057, 1058, 1059, 1060,
};
inline constexpr std::array<int, 14> kInputSlotBoxes = {
    1044, 1061, 1062, 1063, 1064, 1065, 1066, 1249, 1250, 1251, 1252, 1253, 1254, 1255,
};
}  // namespace kov::ui::ids::card_config
