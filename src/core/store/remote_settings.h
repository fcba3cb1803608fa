#pragma once
// remote.ini and remote-token: how the process that owns the link serves the network.
// Both network listeners are off until the operator turns them on; they listen on the
// loopback address unless told otherwise, and any other address needs the token that
// remote-token holds (readable by its user alone, made the first time it is needed).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kov {

inline constexpr const char* kRemoteSettingsFileName = "remote.ini";
inline constexpr const char* kRemoteTokenFileName = "remote-token";
inline constexpr int kDefaultLinePort = 4730;
inline constexpr int kDefaultHttpPort = 4731;

struct RemoteListener {
    bool enabled = false;
    std::string address = "127.0.0.1";
    int port = 0;
};

struct RemoteSettings {
    RemoteListener line{false, "127.0.0.1", kDefaultLinePort};  // [Line]: the TCP line protocol
    RemoteListener http{false, "127.0.0.1", kDefaultHttpPort};  // [Http]: HTTP with JSON
    bool tokenOnLoopback = false;  // [Token] Loopback=1: ask for the token on loopback too
};

// The settings of programDir/remote.ini; the defaults (everything off) when the file or a
// key is missing. A port outside 1-65535 turns its listener off, with the reason in error.
RemoteSettings ReadRemoteSettings(const std::filesystem::path& programDir, std::string& error);

// Writes remote.ini with the defaults and a comment per key when there is none, so the
// operator finds what can be set. False when it could not be written.
bool EnsureRemoteSettingsFile(const std::filesystem::path& programDir);

// The token of file, made (32 random hexadecimal digits, mode 0600) when the file does not
// exist. Nothing, with the reason in error, when it cannot be made or read, is empty, or
// can be read by other users.
std::optional<std::string> ReadOrMakeToken(const std::filesystem::path& file, std::string& error);

// The token of file, which must exist. Nothing, with the reason in error, when it cannot be
// read, is empty, or can be read by other users.
std::optional<std::string> ReadToken(const std::filesystem::path& file, std::string& error);

// Compares a token in time that does not depend on where they differ.
bool TokenMatches(std::string_view expected, std::string_view given);

// How long a client's next try is held back after failures wrong tokens from its address:
// nothing for the first, then doubling from 250 ms up to 8 s.
int FailureDelayMs(int failures);

}  // namespace kov
