#pragma once
// Adding and removing network ports: the ports/COM<n> files whose one line names a
// serial device server ("tcp://HOST:PORT", "rfc2217://HOST:PORT").

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/network_address.h"
#include "core/platform/port_list.h"

namespace kov {

// True when the listed port is a network port.
bool IsNetworkPort(const PortEntry& port);

// The lowest COM number from 1 to 99 that no listed port has and no ports/ entry takes;
// 0 when all are taken. A number of a kernel port is never reused: the ports/ entry would
// hide that port.
int FreePortNumber(const std::filesystem::path& programDir, const std::vector<PortEntry>& listed);

enum class AddPortResult { kAdded, kBadAddress, kNoFreeNumber, kWriteFailed };

struct AddedPort {
    AddPortResult result = AddPortResult::kBadAddress;
    int number = 0;              // the new port's number (kAdded)
    std::filesystem::path file;  // the file written, or that could not be written
};

// Writes ports/COM<n> with the address of kind, host and port text under the lowest number
// free among the listed ports (the folder is made when missing). The address must read
// back as it was given.
AddedPort AddNetworkPort(const std::filesystem::path& programDir,
                         const std::vector<PortEntry>& listed, NetworkKind kind,
                         const std::string& host, const std::string& port);

// Removes ports/COM<number> when it is a network port's file; links to devices and
// anything else are left alone. False when there was no such file or it stayed.
bool RemoveNetworkPort(const std::filesystem::path& programDir, int number);

}  // namespace kov
