/*
 * Checks how per-card records are built from a defaults file and a card configuration, how the
 * board configuration file is read and written, and how detection over a serial link becomes a
 * written configuration. Each CardRecords test writes or copies a defaults file into a fresh
 * temporary directory, calls Load with a configuration, then inspects the result through Snapshot,
 * Read, WithTables or the default records. Load reads the defaults from the directory it is given;
 * when the file is absent it returns false but still builds one record per card. The inventory
 * tests call ReadCardConfiguration, ManualConfiguration and WriteCardConfiguration directly. The
 * detection tests script a fake port and clock behind a CSerialComm.
 */
#include "core/store/card_records.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "app/detection.h"
#include "core/link/serial_comm.h"
#include "core/store/card_inventory.h"
#include "core/store/profile.h"
#include "core/store/tables.h"
#include "support/fake_clock.h"
#include "support/fake_port.h"
#include "support/temp_dir.h"

namespace kov {
namespace {

namespace fs = std::filesystem;

// Paths into the data directory named by KOV_DATA_DIR; tests read these files in place or copy
// them into the temporary directory, so the shipped files themselves are never changed.
const fs::path kShippedDefaults = fs::path(KOV_DATA_DIR) / kDefaultsFileName;
const fs::path kShippedBoardConfig = fs::path(KOV_DATA_DIR) / kBoardConfigFileName;

// Builds a configuration from the card lists alone; slotMap and motherBoardId keep their default
// values, which is all Load needs here.
CardConfiguration Config(std::vector<CardSlot> inputs, std::vector<CardSlot> outputs) {
    CardConfiguration config;
    config.inputCards = std::move(inputs);
    config.outputCards = std::move(outputs);
    return config;
}

// The record with its card ID and slot cleared, to compare it with the defaults.
template <class Record>
Record WithoutIdentity(Record record) {
    // Zeroing both fields lets operator== compare only the settings copied from the defaults; the
    // default records themselves carry 0 in both fields.
    record.cardId = 0;
    record.slot = 0;
    return record;
}

// Each test gets its own empty temporary directory and a fresh CardRecords, so no defaults file or
// loaded state carries over between tests.
class CardRecordsTest : public testing::Test {
protected:
    // Writes the text as the defaults file in the temporary directory, replacing any earlier one.
    void WriteDefaults(std::string_view text) const { dir.Write(kDefaultsFileName, text); }
    void ShipDefaults() const {
        // overwrite_existing lets a test ship the defaults after writing its own; without it
        // std::filesystem::copy_file reports an error when the target already exists.
        fs::copy_file(kShippedDefaults, dir / kDefaultsFileName,
                      fs::copy_options::overwrite_existing);
    }

    test::TempDir dir;
    CardRecords records;
};

// Slots are listed out of order and slot 1 holds card 1, an output, so the inputs must come back
// sorted by slot as 2, 7, 9.
TEST_F(CardRecordsTest, EachConfiguredCardGetsACopyOfTheDefaultsInSlotOrder) {
    ShipDefaults();
    dir.Write(kBoardConfigFileName,
              "[Card Slot 2]\r\nCard ID=129\r\n[Card Slot 7]\r\nCard ID=130\r\n"
              "[Card Slot 9]\r\nCard ID=131\r\n[Card Slot 1]\r\nCard ID=1\r\n");
    CardConfiguration config;
    // The records are built from a configuration parsed from the file, not one built by hand, so
    // parsing and loading are checked together.
    ASSERT_TRUE(ReadCardConfiguration(dir / kBoardConfigFileName, config));
    ASSERT_TRUE(records.Load(config, dir.Path()));

    // Only cards 129, 130 and 131 are inputs; card 1 becomes the single output checked below.
    ASSERT_EQ(records.Snapshot().inputs.size(), 3u);
    const std::pair<int, int> expected[] = {{2, 129}, {7, 130}, {9, 131}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(records.Snapshot().inputs.at(i).slot, expected[i].first);
        EXPECT_EQ(records.Snapshot().inputs.at(i).cardId, expected[i].second);
        EXPECT_EQ(WithoutIdentity(records.Snapshot().inputs.at(i)), records.InputDefault());
    }
    ASSERT_EQ(records.Snapshot().outputs.size(), 1u);
    EXPECT_EQ(WithoutIdentity(records.Snapshot().outputs.at(0)), records.OutputDefault());
    // Read passes a view of the tables to the callback: SlotOf maps card 130 back to slot 7, and
    // Find returns nullptr both for an unknown card 0 and for input card 129 looked up among the
    // outputs.
    records.Read([](const RecordsView& r) {
        EXPECT_EQ(r.input.SlotOf(130), 7);
        EXPECT_EQ(r.input.Find(0), nullptr);
        EXPECT_EQ(r.output.Find(129), nullptr);
    });
}

// ---- Reading the defaults ----

struct DefaultsCase {
    // Names the case in the test name and, through PrintTo, in failure messages.
    const char* name;
    // Full text of the defaults file for the case, written with CRLF line ends.
    const char* file;
    // Runs inside Read against the loaded view.
    std::function<void(const RecordsView&)> check;
};

// GoogleTest uses this overload to print the parameter, so failures show the case name instead of
// a byte dump of the struct.
void PrintTo(const DefaultsCase& c, std::ostream* os) {
    *os << c.name;
}

class CardRecordsDefaults : public CardRecordsTest,
                            public testing::WithParamInterface<DefaultsCase> {};

// Every case loads the same layout: one input, card 129 in slot 3, and one output, card 1 in slot
// 1, so At(0) is that card in each table.
TEST_P(CardRecordsDefaults, GiveTheDefaultRecords) {
    WriteDefaults(GetParam().file);
    ASSERT_TRUE(records.Load(Config({{3, 129}}, {{1, 1}}), dir.Path()));
    records.Read(GetParam().check);
}

INSTANTIATE_TEST_SUITE_P(
    CardRecords, CardRecordsDefaults,
    testing::Values(
        DefaultsCase{"OutputShownFlagFromTheInputSection",
                     "[InPutCardInfo]\r\npicshow=1\r\n[OutPutCardInfo]\r\npicshow=0\r\n",
                     [](const RecordsView& r) {
                         // The output's shown flag follows picshow from the InPutCardInfo section:
                         // 1 there gives 1 even though OutPutCardInfo says 0.
                         EXPECT_EQ(r.output.At(0).outputPicshow, 1);
                         EXPECT_EQ(r.input.At(0).inputPicShow, 1);
                     }},
        DefaultsCase{"OutputShownFlagNotFromTheOutputSection", "[OutPutCardInfo]\r\npicshow=1\r\n",
                     [](const RecordsView& r) { EXPECT_EQ(r.output.At(0).outputPicshow, 0); }},
        DefaultsCase{"ResolutionCopiesTheWholeEntry", "[InPutCardInfo]\r\ninputResolution=17\r\n",
                     [](const RecordsView& r) {
                         // Code 17 is looked up and the whole table entry is stored in the record,
                         // not the code alone.
                         const ResolutionEntry expected{17, 2408, 1152, 60, "2048×1152 60HZ"};
                         EXPECT_EQ(r.input.At(0).inputResolution, expected);
                     }},
        DefaultsCase{"ScreenParametersSetTheWholeScreen",
                     "[ScreenParam]\r\noutputHparam=3840\r\noutputVparam=2160\r\n",
                     [](const RecordsView& r) {
                         // One pair of screen values reaches the output default, each output
                         // record and the whole-screen size.
                         EXPECT_EQ(r.output.Default().outputHparam, 3840);
                         EXPECT_EQ(r.output.At(0).outputVparam, 2160);
                         EXPECT_EQ(r.screen, (WholeScreen{3840, 2160}));
                     }},
        DefaultsCase{"BaseMapSourceKeepsItsLowByte", "[InPutBaseMap]\r\nbaseMapinputSrc=269\r\n",
                     [](const RecordsView& r) {
                         // 269 is 256 + 13, so keeping the low byte gives 13, whose label is then
                         // checked.
                         EXPECT_EQ(r.input.At(0).baseMapinputSrc, 13);
                         EXPECT_EQ(InputSourceLabel(r.input.At(0).baseMapinputSrc), "Int.Bus");
                     }},
        DefaultsCase{"ValuesAreCutToFourCharacters",
                     "[InPutLocation]\r\ninputHWidth=10000\r\ninputVHeight=1920a\r\n"
                     "inputHLocation=-1234\r\n",
                     [](const RecordsView& r) {
                         // Only the first four characters are parsed: "10000" reads as 1000,
                         // "1920a" as 1920, and "-1234" as -123 because the minus sign uses one of
                         // the four.
                         EXPECT_EQ(r.input.At(0).inputHWidth, 1000);
                         EXPECT_EQ(r.input.At(0).inputVHeight, 1920);
                         EXPECT_EQ(r.input.At(0).inputHLocation, -123);
                     }},
        DefaultsCase{"MissingKeysReadAsZero", "[InPutCardInfo]\r\ninputSrc=8\r\n",
                     [](const RecordsView& r) {
                         // Keys absent from the file read as 0 and resolutions as an empty entry,
                         // while the colour-temperature text still gets the standard text.
                         EXPECT_EQ(r.input.At(0).inputSrc, 8);
                         EXPECT_EQ(r.input.At(0).inputHWidth, 0);
                         EXPECT_EQ(r.output.At(0).OutPutinputSrc, 0);
                         EXPECT_EQ(r.output.At(0).outputReso, ResolutionEntry{});
                         EXPECT_EQ(r.input.At(0).colorTemperatureText,
                                   kStandardColorTemperatureText);
                     }},
        DefaultsCase{"NarrowFieldsKeepTheirLowBits",
                     "[InPutPicWord]\r\npicWordOnoff=300\r\n[OutPutDoublePic]\r\nisOn=257\r\n",
                     [](const RecordsView& r) {
                         // Narrow fields keep only their low bits: 300 - 256 = 44, and 257 gives
                         // 1.
                         EXPECT_EQ(r.input.At(0).picWordOnoff, 44);
                         EXPECT_EQ(r.output.At(0).isOn, 1);
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

// Loads repeatedly into the same records to show that a resolution code of 0, an unknown code 22
// or a missing key all leave the earlier resolution in place, while inputSrc falls back to 0 once
// its key is gone.
TEST_F(CardRecordsTest, MissingOrZeroResolutionKeepsThePreviousOne) {
    const CardConfiguration config = Config({{3, 129}}, {});
    // Dereferences without a check; the test relies on code 17 existing in the resolution table.
    const ResolutionEntry r17 = *FindResolution(17);
    const struct {
        const char* file;
        ResolutionEntry resolution;
        int inputSrc;
    } steps[] = {
        {"[InPutCardInfo]\r\ninputResolution=17\r\ninputSrc=8\r\n", r17, 8},
        {"[InPutCardInfo]\r\ninputResolution=0\r\n", r17, 0},
        {"[InPutCardInfo]\r\ninputResolution=22\r\n", r17, 0},
        {"[InPutCardInfo]\r\n", r17, 0},
        {"[InPutCardInfo]\r\ninputResolution=5\r\n", *FindResolution(5), 0},
    };
    // The order of the steps matters, because each expected resolution depends on what the earlier
    // loads left behind.
    for (const auto& step : steps) {
        WriteDefaults(step.file);
        ASSERT_TRUE(records.Load(config, dir.Path()));
        EXPECT_EQ(records.Snapshot().inputs.at(0).inputResolution, step.resolution) << step.file;
        EXPECT_EQ(records.Snapshot().inputs.at(0).inputSrc, step.inputSrc) << step.file;
    }
}

// Edits both tables and the screen through WithTables, then checks that a second Load with the
// same configuration brings every record and the screen back to the loaded state.
TEST_F(CardRecordsTest, LoadingAgainRestoresTheDefaultsAndTheScreen) {
    ShipDefaults();
    const CardConfiguration config = Config({{5, 129}, {6, 130}}, {{1, 1}, {2, 2}});
    ASSERT_TRUE(records.Load(config, dir.Path()));
    const RecordsSnapshot loaded = records.Snapshot();
    {
        // WithTables hands out mutable tables and the screen, so these writes change the records
        // that Snapshot reports.
        records.WithTables([](auto& inputs, auto& outputs, WholeScreen& screen) {
            inputs.At(1).inputSrc = 0;
            inputs.At(0).colorTemperatureText.clear();
            outputs.At(0).spliceHLocation = 1920;
            outputs.At(1).outputHparam = 1920;
            screen = {1920, 1080};
        });
    }
    ASSERT_TRUE(records.Load(config, dir.Path()));
    const RecordsSnapshot reset = records.Snapshot();
    EXPECT_EQ(reset.inputs, loaded.inputs);
    EXPECT_EQ(reset.outputs, loaded.outputs);
    // The shipped defaults set a 3840 x 2160 screen, undoing the 1920 x 1080 set above.
    EXPECT_EQ(reset.screen, (WholeScreen{3840, 2160}));
    for (const auto& record : reset.outputs) {
        EXPECT_EQ(WithoutIdentity(record), records.OutputDefault());
    }
}

// Without a defaults file Load returns false but still creates one record per configured card,
// each carrying its card ID and default-constructed settings.
TEST_F(CardRecordsTest, MissingDefaultsFileStillBuildsTheRecords) {
    const CardConfiguration config = Config({{5, 129}}, {{1, 1}});
    EXPECT_FALSE(records.Load(config, dir.Path()));
    ASSERT_EQ(records.Snapshot().inputs.size(), 1u);
    EXPECT_EQ(records.Snapshot().inputs.at(0).cardId, 129);
    EXPECT_EQ(WithoutIdentity(records.Snapshot().inputs.at(0)), InputCardRecord{});

    ShipDefaults();
    ASSERT_TRUE(records.Load(config, dir.Path()));
    const InputCardRecord loaded = records.InputDefault();
    // Removing the file after a good load shows that a failed load keeps the defaults read earlier
    // rather than clearing them.
    fs::remove(dir / kDefaultsFileName);
    EXPECT_FALSE(records.Load(config, dir.Path()));
    EXPECT_EQ(records.InputDefault(), loaded) << "the defaults stay as they were";
}

// Checks that every key Load reads exists in the shipped defaults with a value of one to four
// characters, matching the four-character cut, then pins the shipped screen, resolution and input
// placement.
TEST_F(CardRecordsTest, ShippedDefaultsHoldEveryKeyWithShortValues) {
    const std::pair<const char*, std::vector<const char*>> sections[] = {
        {"InPutCardInfo", {"inputResolution", "inputSrc", "inputtranspy", "picshow"}},
        {"InPutLocation", {"inputHLocation", "inputHWidth", "inputVLocation", "inputVHeight"}},
        {"InPutFrameAdjust",
         {"inputFrameLight", "inputFrameContrast", "inputFrameSaturation", "inputFrameDefinition",
          "inputFrameColorTemperation"}},
        {"InPutPicWord",
         {"picWordOnoff", "picWordMode", "picWordAboveOn", "picWordAndOr", "picWordRed",
          "picWordGreen", "picWordBlue"}},
        {"InPutBaseMap",
         {"baseMapinputSrc", "baseMapHLocation", "baseMapHWidth", "baseMapVLocation",
          "baseMapVHeight"}},
        {"OutPutCardInfo", {"OutPutinputSrc", "outputReso"}},
        {"ScreenParam", {"outputHparam", "outputVparam"}},
        {"SpliceParam", {"spliceHLocation", "spliceHWidth", "spliceVLocation", "spliceVHeight"}},
        {"OutPutSetting", {"outputHLocation", "outputHWidth", "outputVLocation", "outputVHeight"}},
        {"OutPutFrame",
         {"outputFrameLight", "outputFrameContrast", "outputFrameSaturation",
          "outputFrameDefinition", "outputFrameColorTemperation", "outputFrameGamma"}},
        {"OutPutDoublePic",
         {"isOn", "DoublePicinputSrc", "doublePicHLocation", "doublePicHWidth",
          "doublePicVLocation", "doublePicVHeight", "doublePictranspy", "isSpliceDouble",
          "doubleSpliceHparam", "doubleSpliceVparam", "doubleSpliceHLocation", "doubleSpliceHWidth",
          "doubleSpliceVLocation", "doubleSpliceVHeight"}},
    };
    for (const auto& [section, keys] : sections) {
        for (const char* key : keys) {
            const std::string value =
                ReadProfileString(kShippedDefaults, section, key, "missing!", 100);
            // The fallback "missing!" has eight characters, so an absent key fails here rather
            // than passing silently.
            EXPECT_LE(value.size(), 4u) << section << " " << key << " = " << value;
            EXPECT_FALSE(value.empty()) << section << " " << key;
        }
    }
    ShipDefaults();
    ASSERT_TRUE(records.Load(Config({{5, 129}}, {{1, 1}}), dir.Path()));
    EXPECT_EQ(records.ScreenCopy(), (WholeScreen{3840, 2160}));
    const InputCardRecord in = records.Snapshot().inputs.at(0);
    // Both the input and the output records get resolution code 11 from the shipped file.
    EXPECT_EQ(in.inputResolution, *FindResolution(11));
    EXPECT_EQ((std::array{in.inputHLocation, in.inputVLocation, in.inputHWidth, in.inputVHeight}),
              (std::array{0, 0, 1920, 1080}));
    EXPECT_EQ(records.Snapshot().outputs.at(0).outputReso, *FindResolution(11));
}

// ---- Card configuration ----

class InventoryTest : public testing::Test {
protected:
    test::TempDir dir;
};

// Cards 129 and 130 become inputs and cards 1 and 12 outputs, each list sorted by slot; ID 0 and
// the non-numeric "x" are left out of the lists and of slotMap.
TEST_F(InventoryTest, ReadingFillsTheListsInSlotOrder) {
    const auto file = dir.Write(kBoardConfigFileName,
                                "[Card Slot 12]\r\nCard ID=12\r\n[Card Slot 5]\r\nCard ID=130\r\n"
                                "[Card Slot 1]\r\nCard ID=1\r\n[Card Slot 3]\r\nCard ID=129\r\n"
                                "[Card Slot 4]\r\nCard ID=0\r\n[Card Slot 6]\r\nCard ID=x\r\n"
                                "[Mother Board]\r\nMother Board 1 ID=7\r\n");
    CardConfiguration config;
    ASSERT_TRUE(ReadCardConfiguration(file, config));
    EXPECT_EQ(config.inputCards, (std::vector<CardSlot>{{3, 129}, {5, 130}}));
    EXPECT_EQ(config.outputCards, (std::vector<CardSlot>{{1, 1}, {12, 12}}));
    EXPECT_EQ(config.slotMap,
              (std::map<int, std::string>{{1, "1"}, {3, "129"}, {5, "130"}, {12, "12"}}));
    EXPECT_EQ(config.motherBoardId, 7);
    EXPECT_EQ(config.SlotOf(130), 5);
    // SlotOf returns 0 for a card that sits in no slot.
    EXPECT_EQ(config.SlotOf(99), 0);
}

// A missing file clears both card lists but leaves motherBoardId as the caller set it.
TEST_F(InventoryTest, MissingFileGivesNoCardsAndKeepsTheMotherBoard) {
    CardConfiguration config;
    config.inputCards = {{1, 129}};
    config.motherBoardId = 9;
    EXPECT_FALSE(ReadCardConfiguration(dir / kBoardConfigFileName, config));
    EXPECT_TRUE(config.inputCards.empty());
    EXPECT_TRUE(config.outputCards.empty());
    EXPECT_EQ(config.motherBoardId, 9);
}

// Pins the shipped board configuration: outputs 1 to 4 in slots 1 to 4 and inputs 129 to 132 in
// slots 5 to 8.
TEST_F(InventoryTest, ShippedConfigurationHoldsFourOutputsAndFourInputs) {
    CardConfiguration config;
    ASSERT_TRUE(ReadCardConfiguration(kShippedBoardConfig, config));
    EXPECT_EQ(config.outputCards, (std::vector<CardSlot>{{1, 1}, {2, 2}, {3, 3}, {4, 4}}));
    EXPECT_EQ(config.inputCards, (std::vector<CardSlot>{{5, 129}, {6, 130}, {7, 131}, {8, 132}}));
    EXPECT_EQ(config.motherBoardId, 0);
}

struct ManualCase {
    const char* name;
    // Slot numbers counted from 1.
    std::vector<int> outputSlots;
    std::vector<int> inputSlots;
    // Expected card ID for each slot, index 0 being slot 1, with 0 for an empty slot.
    std::array<int, kSlotCount> ids;
};

void PrintTo(const ManualCase& c, std::ostream* os) {
    *os << c.name;
}

class ManualInventory : public testing::TestWithParam<ManualCase> {};

// Outputs get their own slot number as ID, and inputs are numbered from 129 upward in slot order.
TEST_P(ManualInventory, GivesSlotNumbersAndInputIdsFrom129) {
    std::array<bool, kSlotCount> outputs{}, inputs{};
    // Converts 1-based slot numbers to array indexes.
    for (const int slot : GetParam().outputSlots)
        outputs[slot - 1] = true;
    for (const int slot : GetParam().inputSlots)
        inputs[slot - 1] = true;
    // In the both-ways case slot 4 is an output with ID 4, so the input count is not used up and
    // slot 14 still receives 129.
    EXPECT_EQ(ManualConfiguration(outputs, inputs), GetParam().ids);
}

INSTANTIATE_TEST_SUITE_P(
    Ticks, ManualInventory,
    testing::Values(ManualCase{"OutputsInOneAndTwoInputsInThreeAndFive",
                               {1, 2},
                               {3, 5},
                               {1, 2, 129, 0, 130, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                    ManualCase{
                        "OutputInTwelve", {12}, {}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0}},
                    ManualCase{"SlotTickedBothWaysIsAnOutput",
                               {4},
                               {4, 14},
                               {0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 129}},
                    ManualCase{"NothingTicked", {}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Writing needs an existing file: with none, the call returns false and creates nothing.
TEST_F(InventoryTest, WritingNeverCreatesTheFile) {
    std::array<int, kSlotCount> ids{};
    ids[0] = 1;
    EXPECT_FALSE(WriteCardConfiguration(dir / kBoardConfigFileName, ids));
    EXPECT_FALSE(fs::exists(dir / kBoardConfigFileName));
}

// Writing replaces every card slot, including those whose ID is 0, while the Mother Board section
// survives untouched.
TEST_F(InventoryTest, WritingReplacesTheSlotsAndKeepsTheMotherBoard) {
    const auto file = dir.Write(kBoardConfigFileName,
                                "[Card Slot 1]\r\nCard ID=129\r\n[Mother Board]\r\n"
                                "Mother Board 1 ID=7\r\n");
    const std::array<int, kSlotCount> ids{1, 2, 129, 0, 130, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(WriteCardConfiguration(file, ids));
    CardConfiguration config;
    ASSERT_TRUE(ReadCardConfiguration(file, config));
    EXPECT_EQ(config.outputCards, (std::vector<CardSlot>{{1, 1}, {2, 2}}));
    EXPECT_EQ(config.inputCards, (std::vector<CardSlot>{{3, 129}, {5, 130}}));
    EXPECT_EQ(config.motherBoardId, 7);
    // Each slot section holds exactly the written ID as text, "0" included.
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        EXPECT_EQ(ReadProfileString(file, "Card Slot " + std::to_string(slot), "Card ID", "", 10),
                  std::to_string(ids[slot - 1]));
    }
}

// Detection over a scripted port.
class InventoryDetectionTest : public InventoryTest {
protected:
    // Builds a link over a scripted port with an injected clock and opens it, then writes a
    // minimal configuration file, because detection writes only into a file that already exists.
    InventoryDetectionTest() {
        auto owned = std::make_unique<test::FakePort>();
        // The raw pointer is taken before the move, since the unique_ptr is empty afterwards; the
        // link owns the port and the test uses the pointer only to script replies.
        port = owned.get();
        link.SetPort(std::move(owned));
        link.SetClock(&clock);
        link.portNumber = 3;
        link.baudRate = 9600;
        link.timeout = 1;
        EXPECT_TRUE(link.Open());
        file = dir.Write(kBoardConfigFileName, "[Card Slot 1]\r\nCard ID=1\r\n");
    }

    // A valid status reply with card 0x81 in slot 3 and card 5 in slot 10.
    static std::vector<std::uint8_t> Reply() {
        // Starts from an all-zero reply of the full status size, so only the header and the two
        // card bytes differ.
        std::vector<std::uint8_t> reply(kStatusReplySize, 0);
        reply[0] = kHeader1;
        reply[1] = kHeader2;
        reply[6] = 0x81;
        reply[18] = 0x05;
        return reply;  // both block sums are 0, and so is byte 25
    }

    test::FakeClock clock;
    CSerialComm link;
    test::FakePort* port = nullptr;
    fs::path file;
};

// The accepted reply puts card 129 in slot 3 as an input and card 5 in slot 10 as an output,
// replacing the file's old slot 1 entry.
TEST_F(InventoryDetectionTest, AcceptedReplyGivesRowsAndIsWritten) {
    port->Reply(Reply());
    const DetectionOutcome outcome = DetectAndWriteConfiguration(link, file);
    ASSERT_EQ(outcome.result, DetectResult::kOk);
    EXPECT_TRUE(outcome.written);
    EXPECT_EQ(DetectedRows(outcome.ids), (std::vector<DetectedRow>{{1, 3, true}, {5, 10, false}}));
    CardConfiguration config;
    ASSERT_TRUE(ReadCardConfiguration(file, config));
    EXPECT_EQ(config.inputCards, (std::vector<CardSlot>{{3, 129}}));
    EXPECT_EQ(config.outputCards, (std::vector<CardSlot>{{10, 5}}));
}

// A nonzero byte 25 makes the otherwise valid reply unacceptable, and the configuration file must
// stay byte for byte the same.
TEST_F(InventoryDetectionTest, NoAcceptedReplyLeavesTheFileAlone) {
    auto bad = Reply();
    bad[25] = 1;
    port->Reply(bad);
    const std::string before = dir.Read(kBoardConfigFileName);
    const DetectionOutcome outcome = DetectAndWriteConfiguration(link, file);
    EXPECT_EQ(outcome.result, DetectResult::kNoValidReply);
    EXPECT_FALSE(outcome.written);
    EXPECT_EQ(dir.Read(kBoardConfigFileName), before);
}

// Detection still succeeds, but with no file to update nothing is written and no file is created.
TEST_F(InventoryDetectionTest, AcceptedReplyWithoutAFileIsNotWritten) {
    fs::remove(file);
    port->Reply(Reply());
    const DetectionOutcome outcome = DetectAndWriteConfiguration(link, file);
    EXPECT_EQ(outcome.result, DetectResult::kOk);
    EXPECT_FALSE(outcome.written);
    EXPECT_FALSE(fs::exists(file));
}

}  // namespace
}  // namespace kov
