// The names of cards and templates: which names are kept and how ("names.ini" read back,
// garbage skipped entry by entry, limits), and how a named card or template is shown in
// each language, an unnamed one exactly as before.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "core/schedule/offline_task_rows.h"
#include "core/schedule/schedule_list.h"
#include "core/store/file_io.h"
#include "core/store/language.h"
#include "core/store/names.h"
#include "support/temp_dir.h"
#include "support/time_zone.h"

namespace kov {
namespace {

namespace fs = std::filesystem;

// Builds names of an exact length. Repeat("字", n) is n characters but 3n bytes.
std::string Repeat(const std::string& piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

TEST(CleanNameTest, TrimsAndRefusesWhatCannotBeShown) {
    struct Case {
        std::string text;
        std::optional<std::string> kept;
    };
    // Spaces and tabs around a name are trimmed, but one inside it is refused. A name that is
    // empty or all spaces comes back as "", not as nullopt. The length limit applies after
    // trimming.
    const Case cases[] = {
        {"Left top", "Left top"},
        {"  Camera 1 \t", "Camera 1"},
        {"\xE3\x80\x80舞台左\xE3\x80\x80", "舞台左"},  // ideographic spaces around
        {"", ""},
        {"   ", ""},
        {"A & B; x=1 [y] #2", "A & B; x=1 [y] #2"},
        {Repeat("x", kMaxNameLength), Repeat("x", kMaxNameLength)},
        {Repeat("x", kMaxNameLength + 1), std::nullopt},
        // Characters are counted, not bytes: 40 Chinese characters are 120 bytes.
        {Repeat("字", kMaxNameLength), Repeat("字", kMaxNameLength)},
        {Repeat("字", kMaxNameLength + 1), std::nullopt},
        {" " + Repeat("x", kMaxNameLength) + " ", Repeat("x", kMaxNameLength)},
        {"Line\none", std::nullopt},
        {"Tab\tinside", std::nullopt},
        {std::string("Nul\0x", 5), std::nullopt},
        {"Del\x7F", std::nullopt},
        {"C1 \xC2\x85 next line", std::nullopt},
        {"Bidi \xE2\x80\xAE override", std::nullopt},
        {"Para \xE2\x80\xA9 sep", std::nullopt},
        {"Bad \xFF byte", std::nullopt},
        {"Cut \xE5\xAD", std::nullopt},       // a character cut short
        {"Overlong \xC0\xAF", std::nullopt},  // "/" in two bytes
        {"Surrogate \xED\xA0\x80", std::nullopt},
        {"Emoji \xF0\x9F\x8E\xA5", "Emoji \xF0\x9F\x8E\xA5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CleanName(c.text), c.kept) << '"' << c.text << '"';
}

TEST(NamesTest, SetRefusesIdsOutOfRangeAndBadNamesAndAnEmptyNameClears) {
    Names names;
    // Card ids run from 1 to 255 and template numbers from 1 to 15, judging by the ids accepted
    // and refused in these tests.
    EXPECT_TRUE(names.SetCard(129, " Camera 1 "));
    EXPECT_EQ(names.Card(129), "Camera 1");
    for (const int id : {0, -1, 256, 1000})
        EXPECT_FALSE(names.SetCard(id, "x")) << id;
    for (const int n : {0, 16, -3})
        EXPECT_FALSE(names.SetTemplate(n, "x")) << n;
    EXPECT_EQ(names.Template(0), "");
    EXPECT_EQ(names.Template(16), "");
    // A refused name leaves the card's earlier name as it was.
    EXPECT_FALSE(names.SetCard(129, "two\nlines"));
    EXPECT_EQ(names.Card(129), "Camera 1");
    EXPECT_TRUE(names.SetTemplate(15, "Event"));
    // Setting an all-space name counts as a success and clears the name, so Cards() lists only
    // named cards. Empty() stays false while template 15 still has a name.
    EXPECT_TRUE(names.SetCard(129, "  "));
    EXPECT_EQ(names.Card(129), "");
    EXPECT_TRUE(names.Cards().empty());
    EXPECT_FALSE(names.Empty());
    EXPECT_TRUE(names.SetTemplate(15, ""));
    EXPECT_TRUE(names.Empty());
}

TEST(NamesFileTest, ReadsBackWhatItWrote) {
    test::TempDir dir;
    Names names;
    names.SetCard(1, "Left top");
    // The "=", ";", brackets and a leading "#" must survive the write and read, so they are not
    // read as file syntax.
    names.SetCard(129, "Camera 1 = main; [A]");
    names.SetCard(255, "舞台左");
    names.SetTemplate(1, "Morning");
    names.SetTemplate(15, "#Event");
    const fs::path file = dir / kNamesFileName;
    ASSERT_TRUE(WriteNames(file, names));
    EXPECT_EQ(ReadNames(file), names);
    // Written again over the old file, with fewer names.
    Names fewer;
    fewer.SetTemplate(3, "Night");
    // Writing again replaces the whole file, so none of the earlier names are read back.
    ASSERT_TRUE(WriteNames(file, fewer));
    EXPECT_EQ(ReadNames(file), fewer);
}

TEST(NamesFileTest, AMissingOrUnreadableFileHasNoNames) {
    test::TempDir dir;
    EXPECT_TRUE(ReadNames(dir / kNamesFileName).Empty());
    // A directory with the file's name reads as no names, just as a missing file does.
    fs::create_directory(dir / "folder.ini");
    EXPECT_TRUE(ReadNames(dir / "folder.ini").Empty());
    // A file that cannot be written leaves nothing behind and says so.
    EXPECT_FALSE(WriteNames(dir / "missing" / kNamesFileName, Names()));
}

// Each bad line or entry is skipped on its own; the good ones around it count.
TEST(NamesFileTest, GarbageIsSkippedEntryByEntry) {
    struct Case {
        const char* what;
        std::string line;
    };
    const Case garbage[] = {
        {"no equals sign", "129 Camera"},
        {"key not a number", "abc=Camera"},
        {"signed key", "+5=Camera"},
        {"key too long", "0129=Camera"},
        {"card ID 0", "0=Camera"},
        {"card ID out of range", "256=Camera"},
        {"name too long", "7=" + Repeat("x", kMaxNameLength + 1)},
        {"control character", "8=Bell\x07"},
        {"not UTF-8", "9=\xFF\xFE"},
        {"binary", std::string("\0\0\0=\0", 5)},
        {"broken section", "[Cards"},
        {"empty key", "=Camera"},
    };
    for (const Case& c : garbage) {
        // The good lines around the bad one carry a byte-order mark and mixed CR LF and LF line
        // ends, so the parser must accept all of these.
        const std::string text = "\xEF\xBB\xBF[Cards]\r\n1=Left top\r\n" + c.line +
                                 "\r\n2=Right top\r\n[Templates]\n3=Morning\n";
        const Names names = ParseNames(text);
        EXPECT_EQ(names.Card(1), "Left top") << c.what;
        // After a broken section header, card 2 is not taken as a card. Only [Templates] starts a
        // good section again, so template 3 still counts.
        EXPECT_EQ(names.Card(2), c.what == std::string("broken section") ? "" : "Right top")
            << c.what;
        EXPECT_EQ(names.Template(3), "Morning") << c.what;
        EXPECT_EQ(names.Cards().size(), c.what == std::string("broken section") ? 1u : 2u)
            << c.what;
    }
}

TEST(NamesFileTest, SectionsCountAndTheFirstGoodEntryOfAKeyWins) {
    // Section names match regardless of case. Lines before any section and lines in [Other] are
    // ignored, and key and value are trimmed. For 6 the empty entry comes first and wins over
    // "Six". The line "2=Bad\x01" is refused, so "2=Two" is the first good entry. 16 is out of
    // range.
    const Names names = ParseNames(
        "; comment\n"
        "5=before any section\n"
        "[CARDS]\n"
        " 5 = Five \n"
        "5=Again\n"
        "6=\n"
        "6=Six\n"
        "[Other]\n"
        "7=Seven\n"
        "[templates]\n"
        "16=Sixteen\n"
        "2=Bad\x01\n"
        "2=Two\n");
    EXPECT_EQ(names.Card(5), "Five");
    EXPECT_EQ(names.Card(6), "");  // an empty name is a good entry: no name
    EXPECT_EQ(names.Card(7), "");
    EXPECT_EQ(names.Template(2), "Two");
    // Only card 5 has a name, because card 6's first good entry was empty.
    EXPECT_EQ(names.Cards().size(), 1u);
}

struct ShownCase {
    const char* language;
    const char* slot;            // a tree item
    const char* outputCard;      // the schedule's card
    const char* templateCell;    // the offline list's template column
    const char* templateStatus;  // the number in "Template %1 recalled"
};

// How a named card and template read in each language, and that nothing changes without
// names.
TEST(NamesShownTest, NamedThingsKeepTheirNumberInEachLanguage) {
    const ShownCase cases[] = {
        {"english", "Slot #3: Left top", "Output card 3: Left top", "4: Morning",
         "4 \xE2\x80\x9CMorning\xE2\x80\x9D"},
        {"chinese", "槽位3：Left top", "输出卡3：Left top", "4：Morning",
         "4\xE2\x80\x9CMorning\xE2\x80\x9D"},
    };
    test::TempDir dir;
    Names names;
    names.SetCard(3, "Left top");
    names.SetTemplate(4, "Morning");
    const Names none;
    for (const ShownCase& c : cases) {
        // Each language is loaded into the same empty directory. The first Load writes the shipped
        // files there, and the second finds them already in place.
        Language language(dir.Path());
        ASSERT_EQ(language.Load(c.language), c.language);
        language.LoadNamedTexts();
        const std::string slot = language.Named("IDS_TREE_SLOT") + "3";
        EXPECT_EQ(WithName(slot, names.Card(3), language), c.slot);
        // With no name, WithName gives back its text unchanged.
        EXPECT_EQ(WithName(slot, none.Card(3), language), slot);
        EXPECT_EQ(ScheduleCardText(3, language, &names), c.outputCard);
        EXPECT_EQ(ScheduleCardText(3, language, &none), ScheduleCardText(3, language));
        // Card 129 has no name here, so its text must match the text given without any names.
        EXPECT_EQ(ScheduleCardText(129, language, &names), ScheduleCardText(129, language));
        OfflineTask task;
        task.templateNumber = 4;
        // Index 4 of the row is the template column.
        EXPECT_EQ(OfflineTaskRow(task, 1, language, &names)[4], c.templateCell);
        EXPECT_EQ(OfflineTaskRow(task, 1, language, &none), OfflineTaskRow(task, 1, language));
        EXPECT_EQ(TemplateNumberText(4, names.Template(4), language), c.templateStatus);
        EXPECT_EQ(TemplateNumberText(5, names.Template(5), language), "5");
    }
}

TEST(TemplateStoredTest, OnlyATemplateWithACopyHasAStoredTime) {
    test::TempDir dir;
    EXPECT_FALSE(TemplateStoredAt(dir.Path(), 3));
    dir.Write("Mode3.ini", "[x]\n");
    const auto when = std::chrono::system_clock::now() - std::chrono::hours(30);
    fs::last_write_time(dir / "Mode3.ini", std::chrono::file_clock::from_sys(when));
    // Only a regular Mode<n>.ini gives a time. A missing file and a directory give none, and so
    // does template 16, even when its file exists.
    const auto stored = TemplateStoredAt(dir.Path(), 3);
    ASSERT_TRUE(stored);
    // The time is compared to within a second, because file times may be stored more coarsely than
    // the system clock.
    EXPECT_LT(std::chrono::abs(*stored - when), std::chrono::seconds(1));
    fs::create_directory(dir / "Mode4.ini");
    EXPECT_FALSE(TemplateStoredAt(dir.Path(), 4));
    EXPECT_FALSE(TemplateStoredAt(dir.Path(), 16));
    dir.Write("Mode16.ini", "");
    EXPECT_FALSE(TemplateStoredAt(dir.Path(), 16));
}

TEST(TemplateStoredTest, LocalMinuteTextIsTheLocalDateAndMinute) {
    // 2026-12-13 09:14:59 UTC: the seconds are cut, not rounded.
    const auto moment = std::chrono::system_clock::from_time_t(1797153299);
    struct Case {
        const char* zone;
        const char* text;
    };
    const Case cases[] = {
        {"UTC0", "2026-12-13 09:14"},  {"CST-8", "2026-12-13 17:14"},
        {"EST5", "2026-12-13 04:14"},  {"NZST-12", "2026-12-13 21:14"},
        {"HST10", "2026-12-12 23:14"},
    };
    for (const Case& c : cases) {
        // The zone is set for the scope of the object. In these TZ strings the sign is the offset
        // from local time to UTC, so "CST-8" is eight hours ahead: 09:14 becomes 17:14, and HST10
        // falls to 23:14 on the previous day.
        const test::TimeZone zone(c.zone);
        EXPECT_EQ(LocalMinuteText(moment), c.text) << c.zone;
    }
}

}  // namespace
}  // namespace kov
