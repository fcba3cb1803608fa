#pragma once

// Control IDs of the communication settings dialog.
namespace kov::ui::ids::comm_settings {
inline constexpr int kPortLabel = 1183;
inline constexpr int kPortList = 1004;
inline constexpr int kBaudRateLabel = 1184;
inline constexpr int kBaudRate = 1019;
inline constexpr int kTimeoutLabel = 1185;
inline constexpr int kTimeout = 1023;
inline constexpr int kOk = 1186;
inline constexpr int kCancel = 1187;
}  // namespace kov::ui::ids::comm_settings
