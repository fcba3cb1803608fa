/*
 * Integer control IDs of the main window's widgets, kept as compile-time constants so every part
 * of the window names a control by the same number. The numbers do not follow the order of the
 * names, and no two of them are equal.
 */
#pragma once

// Control IDs of the main window.
namespace kov::ui::ids::main_window {
inline constexpr int kResolutionGroup = 1122;
inline constexpr int kResolutionList = 1004;
inline constexpr int kSaveProject = 1006;
inline constexpr int kOpenProject = 1007;
inline constexpr int kAutoAdjust = 1008;
inline constexpr int kFactoryReset = 1009;
inline constexpr int kCommSettings = 1010;
inline constexpr int kPortToggle = 1011;
inline constexpr int kFadePicture1 = 1013;
inline constexpr int kFadePicture2 = 1014;
inline constexpr int kFadeTime = 1015;
inline constexpr int kSecondsLabel = 1233;
inline constexpr int kOutputLabel = 1256;
inline constexpr int kTabArea = 1017;
inline constexpr int kCardTree = 1026;
inline constexpr int kClock = 1232;
}  // namespace kov::ui::ids::main_window
