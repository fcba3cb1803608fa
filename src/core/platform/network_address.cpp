/*
 * Parses and formats the address of a network serial port. ParseNetworkAddress trims the line and
 * reads the scheme in any letter case to pick the kind. It then splits host from port: a bracketed
 * host must look like IPv6 text, a bare one must pass the host-name check, and the port must be
 * plain decimal in 1..65535. ReadNetworkPortFile bounds the read, requires one non-blank line and
 * passes it to the parser. HostPort and Url turn an address back into text.
 */
#include "core/platform/network_address.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace kov {
namespace {

constexpr std::size_t kMaxFileBytes = 1024;
constexpr std::size_t kMaxHostLength = 253;

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // Only text is lowered, so prefix must already be lower case, as both scheme literals are.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

bool IsHostName(std::string_view host) {
    if (host.empty() || host.size() > kMaxHostLength || host.front() == '.' ||
        host.front() == '-') {
        return false;
    }
    return std::all_of(host.begin(), host.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
    });
}

bool IsIpv6Text(std::string_view host) {
    // A colon is required, so text such as a bracketed IPv4 address never passes as IPv6.
    if (host.size() < 2 || host.size() > 45 || host.find(':') == std::string_view::npos)
        return false;
    return std::all_of(host.begin(), host.end(), [](char c) {
        return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
    });
}

std::optional<int> PortNumber(std::string_view digits) {
    // At most five digits keeps value below 100000, so the sum cannot overflow int; leading zeros
    // count toward the five.
    if (digits.empty() || digits.size() > 5)
        return std::nullopt;
    int value = 0;
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535)
        return std::nullopt;
    return value;
}

}  // namespace

std::string NetworkAddress::HostPort() const {
    // Parsed host names cannot hold a colon, so a colon marks IPv6: host "::1" with port 4001
    // gives "[::1]:4001".
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::string NetworkAddress::Url() const {
    return std::string(kind == NetworkKind::kRfc2217 ? "rfc2217://" : "tcp://") + HostPort();
}

std::optional<NetworkAddress> ParseNetworkAddress(std::string_view line) {
    line = Trim(line);
    NetworkAddress address;
    if (StartsWithNoCase(line, "tcp://")) {
        address.kind = NetworkKind::kRaw;
        line.remove_prefix(6);
    } else if (StartsWithNoCase(line, "rfc2217://")) {
        address.kind = NetworkKind::kRfc2217;
        line.remove_prefix(10);
    } else {
        return std::nullopt;
    }
    std::string_view host;
    std::string_view rest;
    if (!line.empty() && line.front() == '[') {
        const std::size_t close = line.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        host = line.substr(1, close - 1);
        if (!IsIpv6Text(host))
            return std::nullopt;
        rest = line.substr(close + 1);
    } else {
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            return std::nullopt;
        host = line.substr(0, colon);
        if (!IsHostName(host))
            return std::nullopt;
        // rest keeps its colon so the check below serves both branches; "h:40:01" and "h:4001/x"
        // then fail in PortNumber.
        rest = line.substr(colon);
    }
    // Catches a bracketed host not followed at once by a colon, such as "[::1]4001" or "[::1]".
    if (rest.empty() || rest.front() != ':')
        return std::nullopt;
    const auto port = PortNumber(rest.substr(1));
    if (!port)
        return std::nullopt;
    address.host = std::string(host);
    address.port = *port;
    return address;
}

std::optional<NetworkAddress> ReadNetworkPortFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // One byte past the limit is requested, so an oversize file reads back kMaxFileBytes + 1 bytes
    // and is refused below.
    std::string text(kMaxFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxFileBytes)
        return std::nullopt;
    // Trimming first lets a trailing newline or CRLF pass; only a newline between non-blank text
    // is left to find.
    const std::string_view all = Trim(text);
    if (all.find('\n') != std::string_view::npos)
        return std::nullopt;  // a second line: not a port file we wrote or understand
    return ParseNetworkAddress(all);
}

}  // namespace kov
