/*
 * Tests how project files are written and read, where each input and output card record is a
 * section of key=value lines. Every fixture starts from a temporary directory holding the shipped
 * defaults and loads card records for a chosen slot layout. Each test then either writes a
 * snapshot and compares the bytes, or reads a crafted file and compares the records with a
 * snapshot edited by hand. Writing is checked for exact layout, for section order and for failing
 * without harm. Reading is checked in both encodings and both line ends, on malformed or random
 * input, and on every prefix of a real file.
 */
#include "core/store/project_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <set>

#include "core/store/tables.h"
#include "core/store/text_codec.h"
#include "support/restore_records.h"
#include "support/temp_dir.h"

namespace kov {
namespace {

namespace fs = std::filesystem;

// The two encodings a project file is read in; the reading tests run once in each.
enum class Encoding { kUtf16, kUtf8 };

// Lets gtest print the encoding by name in failure messages instead of as a raw value.
void PrintTo(Encoding e, std::ostream* os) {
    *os << (e == Encoding::kUtf16 ? "UTF-16LE" : "UTF-8");
}

// ASCII text as UTF-16LE with byte-order mark, built byte by byte (not with the codec).
std::string WideFile(std::string_view ascii) {
    std::string bytes = "\xFF\xFE";
    // Each ASCII byte becomes one little-endian code unit by following it with a zero byte.
    for (const char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// Produces file bytes for a reading case: UTF-16 gets the byte-order mark and the codec's
// conversion, while UTF-8 passes through unchanged and has no mark.
std::string Encode(std::string_view text, Encoding encoding) {
    return encoding == Encoding::kUtf16 ? std::string(kUtf16Bom) + Utf8ToUtf16Le(text)
                                        : std::string(text);
}

// Appends lineEnd after every line, the last one included, so an empty list yields an empty
// string.
std::string Join(const std::vector<std::string>& lines, std::string_view lineEnd) {
    std::string text;
    for (const std::string& line : lines)
        text += line + std::string(lineEnd);
    return text;
}

// Builds a card configuration from slot/ID pairs, keeping inputs and outputs in the order given.
CardConfiguration Config(std::vector<CardSlot> inputs, std::vector<CardSlot> outputs) {
    CardConfiguration config;
    config.inputCards = std::move(inputs);
    config.outputCards = std::move(outputs);
    return config;
}

// Finds the record with the given card ID by linear search. When none matches it throws
// std::out_of_range, so the test fails with the missing ID in the message instead of touching
// another record.
template <class Record>
Record& ById(std::vector<Record>& records, int cardId) {
    for (Record& r : records) {
        if (r.cardId == cardId)
            return r;
    }
    throw std::out_of_range("no card " + std::to_string(cardId));
}

// Gives every field of every record a value of its own, derived from the key's position
// and the record's position; some fields get the extremes of their width.
template <class Record>
void Scramble(std::vector<Record>& records, std::span<const ProjectKey<Record>> keys) {
    for (std::size_t r = 0; r < records.size(); ++r) {
        for (std::size_t k = 0; k < keys.size(); ++k) {
            // The card ID key is skipped so the scrambled records still belong to the loaded
            // cards.
            if (keys[k].role == KeyRole::kCardId)
                continue;
            // The seed differs for each key and record: key 1 of record 0 gets 37, and key 1 of
            // record 2 gets 59.
            const int seed = static_cast<int>(k * 37 + r * 11);
            // Each key holds a pointer to a member, so visiting it reaches that member of this
            // record and one lambda handles every field type.
            std::visit(
                [&](auto member) {
                    auto& field = records[r].*member;
                    using Field = std::decay_t<decltype(field)>;
                    if constexpr (std::is_same_v<Field, ResolutionEntry>) {
                        // A resolution must be an entry of the table, so the seed is mapped onto
                        // codes 1 to 21; seed 37 gives 1 + 16 = 17.
                        field = *FindResolution(1 + seed % 21);
                    } else if constexpr (std::is_same_v<Field, std::int32_t>) {
                        // Int32 keys at positions 5 and 6 take the extremes of the type. Other
                        // int32 keys get seed*97-3000: seed 37 gives 589, and every seed up to 30
                        // gives a negative value.
                        field = k == 5 ? INT_MIN : k == 6 ? INT_MAX : seed * 97 - 3000;
                    } else {
                        // Narrower fields count down from their maximum; the cast wraps a seed
                        // larger than the maximum back into the field's range.
                        field = static_cast<Field>(std::numeric_limits<Field>::max() - seed);
                    }
                },
                keys[k].field);
        }
    }
}

// Scrambles a copy of both record lists, then sets the screen to the last output's H and V
// parameters. This matches what reading such a file gives (see
// WholeScreenFollowsTheLastParameters).
RecordsSnapshot Scrambled(RecordsSnapshot snapshot) {
    Scramble(snapshot.inputs, InputProjectKeys());
    Scramble(snapshot.outputs, OutputProjectKeys());
    // With no outputs, the screen stays as loaded.
    if (!snapshot.outputs.empty()) {
        snapshot.screen = {snapshot.outputs.back().outputHparam,
                           snapshot.outputs.back().outputVparam};
    }
    return snapshot;
}

// Compares the three parts separately so a failure shows which one differs.
void ExpectSameRecords(const RecordsSnapshot& read, const RecordsSnapshot& expected) {
    EXPECT_EQ(read.inputs, expected.inputs);
    EXPECT_EQ(read.outputs, expected.outputs);
    EXPECT_EQ(read.screen, expected.screen);
}

// A program directory holding the shipped defaults.
class ProjectFileTest : public testing::Test {
protected:
    // Members are built before this body runs, so the temporary directory already exists when the
    // defaults are copied into it; every Records call loads from that directory.
    ProjectFileTest() {
        fs::copy_file(fs::path(KOV_DATA_DIR) / kDefaultsFileName, dir / kDefaultsFileName);
    }

    // A failed load is reported, but the test goes on with whatever the object holds.
    std::unique_ptr<CardRecords> Records(const CardConfiguration& config) const {
        auto records = std::make_unique<CardRecords>();
        EXPECT_TRUE(records->Load(config, dir.Path()));
        return records;
    }

    // Two input cards (129 in slot 5, 130 in slot 6) and two output cards (1, 2).
    std::unique_ptr<CardRecords> RackRecords() const {
        return Records(Config({{5, 129}, {6, 130}}, {{1, 1}, {2, 2}}));
    }

    test::TempDir dir;
};

// ---- Writing ----

TEST_F(ProjectFileTest, LayoutIsByteExact) {
    // Only some fields are set. Every unset field must still appear with 0 at its fixed place in
    // the key order.
    InputCardRecord in;
    in.cardId = 129;
    in.slot = 3;
    in.inputResolution = *FindResolution(11);
    in.inputSrc = 13;
    in.inputtranspy = 65535;
    in.inputPicShow = 1;
    in.inputHLocation = -5;
    in.inputHWidth = 1920;
    in.inputVHeight = 1080;
    in.inputFrameLight = 50;
    in.inputFrameColorTemperation = 200;
    in.picWordOnoff = 255;
    in.picWordBlue = 7;
    in.baseMapinputSrc = 13;
    in.baseMapVHeight = 2147483647;
    OutputCardRecord out;
    out.cardId = 4;
    out.slot = 1;
    out.OutPutinputSrc = 9;
    out.outputReso = *FindResolution(20);
    out.outputHparam = 3840;
    out.outputVparam = 2160;
    out.spliceHWidth = 1920;
    out.outputFrameGamma = 6;
    out.isOn = 1;
    out.doublePictranspy = 3;
    // Written as -2147483647 - 1 because the literal 2147483648 does not fit in int; the file must
    // show -2147483648 in full.
    out.doubleSpliceVHeight = -2147483647 - 1;
    // Each section header carries the slot, and the card ID is the section's first key. The input
    // section comes before the output section, lines end in CR LF, and the screen has no key of
    // its own.
    const std::string expected =
        "[CardSlot3]\r\nID=129\r\ninputResolution=11\r\ninputSrc=13\r\ninputtranspy=65535\r\n"
        "inputPicShow=1\r\ninputHLocation=-5\r\ninputHWidth=1920\r\ninputVLocation=0\r\n"
        "inputVHeight=1080\r\ninputFrameLight=50\r\ninputFrameContrast=0\r\n"
        "inputFrameSaturation=0\r\ninputFrameDefinition=0\r\ninputFrameColorTemperation=200\r\n"
        "picWordOnoff=255\r\npicWordMode=0\r\npicWordAboveOn=0\r\npicWordAndOr=0\r\n"
        "picWordRed=0\r\npicWordGreen=0\r\npicWordBlue=7\r\nbaseMapinputSrc=13\r\n"
        "baseMapHLocation=0\r\nbaseMapHWidth=0\r\nbaseMapVLocation=0\r\n"
        "baseMapVHeight=2147483647\r\n"
        "[CardSlot1]\r\nID=4\r\nOutPutinputSrc=9\r\noutputReso=20\r\noutputPicshow=0\r\n"
        "outputHparam=3840\r\noutputVparam=2160\r\nspliceHLocation=0\r\nspliceHWidth=1920\r\n"
        "spliceVLocation=0\r\nspliceVHeight=0\r\noutputHLocation=0\r\noutputHWidth=0\r\n"
        "outputVLocation=0\r\noutputVHeight=0\r\noutputFrameLight=0\r\n"
        "outputFrameContrast=0\r\noutputFrameSaturation=0\r\noutputFrameDefinition=0\r\n"
        "outputFrameColorTemperation=0\r\noutputFrameGamma=6\r\nisOn=1\r\n"
        "DoublePicinputSrc=0\r\ndoublePicHLocation=0\r\ndoublePicHWidth=0\r\n"
        "doublePicVLocation=0\r\ndoublePicVHeight=0\r\ndoublePictranspy=3\r\n"
        "isSpliceDouble=0\r\ndoubleSpliceHparam=0\r\ndoubleSpliceVparam=0\r\n"
        "doubleSpliceHLocation=0\r\ndoubleSpliceHWidth=0\r\ndoubleSpliceVLocation=0\r\n"
        "doubleSpliceVHeight=-2147483648\r\n";
    const RecordsSnapshot snapshot{{in}, {out}, {3840, 2160}};
    ASSERT_TRUE(WriteProjectFile(dir / "a.scpx", snapshot));
    // The file must be UTF-16LE with a byte-order mark, matching byte for byte.
    EXPECT_EQ(dir.Read("a.scpx"), WideFile(expected));
}

TEST_F(ProjectFileTest, InputSectionsComeFirstInTableOrder) {
    const auto records = Records(Config({{2, 129}, {5, 130}}, {{1, 1}}));
    // substr(2) drops the byte-order mark before the rest is converted to UTF-8.
    const std::string text = Utf16LeToUtf8(ProjectFileBytes(records->Snapshot()).substr(2));
    std::vector<std::string> headers;
    // Collects each header from '[' up to and including the next ']'.
    for (std::size_t at = text.find('['); at != std::string::npos; at = text.find('[', at + 1)) {
        headers.push_back(text.substr(at, text.find(']', at) - at + 1));
    }
    // Inputs come first and in configuration order, even though output slot 1 is lower than both
    // input slots.
    EXPECT_EQ(headers, (std::vector<std::string>{"[CardSlot2]", "[CardSlot5]", "[CardSlot1]"}));
}

TEST_F(ProjectFileTest, KeyTablesNameEachKeyOnceAndShareOnlyTheId) {
    std::set<std::string_view> inputNames, outputNames;
    // insert reports false for a duplicate, so any repeated key name fails here.
    for (const auto& key : InputProjectKeys())
        EXPECT_TRUE(inputNames.insert(key.name).second);
    for (const auto& key : OutputProjectKeys())
        EXPECT_TRUE(outputNames.insert(key.name).second);
    // set_intersection needs sorted ranges, which iterating a std::set supplies.
    std::vector<std::string_view> shared;
    std::set_intersection(inputNames.begin(), inputNames.end(), outputNames.begin(),
                          outputNames.end(), std::back_inserter(shared));
    EXPECT_EQ(shared, std::vector<std::string_view>{"ID"});
    // The card ID key leads both tables, and the writer puts ID first in each section, as
    // LayoutIsByteExact shows.
    EXPECT_EQ(InputProjectKeys().front().role, KeyRole::kCardId);
    EXPECT_EQ(OutputProjectKeys().front().role, KeyRole::kCardId);
}

// A write that cannot complete returns false and leaves what was there.
struct WriteFailureCase {
    const char* name;
    // Builds the target path inside the test's directory, which exists only once the fixture is
    // made.
    std::function<fs::path(const test::TempDir&)> target;
    rlim_t fileSizeLimit = 0;  // when not 0, no file may grow beyond it (a full disk)
};

void PrintTo(const WriteFailureCase& c, std::ostream* os) {
    *os << c.name;
}

class ProjectWriteFailure : public ProjectFileTest,
                            public testing::WithParamInterface<WriteFailureCase> {};

// Fails every write that would make a file larger than limit bytes, like a full disk.
class FileSizeLimit {
public:
    // Saves the current limit, then ignores SIGXFSZ. Under POSIX, a write past the soft limit
    // otherwise kills the process with that signal; with the signal ignored, the write fails with
    // EFBIG. Only the soft limit is lowered, so it can be raised again afterwards.
    explicit FileSizeLimit(rlim_t limit) {
        getrlimit(RLIMIT_FSIZE, &old_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit low = old_;
        low.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &low);
    }
    // Restores the limit before the handler, so no write can run under the low limit with the old
    // handler back in place.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit old_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_P(ProjectWriteFailure, ReturnsFalseAndKeepsTheOldContent) {
    const auto records = RackRecords();
    // Two files that must survive: one is a write target, the other a plain file used where a
    // folder is expected.
    dir.Write("keep/old.scpx", "old content");
    dir.Write("plain.txt", "a file, not a folder");
    // Taken before any limit is set, so only the write itself runs under the limit.
    const RecordsSnapshot snapshot = records->Snapshot();
    {
        // The limit lives only inside this block, so the checks below read files under the normal
        // limit.
        std::optional<FileSizeLimit> limit;
        if (GetParam().fileSizeLimit != 0)
            limit.emplace(GetParam().fileSizeLimit);
        EXPECT_FALSE(WriteProjectFile(GetParam().target(dir), snapshot));
    }
    EXPECT_EQ(dir.Read("keep/old.scpx"), "old content");
    EXPECT_EQ(dir.Read("plain.txt"), "a file, not a folder");
    std::set<std::string> names;
    // Lists every entry relative to the directory. Anything besides the defaults and the prepared
    // files means the failed write left something behind.
    for (const auto& entry : fs::recursive_directory_iterator(dir.Path())) {
        names.insert(fs::relative(entry.path(), dir.Path()).string());
    }
    EXPECT_EQ(names,
              (std::set<std::string>{kDefaultsFileName, "keep", "keep/old.scpx", "plain.txt"}))
        << "no temporary file is left";
}

// ParentIsAFile puts a plain file where a folder must be. DiskFull caps files at 100 bytes, far
// below the size of this project file, and aims at a file that holds old content. TargetIsAFolder
// aims at the existing folder keep.
INSTANTIATE_TEST_SUITE_P(
    Project, ProjectWriteFailure,
    testing::Values(
        WriteFailureCase{"ParentIsAFile",
                         [](const test::TempDir& d) { return d / "plain.txt" / "a.scpx"; }},
        WriteFailureCase{"DiskFull", [](const test::TempDir& d) { return d / "keep/old.scpx"; },
                         100},
        WriteFailureCase{"TargetIsAFolder", [](const test::TempDir& d) { return d / "keep"; }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Round trips ----

struct RoundTripCase {
    const char* name;
    std::vector<CardSlot> inputs;
    std::vector<CardSlot> outputs;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << c.name;
}

class ProjectRoundTrip : public ProjectFileTest,
                         public testing::WithParamInterface<RoundTripCase> {};

TEST_P(ProjectRoundTrip, ReadingBackGivesTheSameRecordsAndScreen) {
    const CardConfiguration config = Config(GetParam().inputs, GetParam().outputs);
    const auto written = Records(config);
    // Scrambles every field, then puts the values into the loaded records, so the file is written
    // from real records.
    const RecordsSnapshot edited = Scrambled(written->Snapshot());
    test::RestoreRecords(*written, edited);
    ASSERT_TRUE(WriteProjectFile(dir / "p.scpx", written->Snapshot()));

    // Fresh records for the same cards are loaded from the defaults, so every changed value must
    // come from the file.
    const auto fresh = Records(config);
    const ProjectReadReport report = ReadProjectFile(dir / "p.scpx", *fresh);
    // A full round trip must leave the report clean.
    EXPECT_TRUE(report.Clean());
    const RecordsSnapshot read = fresh->Snapshot();
    EXPECT_EQ(read.inputs, edited.inputs);
    EXPECT_EQ(read.outputs, edited.outputs);
    // With no outputs there are no last parameters for the screen to follow, so it is not
    // compared.
    if (!edited.outputs.empty()) {
        EXPECT_EQ(read.screen, edited.screen);
    }
}

// DetectedIds uses IDs that differ from the slot numbers. FullRack fills seven slots of each kind,
// and NoCards writes and reads a file with no sections.
INSTANTIATE_TEST_SUITE_P(
    Project, ProjectRoundTrip,
    testing::Values(RoundTripCase{"TwoInputsOneOutput", {{2, 129}, {5, 130}}, {{1, 1}}},
                    RoundTripCase{
                        "FullRack",
                        {{8, 129}, {9, 130}, {10, 131}, {11, 132}, {12, 133}, {13, 134}, {14, 135}},
                        {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}}},
                    RoundTripCase{"InputsOnly", {{1, 129}}, {}},
                    RoundTripCase{"OutputsOnly", {}, {{3, 3}, {4, 4}}},
                    RoundTripCase{"DetectedIds", {{2, 255}, {4, 128}}, {{1, 127}, {3, 200 - 128}}},
                    RoundTripCase{"NoCards", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Reading ----

struct ReadCase {
    const char* name;
    std::vector<std::string> lines;
    std::function<void(RecordsSnapshot&)> change;  // what the file does to the records
    // Set when the read must stop; it holds the line number and the ID found on that line.
    std::optional<ReadStop> stop = std::nullopt;
    // Lines the read passes over, each with its number, its key or text, and a reason.
    std::vector<IgnoredLine> ignored = {};
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

InputCardRecord& In(RecordsSnapshot& s, int id) {
    return ById(s.inputs, id);
}
OutputCardRecord& Out(RecordsSnapshot& s, int id) {
    return ById(s.outputs, id);
}
// For cases whose file must leave every record as loaded.
void NoChange(RecordsSnapshot&) {}

const ReadCase kReadCases[] = {
    {"SelectedCardsTakeTheirKeys",
     {"[CardSlot6]", "ID=130", "inputSrc=13", "inputHLocation=-20", "[CardSlot2]", "ID=2",
      "OutPutinputSrc=9", "isOn=1"},
     [](RecordsSnapshot& s) {
         // Keys after ID=130 go to input 130 and keys after ID=2 go to output 2, whatever the
         // headers say.
         In(s, 130).inputSrc = 13;
         In(s, 130).inputHLocation = -20;
         Out(s, 2).OutPutinputSrc = 9;
         Out(s, 2).isOn = 1;
     }},
    {"SectionsInAnotherOrderWithWrongHeaders",
     {"[CardSlot9]", "ID=2", "spliceHLocation=1920", "[Nonsense", "ID=129", "inputSrc=0",
      "[CardSlot1]", "ID=1", "spliceVLocation=1080"},
     [](RecordsSnapshot& s) {
         // Headers, even broken ones such as [Nonsense, are passed over without a report; only the
         // ID lines choose the cards.
         Out(s, 2).spliceHLocation = 1920;
         In(s, 129).inputSrc = 0;
         Out(s, 1).spliceVLocation = 1080;
     }},
    {"FileWithoutHeaders",
     {"ID=130", "picWordRed=255", "ID=1", "outputFrameLight=70"},
     [](RecordsSnapshot& s) {
         // Without any headers, the ID lines alone still route the keys.
         In(s, 130).picWordRed = 255;
         Out(s, 1).outputFrameLight = 70;
     }},
    {"EachKindKeepsItsCurrentCard",
     {"ID=129", "ID=2", "inputSrc=8", "outputFrameGamma=3"},
     [](RecordsSnapshot& s) {
         // ID=2 sets the current output card but leaves input 129 current, so inputSrc still
         // reaches input 129.
         In(s, 129).inputSrc = 8;
         Out(s, 2).outputFrameGamma = 3;
     }},
    {"ForeignOutputSectionFirstChangesNothing",
     {"[CardSlot1]", "ID=99", "OutPutinputSrc=9", "[CardSlot5]", "ID=129", "inputSrc=0"},
     NoChange,
     ReadStop{2, 99}},
    {"ForeignInputIdStopsBeforeTheOutputs",
     {"[CardSlot5]", "ID=129", "inputSrc=0", "[CardSlot7]", "ID=131", "inputSrc=1", "[CardSlot1]",
      "ID=1", "OutPutinputSrc=9"},
     [](RecordsSnapshot& s) { In(s, 129).inputSrc = 0; },
     ReadStop{5, 131}},
    {"IdZeroStops",
     {"ID=1", "isOn=1", "ID=0", "isOn=0"},
     [](RecordsSnapshot& s) { Out(s, 1).isOn = 1; },
     ReadStop{3, 0}},
    {"NarrowFieldsKeepTheirLowBits",
     {"ID=129", "inputtranspy=70000", "picWordOnoff=300", "picWordMode=-1", "ID=1",
      "doublePictranspy=-1", "isOn=257"},
     [](RecordsSnapshot& s) {
         // Values keep the low bits of the field's width: 70000 - 65536 = 4464 and 300 - 256 = 44.
         // -1 becomes 255 in picWordMode and 65535 in doublePictranspy, and 257 in isOn leaves 1.
         In(s, 129).inputtranspy = 4464;
         In(s, 129).picWordOnoff = 44;
         In(s, 129).picWordMode = 255;
         Out(s, 1).doublePictranspy = 65535;
         Out(s, 1).isOn = 1;
     }},
    {"ResolutionCodesOutsideTheTableChangeNothing",
     {"ID=129", "inputResolution=22", "ID=130", "inputResolution=17", "ID=1", "outputReso=0",
      "ID=2", "outputReso=x"},
     [](RecordsSnapshot& s) { In(s, 130).inputResolution = *FindResolution(17); },
     std::nullopt,
     {{2, "inputResolution", IgnoredReason::kUnknownResolution},
      {6, "outputReso", IgnoredReason::kUnknownResolution},
      {8, "outputReso", IgnoredReason::kUnknownResolution}}},
    {"KeysAreComparedExactly",
     {"ID=129", "inputSrc = 1", " inputSrc=2", "inputsrc=3", "InputSrc=8", "inputSrc=0"},
     [](RecordsSnapshot& s) { In(s, 129).inputSrc = 0; },
     std::nullopt,
     {{2, "inputSrc ", IgnoredReason::kUnknownKey},
      {3, " inputSrc", IgnoredReason::kUnknownKey},
      {4, "inputsrc", IgnoredReason::kUnknownKey},
      {5, "InputSrc", IgnoredReason::kUnknownKey}}},
    {"KeysWithoutACurrentCardOfTheirKind",
     {"inputSrc=0", "ID=129", "isOn=1", "inputSrc=1"},
     [](RecordsSnapshot& s) { In(s, 129).inputSrc = 1; },
     std::nullopt,
     {{1, "inputSrc", IgnoredReason::kNoCurrentRecord},
      {3, "isOn", IgnoredReason::kNoCurrentRecord}}},
    {"WholeScreenFollowsTheLastParameters",
     {"ID=1", "outputHparam=1920", "ID=2", "outputVparam=1080"},
     [](RecordsSnapshot& s) {
         // The screen takes outputHparam and outputVparam as last read, even when they come from
         // different cards: 1920 from output 1 and 1080 from output 2.
         Out(s, 1).outputHparam = 1920;
         Out(s, 2).outputVparam = 1080;
         s.screen = {1920, 1080};
     }},
    {"ValuesAreReadAsDecimalNumbers",
     {"ID=129", "inputHWidth=abc", "inputHLocation=  -12xyz", "inputSrc=8=9",
      "inputVHeight=", "picWordGreen=+77", "baseMapHWidth=99999999999"},
     [](RecordsSnapshot& s) {
         // Values are parsed from their start. abc gives 0; leading spaces and a sign are accepted
         // and trailing text is dropped, so "  -12xyz" gives -12. Only the first '=' splits the
         // line, so 8=9 gives 8. An empty value gives 0, and 99999999999 saturates at INT_MAX.
         In(s, 129).inputHWidth = 0;
         In(s, 129).inputHLocation = -12;
         In(s, 129).inputSrc = 8;
         In(s, 129).inputVHeight = 0;
         In(s, 129).picWordGreen = 77;
         In(s, 129).baseMapHWidth = INT_MAX;
     }},
    {"BlankAndOtherLinesWithoutEquals",
     {"", "  ", "ID=129", "just text", "; comment", "inputSrc=1"},
     [](RecordsSnapshot& s) { In(s, 129).inputSrc = 1; },
     std::nullopt,
     {{4, "just text", IgnoredReason::kNoEquals}, {5, "; comment", IgnoredReason::kNoEquals}}},
};

// Every read case runs in UTF-16LE and UTF-8, each with CR LF and with LF, four runs per case.
class ProjectReading
    : public ProjectFileTest,
      public testing::WithParamInterface<std::tuple<ReadCase, Encoding, const char*>> {};

TEST_P(ProjectReading, AppliesWhatTheFileSays) {
    const auto& [c, encoding, lineEnd] = GetParam();
    const auto records = RackRecords();
    // Expected starts from the loaded records and gets only the case's changes, so any other
    // change fails the test.
    RecordsSnapshot expected = records->Snapshot();
    c.change(expected);

    dir.Write("p.scpx", Encode(Join(c.lines, lineEnd), encoding));
    const ProjectReadReport report = ReadProjectFile(dir / "p.scpx", *records);

    EXPECT_TRUE(report.opened);
    // The stop and the ignored lines must match exactly, with the same line numbers in every
    // encoding and line end.
    EXPECT_EQ(report.stopped, c.stop);
    EXPECT_EQ(report.ignored, c.ignored);
    ExpectSameRecords(records->Snapshot(), expected);
}

// "SelectedCardsTakeTheirKeys_Utf16_CrLf"
std::string ReadingName(
    const testing::TestParamInfo<std::tuple<ReadCase, Encoding, const char*>>& info) {
    // Builds the test name from the case name, the encoding and the line end; gtest needs these
    // names to be unique.
    const ReadCase& c = std::get<0>(info.param);
    const bool utf16 = std::get<1>(info.param) == Encoding::kUtf16;
    const bool lf = std::string_view(std::get<2>(info.param)) == "\n";
    return std::string(c.name) + (utf16 ? "_Utf16" : "_Utf8") + (lf ? "_Lf" : "_CrLf");
}

INSTANTIATE_TEST_SUITE_P(Project, ProjectReading,
                         testing::Combine(testing::ValuesIn(kReadCases),
                                          testing::Values(Encoding::kUtf16, Encoding::kUtf8),
                                          testing::Values("\r\n", "\n")),
                         ReadingName);

TEST_F(ProjectFileTest, FileThatCannotBeOpenedChangesNothing) {
    const auto records = RackRecords();
    const RecordsSnapshot before = records->Snapshot();
    fs::create_directory(dir / "folder.scpx");
    // A missing file and a directory both fail to open; the report must say so, and the records
    // must stay as loaded.
    for (const fs::path& path : {dir / "missing.scpx", dir / "folder.scpx"}) {
        const ProjectReadReport report = ReadProjectFile(path, *records);
        EXPECT_FALSE(report.opened) << path;
        EXPECT_FALSE(report.Clean());
    }
    EXPECT_EQ(records->Snapshot().inputs, before.inputs);
    EXPECT_EQ(records->Snapshot().outputs, before.outputs);
}

// ---- Files that are not project files ----

std::string RandomBytes(std::size_t n, unsigned seed) {
    // A fixed seed gives the same bytes on every run, so a failure can be reproduced.
    std::mt19937 engine(seed);
    std::string bytes(n, '\0');
    for (char& b : bytes)
        b = static_cast<char>(engine() & 0xFF);
    return bytes;
}

struct JunkCase {
    const char* name;
    std::string bytes;
    std::function<void(RecordsSnapshot&)> change;
};

void PrintTo(const JunkCase& c, std::ostream* os) {
    *os << c.name;
}

class ProjectJunk : public ProjectFileTest, public testing::WithParamInterface<JunkCase> {};

TEST_P(ProjectJunk, ChangesAtMostWhatAValidPrefixSays) {
    const auto records = RackRecords();
    RecordsSnapshot expected = records->Snapshot();
    GetParam().change(expected);
    // Reads bytes held in memory; even junk counts as opened, and only a valid leading part may
    // change the records.
    const ProjectReadReport report = ApplyProjectBytes(GetParam().bytes, *records);
    EXPECT_TRUE(report.opened);
    ExpectSameRecords(records->Snapshot(), expected);
}

// Far longer than the 4095-byte pieces a narrow line is split into.
const std::string kLongLine(100000, 'x');
// Holds embedded NUL bytes; building the string with sizeof minus one keeps them and drops only
// the terminator.
constexpr char kNulLines[] = "ID=129\0zz\r\ninputSrc\0=1\r\ninputHWidth=7\0\r\n";
// A value of 100000 digits must saturate at INT_MAX.
const std::string kLongNumber = "ID=129\r\ninputHWidth=" + std::string(100000, '7') + "\r\n";

// A lone mark, a mark with an odd byte, or random binary changes nothing. An odd final byte after
// whole UTF-16 lines is dropped without harm. A NUL ends its line, so "inputHWidth=7" still
// applies, and a lone ID line changes no field.
INSTANTIATE_TEST_SUITE_P(
    Project, ProjectJunk,
    testing::Values(JunkCase{"Empty", "", NoChange}, JunkCase{"OneByte", "\xFF", NoChange},
                    JunkCase{"OneLetter", "I", NoChange},
                    JunkCase{"MarkOnly", "\xFF\xFE", NoChange},
                    JunkCase{"MarkAndOddByte", "\xFF\xFE\x49", NoChange},
                    JunkCase{"RandomBinary", RandomBytes(65536, 7), NoChange},
                    JunkCase{"RandomBinaryAfterMark", "\xFF\xFE" + RandomBytes(65537, 8), NoChange},
                    JunkCase{"Utf16WithOddByteCount", WideFile("ID=129\r\ninputSrc=0\r\n") + "\x31",
                             [](RecordsSnapshot& s) { In(s, 129).inputSrc = 0; }},
                    JunkCase{"VeryLongNarrowLine", kLongLine + "\r\nID=129\r\ninputSrc=0\r\n",
                             [](RecordsSnapshot& s) { In(s, 129).inputSrc = 0; }},
                    JunkCase{"VeryLongWideLine",
                             WideFile(kLongLine + "\r\nID=129\r\ninputSrc=0\r\n"),
                             [](RecordsSnapshot& s) { In(s, 129).inputSrc = 0; }},
                    JunkCase{"VeryLongNumber", kLongNumber,
                             [](RecordsSnapshot& s) { In(s, 129).inputHWidth = INT_MAX; }},
                    JunkCase{"NulBytesEndTheLine", std::string(kNulLines, sizeof kNulLines - 1),
                             [](RecordsSnapshot& s) { In(s, 129).inputHWidth = 7; }},
                    JunkCase{"NoLineEndAtAll", "ID=1", NoChange}),
    [](const auto& info) { return std::string(info.param.name); });

// A file cut anywhere reads without harm, and the card set never changes.
TEST_F(ProjectFileTest, EveryPrefixOfAFileReadsWithoutHarm) {
    // One card of each kind keeps the file small, since it is read once for every possible length.
    const auto records = Records(Config({{5, 129}}, {{1, 1}}));
    const RecordsSnapshot original = records->Snapshot();
    const RecordsSnapshot target = Scrambled(original);
    // The same content as UTF-16LE with a mark and as UTF-8 without one.
    const std::string wide = ProjectFileBytes(target);
    const std::string narrow = Utf16LeToUtf8(wide.substr(2));
    for (const std::string* file : {&wide, &narrow}) {
        // n runs from 0 up to the full size, so the last read covers the whole file.
        for (std::size_t n = 0; n <= file->size(); ++n) {
            // Each prefix starts from the original records, so an earlier read cannot hide a wrong
            // one.
            test::RestoreRecords(*records, original);
            ApplyProjectBytes(std::string_view(*file).substr(0, n), *records);
            const RecordsSnapshot read = records->Snapshot();
            // Whatever the prefix, the cards, their IDs and their slots stay as loaded.
            ASSERT_EQ(read.inputs.size(), 1u);
            ASSERT_EQ(read.outputs.size(), 1u);
            ASSERT_EQ(read.inputs[0].cardId, 129);
            ASSERT_EQ(read.inputs[0].slot, 5);
            ASSERT_EQ(read.outputs[0].cardId, 1);
            ASSERT_EQ(read.outputs[0].slot, 1);
        }
        // After the loop, the records hold the full file's read, which must equal the target.
        EXPECT_EQ(records->Snapshot().inputs, target.inputs);
        EXPECT_EQ(records->Snapshot().outputs, target.outputs);
    }
}

// A narrow line longer than 4095 bytes is read in pieces of 4095 bytes, each as a line.
TEST_F(ProjectFileTest, LongNarrowLinesAreReadInPieces) {
    const auto records = RackRecords();
    const std::string filler(4095 - 6, ' ');
    const std::string file = "ID=129\r\n" + filler + "abcdefinputSrc=3\r\n";
    const ProjectReadReport report = ApplyProjectBytes(file, *records);
    EXPECT_EQ(records->Snapshot().inputs[0].inputSrc, 3);
    ASSERT_EQ(report.ignored.size(), 1u);
    // Only the first piece is reported: it has no '=' and is numbered 2.
    EXPECT_EQ(report.ignored[0].line, 2);
    EXPECT_EQ(report.ignored[0].reason, IgnoredReason::kNoEquals);
}

}  // namespace
}  // namespace kov
