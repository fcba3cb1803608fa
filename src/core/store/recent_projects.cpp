/*
 * Keeps the list of recent project paths in a small text file. ParseRecentProjects turns file text
 * into a list, RecentProjectsBytes turns a list back into text, and WithRecentProject and
 * WithoutRecentProject return edited copies. Every stored entry passes through Entry, so parsing,
 * adding and removing all compare paths in the same normal form. ReadRecentProjects and
 * WriteRecentProjects only join the program directory with the file name and hand the bytes to the
 * file helpers.
 */
#include "core/store/recent_projects.h"

#include <algorithm>
#include <optional>

#include "core/store/file_io.h"

namespace kov {
namespace {

// No path the file chooser returns comes near this; a longer line is garbage.
constexpr std::size_t kMaxPathBytes = 4096;

// True when text is well-formed UTF-8 without control characters.
bool IsPlainUtf8(std::string_view text) {
    // Walks one code point at a time: the lead byte gives the count of continuation bytes and its
    // payload bits. For example, 0xE2 0x82 0xAC gives more = 2 and decodes to code 0x20AC.
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F)
            return false;
        int more = 0;
        char32_t code = byte;
        // 0xC0 and 0xC1 are left out of the two-byte range because they could only start overlong
        // forms; the other overlong and surrogate forms are caught after decoding.
        if (byte >= 0xC2 && byte <= 0xDF) {
            more = 1;
            code = byte & 0x1F;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            more = 2;
            code = byte & 0x0F;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            more = 3;
            code = byte & 0x07;
        } else if (byte >= 0x80) {
            return false;  // a continuation byte, an overlong lead or beyond U+10FFFF
        }
        // With more continuation bytes, the last one sits at i + more, which must still be inside
        // text.
        if (i + static_cast<std::size_t>(more) >= text.size() && more > 0)
            return false;  // cut short
        for (int k = 1; k <= more; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        const bool overlong = (more == 2 && code < 0x800) || (more == 3 && code < 0x10000);
        if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

// The normal form of an entry, or nothing when it cannot be one.
std::optional<std::string> Entry(std::string_view text) {
    if (text.empty() || text.size() > kMaxPathBytes || !IsPlainUtf8(text))
        return std::nullopt;
    const std::filesystem::path path(text);
    // A relative path, or one ending in a separator such as "/a/", has no filename and is refused.
    if (!path.is_absolute() || !path.has_filename())
        return std::nullopt;
    return path.lexically_normal().string();
}

}  // namespace

std::vector<std::string> ParseRecentProjects(std::string_view content) {
    std::vector<std::string> list;
    // The cap counts kept entries, so skipped or repeated lines do not use up places.
    while (!content.empty() && list.size() < kMaxRecentProjects) {
        const std::size_t end = content.find('\n');
        std::string_view line = content.substr(0, end);
        // A last line without a newline still counts; after it, content is empty and the loop
        // ends.
        content = end == std::string_view::npos ? std::string_view() : content.substr(end + 1);
        // Lines ending in CR LF read the same as lines ending in LF.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        const auto entry = Entry(line);
        // The first occurrence wins, so a repeated path keeps its newer place.
        if (entry && std::find(list.begin(), list.end(), *entry) == list.end())
            list.push_back(*entry);
    }
    return list;
}

std::string RecentProjectsBytes(const std::vector<std::string>& list) {
    // The header line starts with "#", so ParseRecentProjects skips it when the file is read back.
    std::string bytes = "# KOV-Q730 recent projects, newest first\n";
    for (const std::string& path : list)
        bytes += path + "\n";
    return bytes;
}

std::vector<std::string> WithRecentProject(std::vector<std::string> list, std::string_view path) {
    const auto entry = Entry(path);
    if (!entry)
        return list;
    // Removing the same normal form first turns the add into a move to the top. For example, [B,
    // A, C] with A added gives [A, B, C].
    list = WithoutRecentProject(std::move(list), *entry);
    list.insert(list.begin(), *entry);
    // A full list of 8 plus a new path holds 9; resizing cuts the last, oldest, entry.
    if (list.size() > kMaxRecentProjects)
        list.resize(kMaxRecentProjects);
    return list;
}

std::vector<std::string> WithoutRecentProject(std::vector<std::string> list,
                                              std::string_view path) {
    // A path that cannot be normalised is compared as given, so an entry can still be removed by
    // its exact text.
    const std::string normal = Entry(path).value_or(std::string(path));
    std::erase(list, normal);
    return list;
}

std::vector<std::string> ReadRecentProjects(const std::filesystem::path& programDir) {
    const auto bytes = ReadWholeFile(programDir / kRecentProjectsFileName);
    return bytes ? ParseRecentProjects(*bytes) : std::vector<std::string>{};
}

bool WriteRecentProjects(const std::filesystem::path& programDir,
                         const std::vector<std::string>& list) {
    return WriteFileAtomically(programDir / kRecentProjectsFileName, RecentProjectsBytes(list));
}

}  // namespace kov
