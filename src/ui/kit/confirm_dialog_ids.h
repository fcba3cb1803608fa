#pragma once

// Control IDs of the confirmation dialogs: each has its question text and an OK and a Cancel
// button, under IDs of its own.

namespace kov::ui::ids::auto_adjust_confirm {
inline constexpr int kText = 1203;
inline constexpr int kOk = 1204;
inline constexpr int kCancel = 1205;
}  // namespace kov::ui::ids::auto_adjust_confirm

namespace kov::ui::ids::card_reset_confirm {
inline constexpr int kText = 1200;
inline constexpr int kOk = 1201;
inline constexpr int kCancel = 1202;
}  // namespace kov::ui::ids::card_reset_confirm

namespace kov::ui::ids::factory_reset_confirm {
inline constexpr int kText = 1191;
inline constexpr int kOk = 1192;
inline constexpr int kCancel = 1193;
}  // namespace kov::ui::ids::factory_reset_confirm

namespace kov::ui::ids::internal_bus_confirm {
inline constexpr int kText = 1197;
inline constexpr int kOk = 1198;
inline constexpr int kCancel = 1199;
}  // namespace kov::ui::ids::internal_bus_confirm

namespace kov::ui::ids::exit_confirm {
inline constexpr int kText = 1194;
inline constexpr int kOk = 1195;
inline constexpr int kCancel = 1196;
}  // namespace kov::ui::ids::exit_confirm
