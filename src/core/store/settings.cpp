/*
 * Reads and writes the keys of normalStart.ini through the profile helpers, all on the path the
 * constructor builds. EnsureExists writes the embedded default file when the file cannot be read,
 * so later reads find it; HeartbeatSecondsOf turns the stored heartbeat text into a bounded
 * period.
 */
#include "core/store/settings.h"

#include <algorithm>

#include "core/store/embedded_defaults.h"
#include "core/store/file_io.h"
#include "core/store/profile.h"

namespace kov {
namespace {
constexpr std::size_t kShortValue = 5;  // four characters and the terminator
constexpr int kShortestHeartbeat = 2;
constexpr int kLongestHeartbeat = 3600;
}  // namespace

int HeartbeatSecondsOf(const std::string& text) {
    const int seconds = DecimalValue(text);
    // Zero or a negative value turns the heartbeat off; positive values are held to 2..3600, so 1
    // becomes 2 and 7200 becomes 3600.
    if (seconds <= 0)
        return 0;
    return std::clamp(seconds, kShortestHeartbeat, kLongestHeartbeat);
}

void Settings::EnsureExists() const {
    if (!IsReadable(path_))
        WriteDefaultFile(kDefaultSettingsId, path_);
}

LinkSettings Settings::ReadLinkSettings() const {
    return {ReadProfileInt(path_, "COM", "port", kShortValue),
            ReadProfileString(path_, "COM", "timeout", "", kShortValue)};
}

bool Settings::WriteLinkSettings(int port, const std::string& timeoutText) const {
    return WriteProfileInt(path_, "COM", "port", port) &&
           WriteProfileString(path_, "COM", "timeout", timeoutText);
}

int Settings::ReadHeartbeatSeconds() const {
    // The default "0" makes a missing key leave the heartbeat off.
    return HeartbeatSecondsOf(ReadProfileString(path_, "COM", "heartbeat", "0", kShortValue));
}

std::string Settings::ReadLanguageName(std::size_t bufferChars, const std::string& def) const {
    return ReadProfileString(path_, "Setting", "Language", def, bufferChars);
}

bool Settings::WriteLanguageName(const std::string& name) const {
    return WriteProfileString(path_, "Setting", "Language", name);
}

int Settings::ReadExitMarker() const {
    return ReadProfileInt(path_, "Restart", "normal", kShortValue);
}

bool Settings::WriteExitMarker(int value) const {
    return WriteProfileInt(path_, "Restart", "normal", value);
}

}  // namespace kov
