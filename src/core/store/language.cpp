/*
 * Loads interface texts from language files. Load picks the file whose [Setting] Language entry
 * equals the wanted name, writing back the built-in Chinese and English files when none matches,
 * and saves the choice in the settings. Text reads the [String] section of that file on every
 * call. LoadNamedTexts caches the keys of kNamedTextKeys followed by kExtraTextKeys in named_, and
 * Named depends on that order to locate each key. Texts read before Load come from an empty path.
 */
#include "core/store/language.h"

#include <algorithm>
#include <cctype>
#include <system_error>
#include <vector>

#include "core/store/embedded_defaults.h"
#include "core/store/file_io.h"
#include "core/store/profile.h"

namespace kov {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kTextBuffer = 1000;
constexpr const char* kFallbackName = "english";

std::string ReadString(const fs::path& file, std::string_view key) {
    return ReadProfileString(file, "String", key, "", kTextBuffer);
}

// Files copied from other systems often carry an upper-case ".INI".
bool HasIniExtension(const fs::path& file) {
    // Case is ignored, so ".INI" and ".Ini" pass, while ".in" or ".ini2" fail the length check.
    const std::string extension = file.extension().string();
    return extension.size() == 4 && extension[0] == '.' &&
           std::tolower(static_cast<unsigned char>(extension[1])) == 'i' &&
           std::tolower(static_cast<unsigned char>(extension[2])) == 'n' &&
           std::tolower(static_cast<unsigned char>(extension[3])) == 'i';
}

}  // namespace

std::string TextWithFile(const std::string& text, const std::filesystem::path& file) {
    return text + "\n" + file.string();
}

std::string FillText(std::string_view pattern, const std::vector<std::string>& args) {
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        // For a next below '1' the subtraction wraps to a huge n, but the check on next's range
        // comes first. With args {"a","b"}, "%2" gives "b" and "%3" is copied literally.
        const std::size_t n = static_cast<std::size_t>(next - '1');
        if (pattern[i] == '%' && next >= '1' && next <= '9' && n < args.size()) {
            text += args[n];
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

std::string ExpandLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only the two-character sequence backslash-n becomes a newline; a trailing lone backslash
        // is copied as is.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Uses programDir as both the data and the shipped folder.
Language::Language(const fs::path& programDir) : Language(ProgramFolders{programDir, programDir}) {}

Language::Language(ProgramFolders folders)
    : folders_(std::move(folders)), settings_(folders_.data) {}

fs::path Language::FindFile(const std::string& wanted) const {
    // The data folder is searched first, so a file there beats a shipped file with the same
    // language name; the shipped folder is added only for a per-user layout.
    std::vector<fs::path> folders{folders_.data / "Language"};
    if (folders_.PerUser())
        folders.push_back(folders_.shipped / "Language");
    for (const fs::path& folder : folders) {
        std::error_code ec;
        // A folder that cannot be opened yields no entries instead of throwing.
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            if (!HasIniExtension(entry.path()) || entry.is_directory(ec))
                continue;
            const std::string name =
                ReadProfileString(entry.path(), "Setting", "Language", "", kTextBuffer);
            // The first match in directory order wins, and that order is unspecified, so two files
            // with the same name may be picked either way.
            if (!name.empty() && name == wanted)
                return entry.path();
        }
    }
    return {};
}

bool Language::HasFile(const std::string& name) const {
    return IsReadable(folders_.data / "Language" / name) ||
           IsReadable(folders_.shipped / "Language" / name);
}

std::string Language::Load(std::string wanted) {
    if (wanted.empty())
        wanted = settings_.ReadLanguageName(kTextBuffer, "English");
    current_ = FindFile(wanted);
    if (current_.empty()) {
        // Put back the shipped files that are missing (never over an operator's own copy)
        // and look again; a name nobody provides gets English.
        const fs::path folder = folders_.data / "Language";
        std::error_code ec;
        fs::create_directory(folder, ec);
        // HasFile checks both folders, so a built-in file is written only when neither folder has
        // one.
        if (!HasFile("Chinese.ini"))
            WriteDefaultFile(kDefaultChineseId, folder / "Chinese.ini");
        if (!HasFile("English.ini"))
            WriteDefaultFile(kDefaultEnglishId, folder / "English.ini");
        current_ = FindFile(wanted);
        if (current_.empty()) {
            // The fallback name is compared exactly, in lower case. If no file carries it, the
            // data folder's English.ini path is used anyway, so current_ is never empty after
            // Load.
            wanted = kFallbackName;
            current_ = FindFile(wanted);
            if (current_.empty())
                current_ = folder / "English.ini";
        }
    }
    // The saved name is the one finally used, so an unmatched name is replaced by the fallback in
    // the settings.
    name_ = wanted;
    settings_.WriteLanguageName(name_);
    return name_;
}

std::string Language::RawText(std::string_view key) const {
    return ReadString(current_, key);
}

std::string Language::Text(std::string_view key) const {
    return ExpandLineBreaks(RawText(key));
}

// Dialog 102, for example, reads the key "IDD102_Title"; like ControlCaption, the raw text is
// returned without line-break expansion.
std::string Language::DialogTitle(int dialogId) const {
    return RawText("IDD" + std::to_string(dialogId) + "_Title");
}

std::string Language::ControlCaption(int controlId) const {
    return RawText("IDS_" + std::to_string(controlId));
}

void Language::LoadNamedTexts() {
    std::size_t i = 0;
    // Texts are stored first-list then second-list; Named finds a key's slot by the same offsets.
    for (const std::string_view key : kNamedTextKeys)
        named_[i++] = Text(key);
    for (const std::string_view key : kExtraTextKeys)
        named_[i++] = Text(key);
}

const std::string& Language::Named(std::string_view key) const {
    static const std::string kEmpty;
    // Searches one key list and maps the match to its slot in named_, shifted by the first list's
    // length when searching the second list.
    auto at = [&](auto& keys, std::size_t offset) -> const std::string* {
        const auto it = std::find(keys.begin(), keys.end(), key);
        return it == keys.end() ? nullptr
                                : &named_[offset + static_cast<std::size_t>(it - keys.begin())];
    };
    if (const std::string* text = at(kNamedTextKeys, 0))
        return *text;
    if (const std::string* text = at(kExtraTextKeys, kNamedTextKeys.size()))
        return *text;
    // A key in neither list gets one shared empty string rather than a file read.
    return kEmpty;
}

}  // namespace kov
