/*
 * Pins down the schedule file's text form and the checks built on it. Each entry is one
 * comma-separated line. A file is written as UTF-16LE behind a byte-order mark and is read back
 * from that form or from plain UTF-8. Parameterised cases walk the reader's line rules: line
 * endings, piece counts, path cuts and limits, and lenient numbers. Further tests cover save and
 * load round trips, failure behaviour, the extension rule and which entries EntryProblem lets the
 * runner carry out. The list tests check row texts, card and picture names per language, and part
 * of the channel switch frame.
 */
#include "core/schedule/schedule_file.h"

#include <gtest/gtest.h>

#include "core/schedule/schedule_list.h"
#include "core/store/text_codec.h"
#include "support/temp_dir.h"

namespace kov {
namespace {

// The daily channel switch of input card 1 (card ID 129) to source 8, picture 2, at
// 08:30:00, entered while the date picker showed 1 May 2024.
ScheduleEntry ExampleSwitch() {
    // Every field set here appears in kExampleLine, so changing one value means changing that line
    // too.
    ScheduleEntry e;
    e.year = 2024;
    e.month = 5;
    e.day = 1;
    e.hour = 8;
    e.minute = 30;
    e.cycle = kCycleDaily;
    e.method = kMethodChannelSwitch;
    e.source = 8;
    e.cardKey = 129;
    e.picture = 2;
    return e;
}

// Minute, second, method, source, card and picture keep the entry's defaults, which kScriptLine
// shows as 0, 0, 0, 99, 0 and 0.
ScheduleEntry ExampleScript(std::string path) {
    ScheduleEntry e;
    e.year = 2024;
    e.month = 6;
    e.day = 3;
    e.hour = 12;
    e.cycle = kCycleWeekly;
    e.monday = 1;
    e.friday = 1;
    e.scriptPath = std::move(path);
    return e;
}

// Field order, traced through ExampleSwitch: year 2024, month 5, day 1, hour 8, minute 30, second
// 0, cycle 1 (daily), seven weekday flags from Monday to Sunday, method 1 (channel switch), source
// 8, card key 129, picture 2, then the empty script path. Each piece is closed by a comma and the
// line by CR LF.
constexpr std::string_view kExampleLine = "2024,5,1,8,30,0,1,0,0,0,0,0,0,0,1,8,129,2,,\r\n";

TEST(ScheduleFileTest, WritesTheExampleLineByteForByte) {
    EXPECT_EQ(FormatScheduleLine(ExampleSwitch()), kExampleLine);
    // The file form is the same text in UTF-16LE: the FF FE mark, then each ASCII byte of the line
    // followed by a zero byte.
    std::string expected = "\xFF\xFE";
    for (char c : kExampleLine) {
        expected += c;
        expected += '\0';
    }
    EXPECT_EQ(FormatScheduleFile({ExampleSwitch()}), expected);
}

TEST(ScheduleFileTest, ReadsTheExampleLineInBothEncodings) {
    // The reader must accept the saved UTF-16LE form with its mark and also plain UTF-8 with none,
    // giving the same single entry and no skipped lines either way.
    const std::string utf16 = std::string(kUtf16Bom) + Utf8ToUtf16Le(kExampleLine);
    for (const std::string& bytes : {utf16, std::string(kExampleLine)}) {
        const ScheduleText text = ParseScheduleFile(bytes);
        ASSERT_EQ(text.entries.size(), 1u);
        EXPECT_EQ(text.entries[0], ExampleSwitch());
        EXPECT_TRUE(text.skipped.empty());
    }
}

struct ReadCase {
    const char* name;
    std::string text;          // UTF-8 file content without byte-order mark
    Schedule entries;          // expected entries
    std::vector<int> skipped;  // numbers of the skipped lines
};

class ScheduleReadTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ScheduleReadTest, FollowsTheLineRules) {
    const ScheduleText text = ParseScheduleFile(GetParam().text);
    EXPECT_EQ(text.entries, GetParam().entries);
    // Only the numbers of skipped lines are compared, not the rest of SkippedLine. Numbers count
    // from 1, so a short first line and an empty second give {1, 2}.
    std::vector<int> skipped;
    for (const SkippedLine& line : text.skipped)
        skipped.push_back(line.line);
    EXPECT_EQ(skipped, GetParam().skipped);
}

ScheduleEntry WithScript(std::string path) {
    return ExampleScript(std::move(path));
}

// What a line of zeros and non-numbers reads as. Cycle, method and source are set to 0 explicitly
// because the line holds 0 there, while the entry defaults differ (kScriptLine shows source 99).
ScheduleEntry Numbers(std::int32_t year, std::int32_t hour) {
    ScheduleEntry e;
    e.year = year;
    e.hour = hour;
    e.cycle = 0;
    e.method = 0;
    e.source = 0;
    return e;
}

// The weekly script line shared by the read cases. With its trailing comma it has nineteen pieces.
// The cases expect that lone LF, lone CR and CR LF each end a line, and that a missing last comma
// still parses while eighteen pieces are skipped. A path is cut at its first comma, and a path of
// 260 bytes is kept while one of 261 is stored empty.
const std::string kScriptLine = "2024,6,3,12,0,0,3,1,0,0,0,1,0,0,0,99,0,0,/w/a.scpx,";

INSTANTIATE_TEST_SUITE_P(
    Lines, ScheduleReadTest,
    testing::Values(
        ReadCase{"ScriptLineWithCrLf", kScriptLine + "\r\n", {WithScript("/w/a.scpx")}, {}},
        ReadCase{"LoneLfAndLoneCrEndLines",
                 kScriptLine + "\n" + kScriptLine + "\r" + kScriptLine,
                 {WithScript("/w/a.scpx"), WithScript("/w/a.scpx"), WithScript("/w/a.scpx")},
                 {}},
        ReadCase{"ShortAndEmptyLinesAreSkipped",
                 "1,2,3\r\n\r\n" + std::string(kExampleLine),
                 {ExampleSwitch()},
                 {1, 2}},
        ReadCase{"CommaInThePathCutsItAtTheComma",
                 "2024,6,3,12,0,0,3,1,0,0,0,1,0,0,0,99,0,0,/w/a,b.scpx,\r\n",
                 {WithScript("/w/a")},
                 {}},
        ReadCase{"PathOfMoreThan260BytesIsStoredEmpty",
                 "2024,6,3,12,0,0,3,1,0,0,0,1,0,0,0,99,0,0," + std::string(261, 'p') + ",\r\n",
                 {WithScript("")},
                 {}},
        ReadCase{"PathOf260BytesIsKept",
                 "2024,6,3,12,0,0,3,1,0,0,0,1,0,0,0,99,0,0," + std::string(260, 'p') + ",\r\n",
                 {WithScript(std::string(260, 'p'))},
                 {}},
        ReadCase{"NonNumbersReadAsZeroAndLeadingDigitsCount",
                 "x,,-,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,,\r\n7y,  9,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,,",
                 {Numbers(0, 0),
                  [] {
                      // The second line reads year 7 from "7y", because its leading digits count,
                      // and month 9 from "  9". In the first line, "x", the empty piece and "-"
                      // all read as 0.
                      ScheduleEntry e = Numbers(7, 0);
                      e.month = 9;
                      return e;
                  }()},
                 {}},
        ReadCase{"LastCommaMissingStillGivesNineteenPieces",
                 "2024,6,3,12,0,0,3,1,0,0,0,1,0,0,0,99,0,0,/w/a.scpx",
                 {WithScript("/w/a.scpx")},
                 {}},
        ReadCase{
            "EighteenPiecesAreSkipped", "2024,5,1,8,30,0,1,0,0,0,0,0,0,0,1,8,129,2,", {}, {1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScheduleFileTest, SavedFileLoadsBackAndStartsWithTheMark) {
    test::TempDir dir;
    // The non-ASCII script path checks that the path survives the conversion to UTF-16LE on save
    // and back on load.
    const Schedule schedule = {ExampleSwitch(), ExampleScript("/w/方案 1.scpx")};
    ASSERT_TRUE(SaveSchedule(dir / "plan.smfx", schedule));
    const std::string bytes = dir.Read("plan.smfx");
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    // The body after the two-byte mark converts back to exactly the two lines joined, so the mark
    // is the only thing the file adds.
    EXPECT_EQ(Utf16LeToUtf8(bytes.substr(2)),
              FormatScheduleLine(schedule[0]) + FormatScheduleLine(schedule[1]));
    // Loading replaces the schedule rather than appending to it: these three placeholders must be
    // gone after a load of two entries.
    Schedule loaded = {ExampleSwitch(), ExampleSwitch(), ExampleSwitch()};
    ASSERT_TRUE(LoadSchedule(dir / "plan.smfx", loaded));
    EXPECT_EQ(loaded, schedule);
}

TEST(ScheduleFileTest, FailuresLeaveTheScheduleAndTheFileAlone) {
    test::TempDir dir;
    Schedule schedule = {ExampleSwitch()};
    // A missing file makes the load fail and leaves the caller's schedule as it was.
    EXPECT_FALSE(LoadSchedule(dir / "missing.smfx", schedule));
    EXPECT_EQ(schedule, Schedule{ExampleSwitch()});
    // Saving into a folder that does not exist fails and does not create the folder.
    EXPECT_FALSE(SaveSchedule(dir / "no such folder" / "plan.smfx", schedule));
    EXPECT_FALSE(std::filesystem::exists(dir / "no such folder"));
}

TEST(ScheduleFileTest, SaveAppendsTheExtensionUnlessPresentInAnyCase) {
    // The .smfx check ignores case and needs the dot. plan.txt gets the extension appended, and a
    // bare name smfx becomes smfx.smfx.
    const std::pair<const char*, const char*> cases[] = {{"/w/plan", "/w/plan.smfx"},
                                                         {"/w/plan.SMFX", "/w/plan.SMFX"},
                                                         {"/w/plan.smfx", "/w/plan.smfx"},
                                                         {"/w/plan.txt", "/w/plan.txt.smfx"},
                                                         {"smfx", "smfx.smfx"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(WithScheduleExtension(in), std::filesystem::path(out)) << in;
}

struct ProblemCase {
    const char* name;
    ScheduleEntry entry;
    bool runnable;
};

// Takes the entry by value, so each case changes a fresh copy of its base entry. Captureless
// lambdas convert to the function pointer.
ScheduleEntry Changed(ScheduleEntry e, void (*change)(ScheduleEntry&)) {
    change(e);
    return e;
}

class EntryProblemTest : public testing::TestWithParam<ProblemCase> {};

TEST_P(EntryProblemTest, TellsWhetherTheRunnerCanCarryItOut) {
    // An empty optional means runnable. The cases accept source 9 on card key 3 but reject it on
    // input card 129, and they reject script paths that are empty, hold a comma or exceed 260
    // bytes, none of which the line form reads back intact.
    EXPECT_EQ(!EntryProblem(GetParam().entry).has_value(), GetParam().runnable);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, EntryProblemTest,
    testing::Values(
        ProblemCase{"ChannelSwitch", ExampleSwitch(), true},
        ProblemCase{"Script", ExampleScript("/w/a.scpx"), true},
        ProblemCase{"OutputCardSource9",
                    Changed(ExampleSwitch(), [](ScheduleEntry& e) { e.cardKey = 3, e.source = 9; }),
                    true},
        ProblemCase{"NoCard", Changed(ExampleSwitch(), [](ScheduleEntry& e) { e.cardKey = 0; }),
                    false},
        ProblemCase{"NoPicture", Changed(ExampleSwitch(), [](ScheduleEntry& e) { e.picture = 0; }),
                    false},
        ProblemCase{"NoSource", Changed(ExampleSwitch(), [](ScheduleEntry& e) { e.source = 99; }),
                    false},
        ProblemCase{"OutputOnlySourceOnInputCard",
                    Changed(ExampleSwitch(), [](ScheduleEntry& e) { e.source = 9; }), false},
        ProblemCase{"ScriptWithoutPath", ExampleScript(""), false},
        ProblemCase{"ScriptPathWithComma", ExampleScript("/w/a,b.scpx"), false},
        ProblemCase{"ScriptPathTooLong", ExampleScript(std::string(261, 'p')), false},
        ProblemCase{"CycleZero", Changed(ExampleSwitch(), [](ScheduleEntry& e) { e.cycle = 0; }),
                    false},
        ProblemCase{"Hour24", Changed(ExampleSwitch(), [](ScheduleEntry& e) { e.hour = 24; }),
                    false},
        ProblemCase{"MethodTwo", Changed(ExampleSwitch(), [](ScheduleEntry& e) { e.method = 2; }),
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScheduleListTest, RowTextsOfEachCycleAndMethod) {
    test::TempDir dir;
    Language language(dir.Path());
    language.Load("english");
    ScheduleEntry once = ExampleScript("/w/a.scpx");
    once.cycle = kCycleOnce;
    ScheduleEntry output = ExampleSwitch();
    // Card key 2 is named as output card 2, where key 129 is input card 1. Source 9 is shown as
    // Int.Sync and source 8 as VGA.
    output.cardKey = 2;
    output.source = 9;
    output.picture = 1;
    // Cycle 7 is no cycle the list names, so the cycle and day columns come out empty while the
    // time, method and target are still filled.
    output.cycle = 7;
    // Rows are numbered from 1; cards and pictures are named by the language's texts.
    const std::pair<ScheduleEntry, ScheduleRow> cases[] = {
        {ExampleSwitch(),
         {"1", "Daily", "Every day", "08:30:00", "Switch channel", "VGA,Input card 1,Picture 2"}},
        {ExampleScript("/w/a.scpx"),
         {"1", "Weekly", "Mon,Fri", "12:00:00", "Run script", "/w/a.scpx"}},
        {once, {"1", "Once", "2024-06-03", "12:00:00", "Run script", "/w/a.scpx"}},
        {output, {"1", "", "", "08:30:00", "Switch channel", "Int.Sync,Output card 2,Picture 1"}},
    };
    for (const auto& [entry, row] : cases)
        EXPECT_EQ(ScheduleRowTexts(0, entry, language), row);
    ScheduleEntry unknown = ExampleSwitch();
    unknown.source = 77;
    // Source 77 has no name, so the target column starts with an empty source before its comma.
    // Index 4 is shown as row 5.
    EXPECT_EQ(ScheduleRowTexts(4, unknown, language)[5], ",Input card 1,Picture 2");
    EXPECT_EQ(ScheduleRowTexts(4, unknown, language)[0], "5");
}

// The names an operator reads, in each language, and the internal names where a language
// file (an operator's own copy from before) lacks the texts.
TEST(ScheduleListTest, CardsAndPicturesAreNamedInTheLanguage) {
    struct Case {
        const char* language;
        const char* input131;
        const char* output2;
        const char* picture1;
    };
    const Case cases[] = {
        {"english", "Input card 3", "Output card 2", "Picture 1"},
        {"chinese", "输入卡3", "输出卡2", "画面1"},
        {"bare", "InPutCard3", "OutPutCard2", "Picture1"},
    };
    test::TempDir dir;
    // This language file has only a channel text, so card and picture names fall back to the
    // internal forms, which have no space between word and number.
    dir.Write("Language/Bare.ini", "[Setting]\r\nLanguage=bare\r\n[String]\r\nIDS_CHNL=Switch\r\n");
    for (const Case& c : cases) {
        Language language(dir.Path());
        ASSERT_EQ(language.Load(c.language), c.language);
        EXPECT_EQ(ScheduleCardText(131, language), c.input131) << c.language;
        EXPECT_EQ(ScheduleCardText(2, language), c.output2) << c.language;
        EXPECT_EQ(SchedulePictureText(1, language), c.picture1) << c.language;
        // ScheduleCardName gives the internal name whichever language is loaded.
        EXPECT_EQ(ScheduleCardName(131), "InPutCard3");
    }
}

TEST(ScheduleEntryTest, ChannelSwitchOfCard131Picture1) {
    ScheduleEntry e = ExampleSwitch();
    e.cardKey = 131;
    e.picture = 1;
    e.source = 10;
    const CommandFrame frame = ChannelSwitchFrame(e);
    const std::uint8_t expected[] = {0x83, 0x11, 0x00, 0x0A, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55};
    // Only ten bytes, starting two into the frame, are compared here, so the frame's first two
    // bytes and whatever follows the compared span are left unchecked.
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), frame.begin() + 2));
}

}  // namespace
}  // namespace kov
