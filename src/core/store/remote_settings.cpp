/*
 * Reads the network listener settings and the access token from files in the program directory. It
 * also supplies the token comparison and the delay after failed attempts. ReadRemoteSettings fills
 * each listener from its profile section on top of the RemoteSettings defaults and collects every
 * complaint in one error string. ReadOrMakeToken creates an owner-only token file on first use and
 * otherwise defers to ReadToken, which refuses a file that other users can read.
 */
#include "core/store/remote_settings.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <system_error>

#include "core/store/profile.h"

namespace kov {
namespace {

constexpr std::size_t kBuffer = 256;
constexpr std::size_t kTokenDigits = 32;

// Starts from the listener passed in, so a missing Address or Port keeps that value, used as the
// read default.
RemoteListener ReadListener(const std::filesystem::path& file, std::string_view section,
                            RemoteListener listener, std::string& error) {
    listener.enabled = ReadProfileInt(file, section, "Enabled", kBuffer) != 0;
    listener.address = ReadProfileString(file, section, "Address", listener.address, kBuffer);
    const std::string portText =
        ReadProfileString(file, section, "Port", std::to_string(listener.port), kBuffer);
    const int port = DecimalValue(portText);
    // A bad port turns the listener off but keeps its earlier port. For example, Enabled=1 with
    // Port=70000 appends "[Line] Port=70000 is not a port (1-65535): not listening"; a disabled
    // listener adds nothing.
    if (port < 1 || port > 65535) {
        if (listener.enabled)
            error += std::string(error.empty() ? "" : "; ") + "[" + std::string(section) +
                     "] Port=" + portText + " is not a port (1-65535): not listening";
        listener.enabled = false;
    } else {
        listener.port = port;
    }
    return listener;
}

}  // namespace

RemoteSettings ReadRemoteSettings(const std::filesystem::path& programDir, std::string& error) {
    const auto file = programDir / kRemoteSettingsFileName;
    RemoteSettings settings;
    // Cleared first because ReadListener only appends, joining its messages with "; ".
    error.clear();
    settings.line = ReadListener(file, "Line", settings.line, error);
    settings.http = ReadListener(file, "Http", settings.http, error);
    settings.tokenOnLoopback = ReadProfileInt(file, "Token", "Loopback", kBuffer) != 0;
    return settings;
}

bool EnsureRemoteSettingsFile(const std::filesystem::path& programDir) {
    const auto file = programDir / kRemoteSettingsFileName;
    std::error_code ec;
    // An existing file is never rewritten, so edits to it survive; the text below is written only
    // when the file does not exist.
    if (std::filesystem::exists(file, ec))
        return true;
    std::ofstream out(file, std::ios::binary);
    out << "; How this program serves other programs over the network. The local socket\r\n"
           "; kov-q730.sock is always served. Enabled=1 turns a listener on; an Address other\r\n"
           "; than 127.0.0.1 or ::1 needs the token of the file remote-token.\r\n"
           "[Line]\r\n"
           "Enabled=0\r\n"
           "Address=127.0.0.1\r\n"
           "Port="
        << kDefaultLinePort
        << "\r\n"
           "[Http]\r\n"
           "Enabled=0\r\n"
           "Address=127.0.0.1\r\n"
           "Port="
        << kDefaultHttpPort
        << "\r\n"
           "[Token]\r\n"
           "; 1: clients on 127.0.0.1 must give the token too\r\n"
           "Loopback=0\r\n";
    out.close();
    return static_cast<bool>(out);
}

std::optional<std::string> ReadOrMakeToken(const std::filesystem::path& file, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        // 32 digits drawn from 0 to 15 give 128 bits of token.
        std::random_device random;
        std::uniform_int_distribution<int> digit(0, 15);
        std::string token;
        for (std::size_t i = 0; i < kTokenDigits; ++i)
            token += "0123456789abcdef"[digit(random)];
        // The file is made the user's alone before the token goes into it.
        { std::ofstream create(file, std::ios::binary); }
        // replace sets exactly owner read and write, clearing any bits the empty file was created
        // with.
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::replace, ec);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << token << '\n';
        out.close();
        // ec holds the permissions result and out holds the write result; if either failed, the
        // half-made file is deleted so the next call starts over.
        if (ec || !out) {
            error = "cannot make " + file.string() + (ec ? ": " + ec.message() : "");
            fs::remove(file, ec);
            return std::nullopt;
        }
        return token;
    }
    return ReadToken(file, error);
}

std::optional<std::string> ReadToken(const std::filesystem::path& file, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (!fs::is_regular_file(status)) {
        error = "cannot read " + file.string() + ": there is no such file";
        return std::nullopt;
    }
    const fs::perms perms = status.permissions();
    // Any group or others bit, even execute alone, makes the file refused.
    if ((perms & (fs::perms::group_all | fs::perms::others_all)) != fs::perms::none) {
        error = file.string() + " can be read by other users; make it the user's alone (chmod 600)";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string token;
    std::getline(in, token);
    // Every byte up to and including space is dropped, inside the token too, so a trailing CR does
    // not change it; bytes above 0x7F stay because the lambda takes unsigned char.
    token.erase(
        std::remove_if(token.begin(), token.end(), [](unsigned char c) { return c <= ' '; }),
        token.end());
    // An empty file sets fail and eof together and passes here, then fails below as holding no
    // token.
    if (!in.good() && !in.eof()) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    if (token.empty()) {
        error = file.string() + " holds no token";
        return std::nullopt;
    }
    return token;
}

bool TokenMatches(std::string_view expected, std::string_view given) {
    // The loop always runs over the whole length of expected and never stops at the first
    // difference; a length mismatch is carried in the starting value. For example, expected "ab"
    // with given "a" compares 'b' with '\0' and returns false.
    unsigned difference = expected.size() == given.size() ? 0U : 1U;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const char other = i < given.size() ? given[i] : '\0';
        difference |= static_cast<unsigned char>(expected[i] ^ other);
    }
    return difference == 0;
}

int FailureDelayMs(int failures) {
    // Doubles from 250 ms at the second failure: 2 gives 250, 3 gives 500, and 7 or more stay at
    // 250 << 5 = 8000; counts of 1 or less give 0.
    if (failures <= 1)
        return 0;
    const int doublings = std::min(failures - 2, 5);
    return 250 << doublings;
}

}  // namespace kov
