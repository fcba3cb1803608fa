#pragma once

// Control IDs of the Names dialog.
namespace kov::ui::ids::names {
inline constexpr int kCardTable = 1290;
inline constexpr int kTemplateTable = 1291;
inline constexpr int kCardsFrame = 1292;
inline constexpr int kTemplatesFrame = 1293;
inline constexpr int kOk = 1294;
inline constexpr int kCancel = 1295;
inline constexpr int kHint = 1296;
}  // namespace kov::ui::ids::names
