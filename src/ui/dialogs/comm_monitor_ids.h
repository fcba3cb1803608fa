/*
 * IDs 1270–1279, one per monitor widget, which CCommMonitorDlg attaches with WithId. The labels
 * and buttons are created without text and get their captions when the dialog is relabeled.
 */
#pragma once

// Control IDs of the communication monitor.
namespace kov::ui::ids::comm_monitor {
inline constexpr int kCardLabel = 1270;
inline constexpr int kCardFilter = 1271;
inline constexpr int kCommandLabel = 1272;
inline constexpr int kCommandFilter = 1273;
inline constexpr int kPause = 1274;
inline constexpr int kClear = 1275;
inline constexpr int kCopy = 1276;
inline constexpr int kSave = 1277;
inline constexpr int kList = 1278;
inline constexpr int kCount = 1279;
}  // namespace kov::ui::ids::comm_monitor
