#pragma once
// normalStart.ini: the link settings, the language name and the normal-exit marker.

#include <filesystem>
#include <string>

namespace kov {

inline constexpr const char* kSettingsFileName = "normalStart.ini";

struct LinkSettings {
    int port = 0;
    std::string timeoutText;
};

// The device heartbeat's period of the settings' text: 0 (off) for 0, nothing or text
// that is no number; otherwise at least 2 s, so the queries never crowd the line, and at
// most an hour.
int HeartbeatSecondsOf(const std::string& text);

class Settings {
public:
    explicit Settings(std::filesystem::path programDir)
        : path_(std::move(programDir) / kSettingsFileName) {}

    const std::filesystem::path& Path() const { return path_; }

    // Writes the embedded default file when the settings file cannot be read.
    void EnsureExists() const;

    LinkSettings ReadLinkSettings() const;
    bool WriteLinkSettings(int port, const std::string& timeoutText) const;

    // The device heartbeat's period in seconds ([COM] heartbeat), 0 when it is off.
    int ReadHeartbeatSeconds() const;

    std::string ReadLanguageName(std::size_t bufferChars, const std::string& def) const;
    bool WriteLanguageName(const std::string& name) const;

    int ReadExitMarker() const;
    bool WriteExitMarker(int value) const;

private:
    std::filesystem::path path_;
};

}  // namespace kov
