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
// Network ports: kind, host and TCP port of a new one, Add, and Remove for the selected one.
inline constexpr int kNetworkLabel = 1262;
inline constexpr int kNetworkKind = 1257;
inline constexpr int kHostLabel = 1263;
inline constexpr int kHost = 1258;
inline constexpr int kTcpPortLabel = 1264;
inline constexpr int kTcpPort = 1259;
inline constexpr int kAddNetworkPort = 1260;
inline constexpr int kRemoveNetworkPort = 1261;
}  // namespace kov::ui::ids::comm_settings
