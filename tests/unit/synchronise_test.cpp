/*
 * Checks the list of command frames that SynchroniseFrames composes from card records. It checks
 * their bytes, order, count, addresses and hidden-card display bytes. It then checks Synchronise,
 * which writes that list to a scripted port, and the recall and store of numbered templates, which
 * send one frame and move records through a project file. Frames are compared either as their
 * first 12 bytes, because the checksum is only completed on sending, or as whole checksummed wire
 * frames. Fixtures build records from sample values or from the data directory's defaults inside a
 * temporary directory.
 */
#include "app/synchronise.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/templates.h"
#include "core/link/commands.h"
#include "core/link/serial_comm.h"
#include "core/store/card_inventory.h"
#include "core/store/project_file.h"
#include "core/store/tables.h"
#include "support/fake_link.h"
#include "support/temp_dir.h"

namespace kov {
namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

// Parses "ED CB 00 12 ..." into bytes.
Bytes Hex(const std::string& text) {
    // Reads whitespace-separated tokens and converts each as base 16, so "ED CB" gives 0xED, 0xCB.
    Bytes bytes;
    std::istringstream in(text);
    std::string token;
    while (in >> token)
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(token, nullptr, 16)));
    return bytes;
}

// Bytes 0-11 of a composed frame (byte 12, the checksum, is completed on sending).
Bytes Head(const CommandFrame& frame) {
    // Drops byte 12 so that composed frames can be compared before CompleteChecksum has filled it
    // in.
    return {frame.begin(), frame.begin() + 12};
}

// The frame as it goes on the wire.
Bytes Wire(CommandFrame frame) {
    // Taken by value so that the checksum is completed on a copy.
    CompleteChecksum(frame);
    return {frame.begin(), frame.end()};
}

std::vector<Bytes> Wire(const std::vector<CommandFrame>& frames) {
    std::vector<Bytes> wire;
    for (const CommandFrame& frame : frames)
        wire.push_back(Wire(frame));
    return wire;
}

// A missing code is recorded as a test failure, and a default entry is returned so the caller can
// still build its record.
ResolutionEntry Resolution(int code) {
    const ResolutionEntry* entry = FindResolution(code);
    EXPECT_NE(entry, nullptr) << code;
    return entry != nullptr ? *entry : ResolutionEntry{};
}

// An input card whose every parameter differs from the others where the frames carry it.
InputCardRecord SampleInput(int cardId) {
    // slot is cardId - 120, so card 129 sits in slot 9. Tone values 0x32, 0x33, 0x34 and 0x0C
    // differ from each other, so a frame that took the wrong field would show it.
    InputCardRecord r;
    r.cardId = cardId;
    r.slot = cardId - 120;
    r.inputPicShow = 1;
    r.inputResolution = Resolution(11);
    r.inputSrc = 10;
    r.inputtranspy = 2;
    r.inputHLocation = 1920;
    r.inputVLocation = 0;
    r.inputHWidth = 1920;
    r.inputVHeight = 1080;
    r.inputFrameLight = 0x32;
    r.inputFrameContrast = 0x33;
    r.inputFrameSaturation = 0x34;
    r.inputFrameDefinition = 0x0C;
    r.inputFrameColorTemperation = 2;
    r.picWordOnoff = 1;
    r.picWordMode = 2;
    r.picWordAboveOn = 1;
    r.picWordAndOr = 0;
    r.picWordRed = 0x10;
    r.picWordGreen = 0x20;
    r.picWordBlue = 0x30;
    r.baseMapinputSrc = 13;
    r.baseMapHLocation = 0;
    r.baseMapVLocation = 0;
    r.baseMapHWidth = 1920;
    r.baseMapVHeight = 1080;
    return r;
}

OutputCardRecord SampleOutput(int cardId) {
    // Unlike inputs, an output card's slot equals its card id. The window, picture-2 and splice
    // fields all hold different numbers, so each frame's fields can be told apart.
    OutputCardRecord r;
    r.cardId = cardId;
    r.slot = cardId;
    r.outputPicshow = 1;
    r.outputReso = Resolution(5);
    r.OutPutinputSrc = 1;
    r.outputHLocation = 0;
    r.outputVLocation = 0;
    r.outputHWidth = 1920;
    r.outputVHeight = 1080;
    r.doublePicHLocation = 100;
    r.doublePicVLocation = 200;
    r.doublePicHWidth = 640;
    r.doublePicVHeight = 480;
    r.isOn = 1;
    r.doublePictranspy = 3;
    r.outputFrameLight = 0x28;
    r.outputFrameContrast = 0x29;
    r.outputFrameSaturation = 0x2A;
    r.outputFrameDefinition = 0x2B;
    r.outputFrameColorTemperation = 1;
    r.outputFrameGamma = 4;
    r.DoublePicinputSrc = 3;
    r.outputHparam = 3840;
    r.spliceHLocation = 1920;
    r.spliceHWidth = 1920;
    r.outputVparam = 2160;
    r.spliceVLocation = 0;
    r.spliceVHeight = 1080;
    r.isSpliceDouble = 1;
    r.doubleSpliceHparam = 3840;
    r.doubleSpliceHLocation = 0;
    r.doubleSpliceHWidth = 960;
    r.doubleSpliceVparam = 2160;
    r.doubleSpliceVLocation = 540;
    r.doubleSpliceVHeight = 540;
    return r;
}

// Input cards 129, 130, ... and output cards 1, 2, ...
RecordsSnapshot Rack(int inputs, int outputs) {
    // Every card gets the same sample values and differs only in its card id (and slot).
    RecordsSnapshot snapshot;
    for (int i = 0; i < inputs; ++i)
        snapshot.inputs.push_back(SampleInput(129 + i));
    for (int i = 0; i < outputs; ++i)
        snapshot.outputs.push_back(SampleOutput(1 + i));
    snapshot.screen = {3840, 2160};
    return snapshot;
}

// ---- The frame list ----

TEST(SynchroniseFrames, OneInputAndOneOutputCardGiveThirtyOneFramesInOrder) {
    // The first entry is the one device-wide frame, carrying the first input's resolution. Then
    // come 12 frames for the input card and 18 for the output card.
    const std::vector<std::string> expected = {
        "ED CB 00 02 0B 55 55 55 55 55 55 55",  // resolution of the first input, whole device
        // input card 129
        "ED CB 81 02 0B 55 55 55 55 55 55 55",  // resolution
        "ED CB 81 04 00 00 00 00 07 80 04 38",  // base map window
        "ED CB 81 05 07 80 00 00 07 80 04 38",  // capture window
        "ED CB 81 06 01 02 00 55 55 55 55 55",  // picture display: shown, transparency 2
        "ED CB 81 03 00 01 32 55 55 55 55 55",  // brightness
        "ED CB 81 03 01 01 33 55 55 55 55 55",  // contrast
        "ED CB 81 03 02 01 34 55 55 55 55 55",  // saturation
        "ED CB 81 03 03 01 0C 55 55 55 55 55",  // definition
        "ED CB 81 03 08 01 02 00 00 00 55 55",  // colour temperature
        "ED CB 81 11 00 0D 55 55 55 55 55 55",  // base map source
        "ED CB 81 11 01 0A 55 55 55 55 55 55",  // picture source
        "ED CB 81 15 01 02 01 00 10 20 30 55",  // picture word
        // output card 1
        "ED CB 01 02 05 55 55 55 55 55 55 55",  // resolution
        "ED CB 01 04 00 00 00 00 07 80 04 38",  // output window
        "ED CB 01 05 00 64 00 C8 02 80 01 E0",  // picture-2 window
        "ED CB 01 06 01 03 00 55 55 55 55 55",  // picture display: picture 2 on, transparency 3
        "ED CB 01 03 00 00 28 55 55 55 55 55",  // brightness
        "ED CB 01 03 01 00 29 55 55 55 55 55",  // contrast
        "ED CB 01 03 02 00 2A 55 55 55 55 55",  // saturation
        "ED CB 01 03 03 00 2B 55 55 55 55 55",  // definition
        "ED CB 01 03 08 00 01 00 00 00 55 55",  // colour temperature
        "ED CB 01 03 0B 55 04 55 55 55 55 55",  // gamma
        "ED CB 01 11 00 01 55 55 55 55 55 55",  // picture 1 source
        "ED CB 01 11 01 03 55 55 55 55 55 55",  // picture 2 source
        "ED CB 01 0B 01 55 55 55 55 55 55 55",  // show output picture
        "ED CB 01 0C 0F 00 07 80 07 80 55 55",  // horizontal splice
        "ED CB 01 0D 08 70 00 00 04 38 55 55",  // vertical splice
        "ED CB 01 1E 01 55 55 55 55 55 55 55",  // picture-2 splice on
        "ED CB 01 1C 0F 00 00 00 03 C0 55 55",  // picture-2 horizontal splice
        "ED CB 01 1D 08 70 02 1C 02 1C 55 55",  // picture-2 vertical splice
    };
    // Empty hidden-flag vectors leave every card shown.
    const std::vector<CommandFrame> frames = SynchroniseFrames(Rack(1, 1), {}, {});
    ASSERT_EQ(frames.size(), expected.size());
    for (std::size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(Head(frames[i]), Hex(expected[i])) << "frame " << i;
}

struct CountCase {
    const char* name;
    int inputs;
    int outputs;
    int frames;
};

class FrameCountTest : public testing::TestWithParam<CountCase> {};

// For example, 4 inputs and 4 outputs give 1 + 48 + 72 = 121, and 7 and 7 give 1 + 84 + 126 = 211.
// The count must agree with the length of the composed list.
TEST_P(FrameCountTest, IsOnePlusTwelvePerInputPlusEighteenPerOutput) {
    const CountCase& c = GetParam();
    EXPECT_EQ(SynchroniseFrames(Rack(c.inputs, c.outputs), {}, {}).size(),
              static_cast<std::size_t>(c.frames));
    EXPECT_EQ(SynchroniseFrameCount(c.inputs, c.outputs), c.frames);
}

INSTANTIATE_TEST_SUITE_P(
    Racks, FrameCountTest,
    testing::Values(CountCase{"OneAndOne", 1, 1, 31}, CountCase{"DefaultRack", 4, 4, 121},
                    CountCase{"FullRack", 7, 7, 211}, CountCase{"InputsOnly", 3, 0, 37},
                    // No input record: no whole-device resolution, the outputs only.
                    CountCase{"OutputsOnly", 0, 3, 54}, CountCase{"NoCards", 0, 0, 0}),
    [](const testing::TestParamInfo<CountCase>& info) { return info.param.name; });

TEST(SynchroniseFrames, EveryCardsFramesGoToItsOwnAddressInTableOrder) {
    const RecordsSnapshot rack = Rack(7, 7);
    const std::vector<CommandFrame> frames = SynchroniseFrames(rack, {}, {});
    // The leading device-wide frame goes to kDeviceAddress. After it comes each input card's
    // block, then each output card's, in record order.
    std::vector<int> expected = {kDeviceAddress};
    for (const InputCardRecord& r : rack.inputs)
        expected.insert(expected.end(), kSyncFramesPerInput, r.cardId);
    for (const OutputCardRecord& r : rack.outputs)
        expected.insert(expected.end(), kSyncFramesPerOutput, r.cardId);
    std::vector<int> addresses;
    for (const CommandFrame& frame : frames)
        addresses.push_back(frame[2]);
    EXPECT_EQ(addresses, expected);
}

TEST(SynchroniseFrames, WithoutInputCardsTheOutputsComeFirst) {
    const std::vector<CommandFrame> frames = SynchroniseFrames(Rack(0, 1), {}, {});
    ASSERT_FALSE(frames.empty());
    // With no input record there is no device-wide frame, so the first output's resolution frame
    // leads the list.
    EXPECT_EQ(Head(frames.front()), Hex("ED CB 01 02 05 55 55 55 55 55 55 55"));
}

// A hidden card changes exactly one frame: byte 4 of its display frame becomes 0x00.
struct HiddenCase {
    const char* name;
    std::vector<bool> inputHidden;
    std::vector<bool> outputHidden;
    std::size_t changedFrame;  // index in the list of a 2 + 2 rack
    std::uint8_t changedCommand;
};

class HiddenCardTest : public testing::TestWithParam<HiddenCase> {};

// Each frame of the hidden list is compared with the same frame of the shown list. Only the chosen
// frame may differ, and only in byte 4, which goes from 0x01 to 0x00.
TEST_P(HiddenCardTest, ChangesOnlyTheDisplayByteOfOneFrame) {
    const HiddenCase& c = GetParam();
    const RecordsSnapshot rack = Rack(2, 2);
    const std::vector<CommandFrame> shown = SynchroniseFrames(rack, {}, {});
    const std::vector<CommandFrame> hidden = SynchroniseFrames(rack, c.inputHidden, c.outputHidden);
    ASSERT_EQ(hidden.size(), shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (i != c.changedFrame) {
            EXPECT_EQ(hidden[i], shown[i]) << "frame " << i;
            continue;
        }
        EXPECT_EQ(hidden[i][3], c.changedCommand);
        EXPECT_EQ(shown[i][4], 0x01);
        EXPECT_EQ(hidden[i][4], 0x00);
        // Copies the shown display byte back, so equality proves that no other byte changed.
        CommandFrame restored = hidden[i];
        restored[4] = shown[i][4];
        EXPECT_EQ(restored, shown[i]) << "only byte 4 differs";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cells, HiddenCardTest,
    testing::Values(
        // Picture display is the 4th frame of an input card, show output picture the 13th
        // of an output card.
        HiddenCase{"FirstInput", {true}, {}, 1 + 3, cmd::kPictureDisplay},
        HiddenCase{"SecondInput", {false, true}, {}, 1 + 12 + 3, cmd::kPictureDisplay},
        HiddenCase{"FirstOutput", {}, {true, false}, 1 + 24 + 12, cmd::kShowOutputPicture},
        HiddenCase{"SecondOutput", {}, {false, true}, 1 + 24 + 18 + 12, cmd::kShowOutputPicture}),
    [](const testing::TestParamInfo<HiddenCase>& info) { return info.param.name; });

TEST(HiddenCellsOf, FollowsTheRecordsDisplayFields) {
    // Clearing the display field of input 1 and output 0 must mark exactly those two cards hidden.
    // Vectors are as long as the record lists.
    RecordsSnapshot rack = Rack(2, 3);
    rack.inputs[1].inputPicShow = 0;
    rack.outputs[0].outputPicshow = 0;
    const HiddenCells hidden = HiddenCellsOf(rack);
    EXPECT_EQ(hidden.inputs, (std::vector<bool>{false, true}));
    EXPECT_EQ(hidden.outputs, (std::vector<bool>{true, false, false}));
}

// ---- Sending ----

// A link on a scripted port.
class LinkTest : public testing::Test {
protected:
    // Every frame written through the link is captured by the fake port for comparison.
    test::FakeLink fake;
    CSerialComm& link = fake.link;
    test::FakePort* port = fake.port;
};

using SynchroniseTest = LinkTest;

TEST_F(SynchroniseTest, SendsExactlyTheFrameListAndReportsProgress) {
    const RecordsSnapshot rack = Rack(7, 7);
    // The flag vectors are shorter than the rack's seven inputs and seven outputs. The wire must
    // still equal the frame list composed with the same vectors.
    const std::vector<bool> inputHidden = {false, true};
    const std::vector<bool> outputHidden = {true};
    std::vector<std::pair<int, int>> progress;
    const SyncResult result =
        Synchronise(link, rack, inputHidden, outputHidden,
                    [&progress](int done, int total) { progress.emplace_back(done, total); });

    EXPECT_EQ(port->Frames(), Wire(SynchroniseFrames(rack, inputHidden, outputHidden)));
    // 211 = 1 + 7 × 12 + 7 × 18, all sent.
    EXPECT_EQ(result.sent, 211);
    EXPECT_EQ(result.total, 211);
    ASSERT_EQ(progress.size(), 211u);
    // Progress is reported once per frame, counting 1 to 211, with the total fixed.
    for (std::size_t i = 0; i < progress.size(); ++i)
        EXPECT_EQ(progress[i], std::make_pair(static_cast<int>(i) + 1, 211));
}

TEST_F(SynchroniseTest, LostFramesDoNotStopTheRun) {
    // The port takes five whole frames and part of the sixth, then nothing more.
    port->writeBudget = 5 * kFrameSize + 6;
    int calls = 0;
    const SyncResult result =
        Synchronise(link, Rack(1, 1), {}, {}, [&calls](int, int) { ++calls; });
    EXPECT_EQ(result.sent, 5);
    EXPECT_EQ(result.total, 31);
    EXPECT_EQ(calls, 31);
}

TEST_F(SynchroniseTest, NoCardsSendNothing) {
    // The progress callback is left out here.
    const SyncResult result = Synchronise(link, RecordsSnapshot{}, {}, {});
    EXPECT_EQ(result.sent, 0);
    EXPECT_EQ(result.total, 0);
    EXPECT_TRUE(port->written.empty());
}

// ---- Templates ----

// A link on a scripted port, records of one input card (129) and one output card (1) built
// from the shipped defaults, in a temporary program directory.
class TemplateTest : public LinkTest {
protected:
    // Loads one input and one output card from the shipped defaults. edited then changes four
    // fields spread over both cards, so a round trip that lost or mixed records would not compare
    // equal.
    TemplateTest() {
        CardConfiguration config;
        config.inputCards = {{5, 129}};
        config.outputCards = {{1, 1}};
        EXPECT_TRUE(records.Load(config, KOV_DATA_DIR));
        original = records.Snapshot();
        edited = original;
        edited.inputs[0].inputSrc = 8;
        edited.inputs[0].inputHLocation = 640;
        edited.outputs[0].spliceHWidth = 960;
        edited.outputs[0].outputFrameGamma = 3;
    }

    // Puts a snapshot into the records, as if they had been edited to it.
    void Restore(const RecordsSnapshot& snapshot) {
        records.Restore(snapshot);
    }

    // The records a file at path reads into, starting from the original records.
    RecordsSnapshot ReadBack(const fs::path& path) {
        // Builds new records from the same defaults and reads the file into them, so only what the
        // file carries can make them equal to the edited snapshot.
        CardRecords fresh;
        CardConfiguration config;
        config.inputCards = {{5, 129}};
        config.outputCards = {{1, 1}};
        EXPECT_TRUE(fresh.Load(config, KOV_DATA_DIR));
        EXPECT_TRUE(ReadProjectFile(path, fresh).Clean());
        return fresh.Snapshot();
    }

    // Stands in for the program directory in which the template files are looked up and written.
    test::TempDir dir;
    CardRecords records;
    RecordsSnapshot original;
    RecordsSnapshot edited;
};

enum class Action { kRecall, kStore };

struct TemplateCase {
    const char* name;
    Action action;
    int n;
    std::string frame;  // the whole frame on the wire
    std::string file;
};

class TemplateActionTest : public TemplateTest, public testing::WithParamInterface<TemplateCase> {};

// Recall carries the file's records into the program; store carries the program's records
// into the file. Either way the edited records end up on the other side.
TEST_P(TemplateActionTest, SendsTheTemplateFrameAndMovesTheRecordsThroughItsFile) {
    // The file name for n must match before either action is checked.
    const TemplateCase& c = GetParam();
    EXPECT_EQ(TemplateFileName(c.n), c.file);
    if (c.action == Action::kRecall) {
        ASSERT_TRUE(WriteProjectFile(dir / c.file, edited));
        const ProjectReadReport report = RecallTemplate(link, records, dir.Path(), c.n);
        EXPECT_TRUE(report.Clean());
        EXPECT_EQ(records.Snapshot().inputs, edited.inputs);
        EXPECT_EQ(records.Snapshot().outputs, edited.outputs);
    } else {
        // The existing file holds unrelated text. After the store its bytes must be exactly those
        // of the edited snapshot, so nothing of the old content may remain.
        dir.Write(c.file, "an older template, replaced as a whole");
        Restore(edited);
        EXPECT_TRUE(StoreTemplate(link, records, dir.Path(), c.n));
        EXPECT_EQ(dir.Read(c.file), ProjectFileBytes(edited));
        const RecordsSnapshot stored = ReadBack(dir / c.file);
        EXPECT_EQ(stored.inputs, edited.inputs);
        EXPECT_EQ(stored.outputs, edited.outputs);
    }
    // Each action sends exactly one frame, compared whole with its checksum.
    EXPECT_EQ(port->Frames(), std::vector<Bytes>{Hex(c.frame)});
}

// Byte 4 of the frame is 01 for a recall and 00 for a store. Template numbers 1, 8 and 15 appear
// in byte 5 as 00, 07 and 0E. The file is named Mode<n>.ini.
INSTANTIATE_TEST_SUITE_P(
    Numbers, TemplateActionTest,
    testing::Values(TemplateCase{"Recall1", Action::kRecall, 1,
                                 "ED CB 00 01 01 00 55 55 55 55 55 55 00", "Mode1.ini"},
                    TemplateCase{"Recall8", Action::kRecall, 8,
                                 "ED CB 00 01 01 07 55 55 55 55 55 55 07", "Mode8.ini"},
                    TemplateCase{"Recall15", Action::kRecall, 15,
                                 "ED CB 00 01 01 0E 55 55 55 55 55 55 0E", "Mode15.ini"},
                    TemplateCase{"Store1", Action::kStore, 1,
                                 "ED CB 00 01 00 00 55 55 55 55 55 55 FF", "Mode1.ini"},
                    TemplateCase{"Store15", Action::kStore, 15,
                                 "ED CB 00 01 00 0E 55 55 55 55 55 55 0D", "Mode15.ini"}),
    [](const testing::TestParamInfo<TemplateCase>& info) { return info.param.name; });

// With no file for template 8 the frame is still sent, report.opened is false and the records keep
// their edited values.
TEST_F(TemplateTest, RecallWithoutItsFileStillRecallsAndKeepsTheRecords) {
    Restore(edited);
    const ProjectReadReport report = RecallTemplate(link, records, dir.Path(), 8);
    EXPECT_FALSE(report.opened);
    EXPECT_EQ(records.Snapshot().inputs, edited.inputs);
    EXPECT_EQ(records.Snapshot().outputs, edited.outputs);
    EXPECT_EQ(port->Frames(), std::vector<Bytes>{Hex("ED CB 00 01 01 07 55 55 55 55 55 55 07")});
}

struct RefusedCase {
    const char* name;
    Action action;
    int n;
};

class RefusedTemplateTest : public TemplateTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedTemplateTest, SendsNothingAndTouchesNoFile) {
    // Numbers 0, 16 and -1 lie outside the accepted range 1 to 15 used above.
    const RefusedCase& c = GetParam();
    EXPECT_FALSE(IsTemplateNumber(c.n));
    // A file of that name would be read by a recall that did not check the number.
    if (c.action == Action::kRecall) {
        ASSERT_TRUE(WriteProjectFile(dir / TemplateFileName(c.n), edited));
        EXPECT_FALSE(RecallTemplate(link, records, dir.Path(), c.n).opened);
        EXPECT_EQ(records.Snapshot().inputs, original.inputs);
        EXPECT_EQ(records.Snapshot().outputs, original.outputs);
    } else {
        // A refused store must create no file at all.
        EXPECT_FALSE(StoreTemplate(link, records, dir.Path(), c.n));
        EXPECT_FALSE(fs::exists(dir / TemplateFileName(c.n)));
    }
    // A refused number sends nothing in either direction.
    EXPECT_TRUE(port->written.empty());
}

INSTANTIATE_TEST_SUITE_P(OutOfRange, RefusedTemplateTest,
                         testing::Values(RefusedCase{"Recall0", Action::kRecall, 0},
                                         RefusedCase{"Recall16", Action::kRecall, 16},
                                         RefusedCase{"Store0", Action::kStore, 0},
                                         RefusedCase{"Store16", Action::kStore, 16},
                                         RefusedCase{"StoreMinus1", Action::kStore, -1}),
                         [](const testing::TestParamInfo<RefusedCase>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace kov
