// Checks the language files shipped in data/Language against the key lists of
// store/language_keys.h: both files provide every key with a non-empty text, they hold
// the same keys, they name their language exactly as the loader expects, and they keep
// the file layout the profile reader relies on (UTF-8 without byte-order mark, CR LF,
// values of at most 999 characters).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/language_keys.h"
#include "core/store/monitor_text_keys.h"
#include "core/store/names_text_keys.h"
#include "core/store/project_text_keys.h"
#include "core/store/remote_text_keys.h"
#include "core/store/undo_text_keys.h"
#include "support/ini_file.h"

namespace {

namespace fs = std::filesystem;

// The shipped language files, wherever the test runs (a build with a compiler cache may
// name this file by a relative path, so the path does not come from it).
fs::path LanguageDir() {
    return fs::path(KOV_DATA_DIR) / "Language";
}

// Puts a comma and a space only between items, so {"a", "b"} gives "a, b" and an empty list gives
// "". The failure messages below use it to show whole key lists on one line.
std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items)
        out += (out.empty() ? "" : ", ") + item;
    return out;
}

using kov::test::IniFile;
using kov::test::ReadIni;

// Every key the program reads from section [String].
std::vector<std::string> RequiredKeys() {
    std::vector<std::string> keys;
    // One generic lambda serves every table, whatever its element type, as long as each element
    // can be put into a std::string.
    const auto add = [&keys](const auto& table) {
        keys.insert(keys.end(), table.begin(), table.end());
    };
    add(kov::kNamedTextKeys);
    add(kov::kExtraTextKeys);
    add(kov::kPortTextKeys);
    add(kov::kNetworkPortTextKeys);
    add(kov::kStatusTextKeys);
    add(kov::kPackageTextKeys);
    add(kov::kOnlineScheduleTextKeys);
    add(kov::kFileFaultTextKeys);
    add(kov::kRemoteTextKeys);
    add(kov::kMonitorTextKeys);
    add(kov::kUndoTextKeys);
    add(kov::kNamesTextKeys);
    add(kov::kProjectTextKeys);
    add(kov::kCaptionKeys);
    // Only the key is taken here. The command ids that go with it are checked by
    // MenuKeysCarryTheirCommandIds.
    for (const kov::MenuKey& menu : kov::kMenuKeys)
        keys.emplace_back(menu.key);
    // Each dialog adds one title key and one key per control id. For dialog 130 that is
    // "IDD130_Title" plus one "IDS_<id>" for each of its 13 controls.
    for (const kov::RelabelledDialog& dialog : kov::kRelabelledDialogs) {
        keys.push_back("IDD" + std::to_string(dialog.id) + "_Title");
        for (int id : dialog.controlIds)
            keys.push_back("IDS_" + std::to_string(id));
    }
    // Sorting and then erasing what std::unique moved to the back leaves each key once, even when
    // two tables share it. HasEveryKeyWithText then reports a missing key only once.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

struct LanguageFile {
    const char* fileName;
    const char* languageName;  // value of [Setting] Language, compared exactly
};

// Every TEST_P below runs once for each entry here. Adding a language means adding its file name
// and the exact name its [Setting] section must carry.
constexpr LanguageFile kLanguageFiles[] = {
    {"English.ini", "english"},
    {"Chinese.ini", "chinese"},
};

// Lets failure messages name the file instead of dumping the parameter's bytes.
void PrintTo(const LanguageFile& file, std::ostream* out) {
    *out << file.fileName;
}

// The language name becomes the last part of each generated test name, as in
// "Shipped/LanguageFileTest.HasEveryKeyWithText/english". gtest only accepts letters, digits and
// underscores there.
std::string FileParamName(const testing::TestParamInfo<LanguageFile>& info) {
    return info.param.languageName;
}

class LanguageFileTest : public testing::TestWithParam<LanguageFile> {
protected:
    // A fatal failure in SetUp keeps the test body from running, so every test may rely on ini_
    // having been read.
    void SetUp() override {
        path_ = LanguageDir() / GetParam().fileName;
        ini_ = ReadIni(path_);
        ASSERT_TRUE(ini_.opened) << "cannot read " << path_;
    }

    fs::path path_;
    IniFile ini_;
};

TEST_P(LanguageFileTest, NamesItsLanguageExactly) {
    const std::string* name = ini_.Find("Setting", "Language");
    // Find returns null for a missing key, and the ASSERT stops the test before that pointer is
    // dereferenced on the next line.
    ASSERT_NE(name, nullptr) << path_;
    EXPECT_EQ(*name, GetParam().languageName) << path_;
}

TEST_P(LanguageFileTest, HasEveryKeyWithText) {
    // The failures are non-fatal, so the loop goes on and one run lists every missing or empty
    // key, not just the first.
    for (const std::string& key : RequiredKeys()) {
        const std::string* text = ini_.Find("String", key);
        if (text == nullptr) {
            ADD_FAILURE() << path_.filename() << ": missing key " << key;
        } else {
            EXPECT_FALSE(text->empty()) << path_.filename() << ": empty text for " << key;
        }
    }
}

TEST_P(LanguageFileTest, CardNumberLabelsContainAColon) {
    // The card pages parse the card number back from the text after the first colon.
    for (std::string_view key : {"IDS_INPUTCARD", "IDS_OUTPUT"}) {
        const std::string* text = ini_.Find("String", key);
        ASSERT_NE(text, nullptr) << key;
        const bool colon = text->find(':') != std::string::npos ||
                           text->find("\xEF\xBC\x9A") != std::string::npos;  // U+FF1A
        EXPECT_TRUE(colon) << path_.filename() << ": " << key << " = \"" << *text << '"';
    }
}

TEST_P(LanguageFileTest, KeepsTheProfileLayout) {
    const std::string& raw = ini_.raw;
    // Stops here when the file is empty, before raw.back() reads a byte that is not there.
    ASSERT_FALSE(raw.empty());
    // rfind with position 0 only finds a match that starts at byte 0, so this is a prefix test.
    EXPECT_NE(raw.rfind("\xEF\xBB\xBF", 0), 0u) << "UTF-8 files carry no byte-order mark";
    EXPECT_EQ(raw.back(), '\n') << "the last line ends with CR LF";
    // Each LF must follow a CR and each CR must be followed by an LF. For "a\nb" the first check
    // fails at byte 1. The ASSERT stops at the first bad byte, so the message points to one place.
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\n') {
            ASSERT_TRUE(i > 0 && raw[i - 1] == '\r') << "bare LF at byte " << i;
        } else if (raw[i] == '\r') {
            ASSERT_TRUE(i + 1 < raw.size() && raw[i + 1] == '\n') << "bare CR at byte " << i;
        }
    }
    // Keys that appear more than once are gathered first, so a single message names all of them.
    std::vector<std::string> duplicates;
    for (const auto& entry : ini_.duplicateKeys)
        duplicates.push_back(entry.first);
    EXPECT_TRUE(duplicates.empty()) << "keys given more than once: " << Join(duplicates);
    const auto strings = ini_.sections.find("string");
    // A file without the section fails here instead of passing the length check with nothing to
    // check.
    ASSERT_NE(strings, ini_.sections.end());
    // size() counts bytes. A Chinese text of 400 characters at three bytes each is 1200 bytes and
    // fails, even though it is well under 999 characters.
    for (const auto& [key, text] : strings->second) {
        // The program reads each text into a buffer of 1000 characters.
        EXPECT_LE(text.size(), 999u) << key;
    }
}

// Two files times four parameterised tests gives eight tests, all under the prefix "Shipped".
INSTANTIATE_TEST_SUITE_P(Shipped, LanguageFileTest, testing::ValuesIn(kLanguageFiles),
                         FileParamName);

// Gives an empty set when the section is missing. The comparison then lists every key of the other
// file as appearing in that file only.
std::set<std::string> StringKeys(const IniFile& ini) {
    std::set<std::string> keys;
    const auto strings = ini.sections.find("string");
    if (strings == ini.sections.end())
        return keys;
    for (const auto& entry : strings->second)
        keys.insert(entry.first);
    return keys;
}

// The two files are compared directly, so a key that is in both but absent from every key table
// still has to match across the files.
TEST(LanguageFiles, HoldTheSameKeys) {
    const IniFile english = ReadIni(LanguageDir() / "English.ini");
    const IniFile chinese = ReadIni(LanguageDir() / "Chinese.ini");
    ASSERT_TRUE(english.opened && chinese.opened);
    const std::set<std::string> englishKeys = StringKeys(english);
    const std::set<std::string> chineseKeys = StringKeys(chinese);

    std::vector<std::string> onlyEnglish;
    std::vector<std::string> onlyChinese;
    // set_difference needs sorted input, which std::set provides. Running it in both directions
    // reports keys missing on either side.
    std::set_difference(englishKeys.begin(), englishKeys.end(), chineseKeys.begin(),
                        chineseKeys.end(), std::back_inserter(onlyEnglish));
    std::set_difference(chineseKeys.begin(), chineseKeys.end(), englishKeys.begin(),
                        englishKeys.end(), std::back_inserter(onlyChinese));
    EXPECT_TRUE(onlyEnglish.empty()) << "only in English.ini: " << Join(onlyEnglish);
    EXPECT_TRUE(onlyChinese.empty()) << "only in Chinese.ini: " << Join(onlyChinese);
}

// The key tables themselves: sizes and the command ids of the menu.
struct MenuIdCase {
    const char* key;
    int commandId;
};

// Zero is the expected id for the IDS_FILE and IDS_EDIT headings and for IDS_SCHEDULE_ONLINE, so
// the table must also hold zero for those keys.
constexpr MenuIdCase kMenuIdCases[] = {
    {"IDS_FILE", 0},
    {"IDS_FILE_NEW", 32774},
    {"IDS_EDIT", 0},
    {"IDS_EDIT_UNDO", 32827},
    {"IDS_EDIT_REDO", 32828},
    {"IDS_OPEN_MODE7", 32784},
    {"IDS_OPEN_MODE8", 32804},
    {"IDS_OPEN_MODE15", 32811},
    {"IDS_SAVE_MODE5", 32789},
    {"IDS_SAVE_MODE6", 32812},
    {"IDS_SAVE_MODE15", 32821},
    {"IDS_CONFIG_CARD", 32824},
    {"IDS_CONFIG_NAMES", 32829},
    {"IDS_FUNCTION_RESTINTBUS", 32825},
    {"IDS_FUNCTION_MONITOR", 32826},
    {"IDS_SCHEDULE_ONLINE", 0},
    {"IDS_SCHEDULE_OFFLINE", 32797},
    {"IDS_HELP_HELP", 32803},
};

TEST(LanguageKeys, MenuKeysCarryTheirCommandIds) {
    for (const MenuIdCase& expected : kMenuIdCases) {
        const auto found =
            std::find_if(kov::kMenuKeys.begin(), kov::kMenuKeys.end(),
                         [&](const kov::MenuKey& m) { return m.key == expected.key; });
        // The ASSERT stops at the first expected key that the table lacks, before found is
        // dereferenced.
        ASSERT_NE(found, kov::kMenuKeys.end()) << expected.key;
        EXPECT_EQ(found->commandId, expected.commandId) << expected.key;
    }
}

TEST(LanguageKeys, DialogTablesHaveTheirSizes) {
    // Maps each dialog id to its number of control ids. Dialog 102 with 95 controls contributes up
    // to 96 keys to RequiredKeys, once its title is counted.
    const std::map<int, std::size_t> expected = {
        {102, 95}, {130, 13}, {164, 32}, {134, 3}, {158, 3}, {135, 3}, {157, 3},
        {155, 3},  {159, 31}, {160, 23}, {161, 6}, {171, 6}, {172, 5},
    };
    // Checking the count first catches a dialog that was added to the table but not to this map.
    ASSERT_EQ(kov::kRelabelledDialogs.size(), expected.size());
    for (const kov::RelabelledDialog& dialog : kov::kRelabelledDialogs) {
        const auto it = expected.find(dialog.id);
        ASSERT_NE(it, expected.end()) << dialog.id;
        EXPECT_EQ(dialog.controlIds.size(), it->second) << "dialog " << dialog.id;
    }
}

}  // namespace
