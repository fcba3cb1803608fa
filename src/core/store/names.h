#pragma once
// The names an operator gives the cards ("Left top", "Camera 1") and the fifteen templates
// ("Morning", "Event"), kept in "names.ini" of the program directory. No other file depends
// on them: a card or template without a name is shown exactly as it always was.
//
// The file, UTF-8:
//   [Cards]
//   129=Camera 1        card ID = name
//   [Templates]
//   3=Morning           template number = name
// An entry that cannot be used (an unknown key, a bad name, a line that is no entry) is
// skipped on its own; the rest of the file still counts.

#include <array>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/store/template_files.h"

namespace kov {

class Language;

inline constexpr const char* kNamesFileName = "names.ini";
// Characters (not bytes) a name may hold: enough for "Camera 1 (stage left)", short enough
// to fit a tree item and a menu.
inline constexpr std::size_t kMaxNameLength = 40;

// A name as it is kept: white space trimmed at both ends. Nothing when the text is not
// UTF-8, holds a control character (line breaks, tabs, direction overrides) or is longer
// than kMaxNameLength characters. An empty result means "no name".
std::optional<std::string> CleanName(std::string_view text);

// True for the card IDs a name can be given to: 1 to 255.
bool IsNameableCardId(int cardId);

class Names {
public:
    // The card's or the template's name; empty when it has none.
    const std::string& Card(int cardId) const;
    const std::string& Template(int n) const;

    // Sets the name after CleanName; an empty name removes it. False, with nothing changed,
    // for an ID or number out of range or a name CleanName refuses.
    bool SetCard(int cardId, std::string_view name);
    bool SetTemplate(int n, std::string_view name);

    // Every named card, by card ID.
    const std::map<int, std::string>& Cards() const { return cards_; }
    bool Empty() const;

    friend bool operator==(const Names&, const Names&) = default;

private:
    std::map<int, std::string> cards_;
    std::array<std::string, kLastTemplate> templates_{};
};

// The names of the file's text (see the top of this file).
Names ParseNames(std::string_view text);
// The file's text of names; parsing it gives the same names.
std::string NamesText(const Names& names);

// The names of the file; no names when it is missing or cannot be read.
Names ReadNames(const std::filesystem::path& file);
// Replaces the file in one step (it holds either the old or the new names). False on
// failure, the file unchanged.
bool WriteNames(const std::filesystem::path& file, const Names& names);

// How a named thing is shown: its usual text with the name, through the language's
// IDS_NAMES_NAMED ("Slot #3: Left top", "槽位3：Left top"); the usual text alone when there
// is no name.
std::string WithName(const std::string& usual, const std::string& name, const Language& language);

// A template number in a status text: "3", or with its name through IDS_NAMES_QUOTED
// ("3 “Morning”").
std::string TemplateNumberText(int n, const std::string& name, const Language& language);

// When template n's copy in the program directory was last written; nothing when it has
// none (the template was never stored from this program).
std::optional<std::chrono::system_clock::time_point> TemplateStoredAt(
    const std::filesystem::path& programDir, int n);

// A moment as local time "YYYY-MM-DD HH:MM".
std::string LocalMinuteText(std::chrono::system_clock::time_point time);

}  // namespace kov
