#include "app/network_ports.h"

#include <algorithm>
#include <system_error>

#include "core/store/file_io.h"

namespace kov {
namespace fs = std::filesystem;

namespace {

constexpr int kHighestNumber = 99;

fs::path EntryPath(const fs::path& programDir, int number) {
    return programDir / "ports" / ("COM" + std::to_string(number));
}

// Any entry of ports/ whose name reads as COM<number>, whatever its letter case or kind.
bool NumberTaken(const fs::path& programDir, int number) {
    std::error_code ec;
    // Any error ends the walk quietly, so a missing ports/ folder counts as no number taken.
    for (fs::directory_iterator it(programDir / "ports", ec), end; !ec && it != end;
         it.increment(ec)) {
        if (ParseComName(it->path().filename().string()) == number)
            return true;
    }
    return false;
}

}  // namespace

bool IsNetworkPort(const PortEntry& port) {
    return ParseNetworkAddress(port.device).has_value();
}

int FreePortNumber(const fs::path& programDir, const std::vector<PortEntry>& listed) {
    for (int n = 1; n <= kHighestNumber; ++n) {
        const bool used = std::any_of(listed.begin(), listed.end(),
                                      [n](const PortEntry& port) { return port.number == n; });
        if (!used && !NumberTaken(programDir, n))
            return n;
    }
    return 0;
}

AddedPort AddNetworkPort(const fs::path& programDir, const std::vector<PortEntry>& listed,
                         NetworkKind kind, const std::string& host, const std::string& port) {
    AddedPort added;
    // A colon in the host marks an IPv6 literal, which is bracketed so that its colons are not
    // read as the port separator.
    const bool v6 = host.find(':') != std::string::npos;
    const std::string line = std::string(kind == NetworkKind::kRfc2217 ? "rfc2217://" : "tcp://") +
                             (v6 ? "[" + host + "]" : host) + ":" + port;
    const auto address = ParseNetworkAddress(line);
    // The round trip rejects anything that does not read back exactly: a port text of "0502"
    // parses to 502 and fails the comparison, so result stays kBadAddress.
    if (!address || address->host != host || std::to_string(address->port) != port)
        return added;  // blanks, a scheme typed into the host box, a port with leading zeros
    const int number = FreePortNumber(programDir, listed);
    if (number == 0) {
        added.result = AddPortResult::kNoFreeNumber;
        return added;
    }
    added.file = EntryPath(programDir, number);
    std::error_code ec;
    // The error is ignored here; a folder that cannot be made shows up as kWriteFailed.
    fs::create_directories(added.file.parent_path(), ec);
    if (!WriteFileAtomically(added.file, address->Url() + "\n")) {
        added.result = AddPortResult::kWriteFailed;
        return added;
    }
    added.result = AddPortResult::kAdded;
    added.number = number;
    return added;
}

bool RemoveNetworkPort(const fs::path& programDir, int number) {
    std::vector<PortEntry> listed;
    EnumerateComPorts(programDir, listed);
    const auto port = std::find_if(listed.begin(), listed.end(),
                                   [number](const PortEntry& p) { return p.number == number; });
    if (port == listed.end() || !IsNetworkPort(*port))
        return false;
    // The entry may be spelled com9 or Com9: remove the file that gave the number.
    std::error_code ec;
    for (fs::directory_iterator it(programDir / "ports", ec), end; !ec && it != end;
         it.increment(ec)) {
        const fs::path path = it->path();
        // Symlinks are skipped, so a ports/ link to a device is never removed, and so is any file
        // that does not read as a network address.
        if (ParseComName(path.filename().string()) != number || fs::is_symlink(path, ec) ||
            !ReadNetworkPortFile(path.string())) {
            continue;
        }
        std::error_code removeError;
        return fs::remove(path, removeError) && !removeError;
    }
    return false;
}

}  // namespace kov
