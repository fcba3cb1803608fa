#pragma once
// Where a network port leads: the one line of a ports/COM<n> file, "tcp://HOST:PORT" (raw
// TCP, as a device server in TCP mode or ser2net gives it) or "rfc2217://HOST:PORT"
// (telnet with COM-port control).

#include <optional>
#include <string>
#include <string_view>

namespace kov {

enum class NetworkKind { kRaw, kRfc2217 };

struct NetworkAddress {
    NetworkKind kind = NetworkKind::kRaw;
    std::string host;  // a host name, an IPv4 address or an IPv6 address without brackets
    int port = 0;      // 1..65535

    // "tcp://rack1.example:4001", IPv6 hosts in brackets.
    std::string Url() const;
    // "rack1.example:4001" or "[::1]:4001", the address a message names.
    std::string HostPort() const;
};

// Reads "tcp://HOST:PORT" or "rfc2217://HOST:PORT" (scheme in any letter case, blanks
// around the line ignored). HOST is a host name (letters, digits, '-', '.'), an IPv4
// address or an IPv6 address in brackets; PORT is 1..65535 in decimal. Anything else,
// including a path or user part after the address, is refused.
std::optional<NetworkAddress> ParseNetworkAddress(std::string_view line);

// The address in a ports/ entry file: its first line, when the file is small and holds
// nothing else but blank lines. Nothing when the file cannot be read or says anything else.
std::optional<NetworkAddress> ReadNetworkPortFile(const std::string& path);

}  // namespace kov
