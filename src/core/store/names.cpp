/*
 * Keeps the user-given names of cards (by card ID) and of templates (by number), checks and trims
 * each name, and reads and writes them as an ini-style text with [Cards] and [Templates] sections.
 * CleanName validates UTF-8 and strips outer white space; SetCard and SetTemplate store only names
 * it accepts. ParseNames and NamesText convert between the text and Names, and ReadNames and
 * WriteNames add the file access. WithName and TemplateNumberText combine a name with a language
 * pattern, and TemplateStoredAt with LocalMinuteText gives when a template file was last written.
 */
#include "core/store/names.h"

#include <ctime>
#include <system_error>

#include "core/store/file_io.h"
#include "core/store/language.h"

namespace kov {
namespace {

constexpr std::string_view kCardsSection = "cards";
constexpr std::string_view kTemplatesSection = "templates";
// Keys longer than three digits are ignored, so the largest key read is 999; card IDs above 255
// are then refused by SetCard.
constexpr std::size_t kMaxKeyDigits = 3;

// One code point of UTF-8 at text[at], advancing at; nothing for a malformed, overlong or
// surrogate sequence.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& at) {
    // Bytes are read as unsigned so the bit masks below compare correctly for values of 0x80 and
    // above.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    // The lead byte gives the length and the payload bits; least is the smallest code point that
    // needs that length, so overlong forms fail the range check (C0 80 decodes to 0, below 0x80).
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        least = 0x10000;
    } else {
        return std::nullopt;
    }
    // A sequence cut off by the end of the text is malformed.
    if (at + length > text.size())
        return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return std::nullopt;
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    at += length;
    return value;
}

// Characters that would break a line, a menu or the direction of the text around a name.
bool IsControl(char32_t c) {
    // C0 and C1 controls, DEL, line and paragraph separators, bidirectional embeddings, overrides
    // and isolates, and the byte order mark.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == 0xA0 ||
           c == 0x3000;
}

// Only space, tab and CR are trimmed: lines are already split at LF, and CR removes the ending of
// CRLF files.
std::string_view TrimAscii(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// ASCII-only lowering makes section headers case-insensitive, so "[CARDS]" matches "cards".
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// A key of 1 to 3 decimal digits; nothing otherwise.
std::optional<int> KeyNumber(std::string_view key) {
    if (key.empty() || key.size() > kMaxKeyDigits)
        return std::nullopt;
    int value = 0;
    for (const char c : key) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// A static empty string lets Card and Template return a reference even when no name is stored.
const std::string& NoName() {
    static const std::string kNoName;
    return kNoName;
}

}  // namespace

// Returns nothing for malformed UTF-8, a control character or a name over kMaxNameLength
// characters, and an empty string when only white space is given; inner spaces stay, so "  Cam
// 1\t" becomes "Cam 1".
std::optional<std::string> CleanName(std::string_view text) {
    // First pass: valid UTF-8, and where the name starts and ends without white space.
    std::size_t at = 0;
    std::size_t begin = std::string_view::npos;
    std::size_t end = 0;
    while (at < text.size()) {
        const std::size_t start = at;
        const auto c = NextCodePoint(text, at);
        if (!c)
            return std::nullopt;
        if (!IsSpace(*c)) {
            if (begin == std::string_view::npos)
                begin = start;
            end = at;
        }
    }
    if (begin == std::string_view::npos)
        return std::string();
    const std::string_view name = text.substr(begin, end - begin);
    std::size_t characters = 0;
    // The result of NextCodePoint is used unchecked because the first pass validated the whole
    // text and name starts and ends on code point boundaries. The length is counted in code
    // points, not bytes.
    for (at = 0; at < name.size(); ++characters) {
        if (IsControl(*NextCodePoint(name, at)))
            return std::nullopt;
    }
    if (characters > kMaxNameLength)
        return std::nullopt;
    return std::string(name);
}

bool IsNameableCardId(int cardId) {
    return cardId >= 1 && cardId <= 255;
}

const std::string& Names::Card(int cardId) const {
    const auto it = cards_.find(cardId);
    return it == cards_.end() ? NoName() : it->second;
}

const std::string& Names::Template(int n) const {
    return IsTemplateNumber(n) ? templates_[static_cast<std::size_t>(n - kFirstTemplate)]
                               : NoName();
}

bool Names::SetCard(int cardId, std::string_view name) {
    const auto clean = CleanName(name);
    if (!IsNameableCardId(cardId) || !clean)
        return false;
    // An empty name removes the card, so cards_ holds only non-empty names, which Empty relies on.
    if (clean->empty())
        cards_.erase(cardId);
    else
        cards_[cardId] = *clean;
    return true;
}

bool Names::SetTemplate(int n, std::string_view name) {
    const auto clean = CleanName(name);
    if (!IsTemplateNumber(n) || !clean)
        return false;
    // Templates live in a fixed array indexed from kFirstTemplate, so an empty name is stored as
    // the empty slot.
    templates_[static_cast<std::size_t>(n - kFirstTemplate)] = *clean;
    return true;
}

bool Names::Empty() const {
    if (!cards_.empty())
        return false;
    for (const std::string& name : templates_) {
        if (!name.empty())
            return false;
    }
    return true;
}

Names ParseNames(std::string_view text) {
    Names names;
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    std::string section;
    // The first entry of a card or template counts, as in the program's other ini files.
    std::map<std::string, bool> seen;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        const std::string_view line = TrimAscii(text.substr(0, newline));
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            // A header without a closing bracket clears the section, so its entries are skipped
            // until the next valid header.
            section = line.back() == ']' ? Lower(TrimAscii(line.substr(1, line.size() - 2))) : "";
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos ||
            (section != kCardsSection && section != kTemplatesSection))
            continue;
        // Keys are read as numbers, so "7" and "007" name the same card or template.
        const auto number = KeyNumber(TrimAscii(line.substr(0, equals)));
        if (!number)
            continue;
        const std::string_view value = line.substr(equals + 1);
        const std::string id = section + '/' + std::to_string(*number);
        // seen is set from the setter's result, so a rejected first entry does not block a later
        // valid one for the same key. Example: "5=" followed by a control character fails, then
        // "5=Stage" is used.
        if (seen[id])
            continue;
        // The value is passed untrimmed; CleanName strips its outer white space.
        seen[id] = section == kCardsSection ? names.SetCard(*number, value)
                                            : names.SetTemplate(*number, value);
    }
    return names;
}

// Output that ParseNames reads back unchanged: section headers match case-insensitively, and
// templates without a name are left out.
std::string NamesText(const Names& names) {
    std::string text = "; Names of the cards (by card ID) and the templates, set in the program.\n";
    text += "[Cards]\n";
    for (const auto& [cardId, name] : names.Cards())
        text += std::to_string(cardId) + '=' + name + '\n';
    text += "[Templates]\n";
    for (int n = kFirstTemplate; n <= kLastTemplate; ++n) {
        if (!names.Template(n).empty())
            text += std::to_string(n) + '=' + names.Template(n) + '\n';
    }
    return text;
}

Names ReadNames(const std::filesystem::path& file) {
    const auto bytes = ReadWholeFile(file);
    // A missing or unreadable file gives an empty Names.
    return bytes ? ParseNames(*bytes) : Names();
}

bool WriteNames(const std::filesystem::path& file, const Names& names) {
    return WriteFileAtomically(file, NamesText(names));
}

std::string WithName(const std::string& usual, const std::string& name, const Language& language) {
    if (name.empty())
        return usual;
    const std::string pattern = language.Text("IDS_NAMES_NAMED");
    // Without the language text the fallback applies: usual "Input card 3" and name "Camera" give
    // "Input card 3: Camera".
    return FillText(pattern.empty() ? "%1: %2" : pattern, {usual, name});
}

std::string TemplateNumberText(int n, const std::string& name, const Language& language) {
    const std::string number = std::to_string(n);
    if (name.empty())
        return number;
    const std::string pattern = language.Text("IDS_NAMES_QUOTED");
    // Template 4 named Stage gives 4 "Stage" with the fallback pattern; without a name only "4".
    return FillText(pattern.empty() ? "%1 \"%2\"" : pattern, {number, name});
}

// Nothing for a number outside the template range, a missing file or a failure reading its time;
// the file clock is converted to the system clock.
std::optional<std::chrono::system_clock::time_point> TemplateStoredAt(
    const std::filesystem::path& programDir, int n) {
    if (!IsTemplateNumber(n))
        return std::nullopt;
    const std::filesystem::path file = programDir / TemplateFileName(n);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return std::nullopt;
    const auto written = std::filesystem::last_write_time(file, ec);
    if (ec)
        return std::nullopt;
    return std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        std::chrono::file_clock::to_sys(written));
}

std::string LocalMinuteText(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    // localtime_r fills a local copy instead of a shared buffer; on failure the text is empty. The
    // 32-byte buffer holds the 16 characters of "YYYY-MM-DD HH:MM".
    if (localtime_r(&seconds, &local) == nullptr)
        return {};
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

}  // namespace kov
