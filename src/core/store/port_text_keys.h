#pragma once
// The language keys of the port's texts (section [String] of "Language/*.ini"; the language
// files test checks both files hold them).

#include <array>
#include <string_view>

namespace kov {

// Port errors and disconnection: why the serial-port toggle could not open the port, and
// what the status bar says when the device goes away and comes back.
//  IDS_PORT_MISSING / IDS_PORT_DENIED / IDS_PORT_BUSY - the open failed (the system's
//    reason follows the text);
//  IDS_PORT_NETWORK - a network port could not be connected (host, port and the system's
//    reason follow the text);
//  IDS_DEVICE_GONE - the device went away, the program waits for it;
//  IDS_DEVICE_BACK - the port is open again; changes made meanwhile did not reach the
//    device: synchronise now?
//  IDS_DEVICE_BACK_UNSYNCED - the same, after the operator declined to synchronise;
//  IDS_DEVICE_SILENT - the heartbeat's clock query got no answer: the port is open but the
//    device behind it is silent (powered off);
//  IDS_DEVICE_ANSWERS - the silent device answers the heartbeat again;
//  IDS_HEARTBEAT_TIP - the port line's tooltip: the last heartbeat's answer time (%1 ms)
//    and when it came (%2).
// Network ports in the communication settings:
//  IDS_NETPORT_RAW / IDS_NETPORT_RFC2217 - the kinds of the kind list;
//  IDS_NETPORT_BAD - the host or TCP port is not valid;
//  IDS_NETPORT_FULL - COM1 to COM99 are all taken;
//  IDS_NETPORT_WRITE_FAILED (file) - the port's file could not be written;
//  IDS_NETPORT_REMOVE_FAILED (file) - the port's file could not be removed.
inline constexpr std::array<std::string_view, 6> kNetworkPortTextKeys = {
    "IDS_NETPORT_RAW",  "IDS_NETPORT_RFC2217",      "IDS_NETPORT_BAD",
    "IDS_NETPORT_FULL", "IDS_NETPORT_WRITE_FAILED", "IDS_NETPORT_REMOVE_FAILED",
};

inline constexpr std::array<std::string_view, 10> kPortTextKeys = {
    "IDS_PORT_MISSING",         "IDS_PORT_DENIED",   "IDS_PORT_BUSY",
    "IDS_PORT_NETWORK",         "IDS_DEVICE_GONE",   "IDS_DEVICE_BACK",
    "IDS_DEVICE_BACK_UNSYNCED", "IDS_DEVICE_SILENT", "IDS_DEVICE_ANSWERS",
    "IDS_HEARTBEAT_TIP",
};

}  // namespace kov
