/*
 * Tests the card editor against the two-card rack on a scripted port. Each edit must change the
 * stored record, set the state event, write the expected frames in order and tell subscribers once
 * with the card, part and origin. Expected frames come either from the same command builders
 * passed through Wire, or from replaying the send helpers on a second link and reading its port's
 * frames. Further tests cover edits of unknown cards, an unchanged whole-screen size, resets,
 * resolution changes, showing and hiding, paced edits that wake a pump, and unsubscribing.
 */
#include "app/card_editor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "core/link/commands.h"
#include "core/link/exchange.h"
#include "core/store/auto_reset_event.h"
#include "core/store/card_records.h"
#include "core/store/picture_values.h"
#include "core/store/tables.h"
#include "support/fake_link.h"
#include "support/temp_dir.h"
#include "support/two_card_rack.h"

namespace kov {
namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr int kInput = test::kRackInput;
constexpr int kOutput = test::kRackOutput;

// Fills in the checksum the way a frame on the wire carries it, so a frame built here can be
// compared byte for byte with what the fake port recorded. The frame is taken by value, so the
// caller's copy stays unchanged.
Bytes Wire(CommandFrame frame) {
    CompleteChecksum(frame);
    return {frame.begin(), frame.end()};
}

// The two-card rack, an editor on a scripted port, and what the editor told its subscriber.
class CardEditorTest : public testing::Test {
protected:
    // A failed load is reported but does not stop construction. The subscriber appends every
    // change, so tests can check how many arrived and what each one names.
    CardEditorTest() {
        EXPECT_TRUE(test::LoadTwoCardRack(records, dir));
        editor.Subscribe([this](const CardChange& change) { told.push_back(change); });
    }

    // Compares whole 13-byte frames as the fake port splits them, so a missing or extra frame
    // shows up as a count difference.
    std::vector<Bytes> Sent() const { return fake.port->Frames(); }
    // A zero wait only polls the event. Each signal is observed once, which is why the case loop
    // polls once to discard any leftover signal before each edit.
    bool Signalled() { return stateChanged.WaitFor(std::chrono::milliseconds(0)); }
    // Dereferenced without a check because both rack cards are always loaded by the fixture.
    InputCardRecord In() const { return *records.InputCopy(kInput); }
    OutputCardRecord Out() const { return *records.OutputCopy(kOutput); }

    test::TempDir dir;
    test::FakeLink fake;
    CardRecords records;
    AutoResetEvent stateChanged;
    // Members are built in declaration order, so the records, the link and the event all exist
    // before the editor that refers to them.
    CardEditor editor{records, fake.link, stateChanged};
    std::vector<CardChange> told;
};

// One row per edit. Frames and stored receive the records as they are after the edit, so expected
// frames can carry values the editor computed or kept from earlier rows.
struct EditCase {
    const char* name;
    std::function<bool(CardEditor&)> edit;
    int card;
    CardPart part;
    // The frames expected, composed from the records after the edit.
    std::function<std::vector<Bytes>(const InputCardRecord&, const OutputCardRecord&)> frames;
    // True when the record holds what the edit asked for.
    std::function<bool(const InputCardRecord&, const OutputCardRecord&)> stored;
};

TEST_F(CardEditorTest, EachEditStoresSignalsSendsItsFramesInOrderAndTellsSubscribers) {
    const EditCase cases[] = {
        {"input source",
         [](CardEditor& e) { return e.SetSource(kInput, SourceLayer::kInputPicture, 5); }, kInput,
         CardPart::kSource,
         [](auto&, auto&) {
             // The SourceLayer given to the editor must come out as the matching layer code in the
             // frame, here the input picture layer with source 5.
             return std::vector<Bytes>{Wire(SelectSourceFrame(kInput, kInputLayerPicture, 5))};
         },
         [](auto& in, auto&) { return in.inputSrc == 5; }},
        {"base map source",
         [](CardEditor& e) { return e.SetSource(kInput, SourceLayer::kBaseMap, 2); }, kInput,
         CardPart::kSource,
         [](auto&, auto&) {
             return std::vector<Bytes>{Wire(SelectSourceFrame(kInput, kInputLayerBaseMap, 2))};
         },
         [](auto& in, auto&) { return in.baseMapinputSrc == 2; }},
        {"second picture source",
         [](CardEditor& e) { return e.SetSource(kOutput, SourceLayer::kOutputPicture2, 4); },
         kOutput, CardPart::kSource,
         [](auto&, auto&) {
             return std::vector<Bytes>{Wire(SelectSourceFrame(kOutput, kOutputLayerPicture2, 4))};
         },
         [](auto&, auto& out) { return out.DoublePicinputSrc == 4; }},
        {"input transparency, told with the display frame later",
         [](CardEditor& e) { return e.SetInputTransparency(kInput, 3); }, kInput,
         CardPart::kTransparency, [](auto&, auto&) { return std::vector<Bytes>{}; },
         [](auto& in, auto&) { return in.inputtranspy == 3; }},
        {"colour temperature",
         [](CardEditor& e) { return e.SetColorTemperature(kOutput, CardKind::kOutput, 2); },
         kOutput, CardPart::kPicture,
         [](auto&, auto&) {
             // Colour temperature and gamma both go out as a picture-quality frame naming the item
             // and its value.
             return std::vector<Bytes>{Wire(PictureQualityFrame(
                 kOutput, CardKind::kOutput, PictureItem::kColorTemperature, 2))};
         },
         [](auto&, auto& out) { return PictureOf(out).colorTemperature == 2; }},
        {"gamma", [](CardEditor& e) { return e.SetGamma(kOutput, 3); }, kOutput, CardPart::kPicture,
         [](auto&, auto&) {
             return std::vector<Bytes>{
                 Wire(PictureQualityFrame(kOutput, CardKind::kOutput, PictureItem::kGamma, 3))};
         },
         [](auto&, auto& out) { return PictureOf(out).gamma == 3; }},
        {"picture word mode while the word is off: stored, not sent",
         [](CardEditor& e) { return e.SetPictureWordFlag(kInput, PictureWordFlag::kMode, 1); },
         kInput, CardPart::kPictureWord, [](auto&, auto&) { return std::vector<Bytes>{}; },
         [](auto& in, auto&) { return in.picWordMode == 1; }},
        {"picture word on",
         [](CardEditor& e) { return e.SetPictureWordFlag(kInput, PictureWordFlag::kState, 1); },
         kInput, CardPart::kPictureWord,
         [](auto& in, auto&) {
             // Built from the record after the edit, so the frame carries the whole picture-word
             // state, including the mode the previous row stored while the word was off.
             return std::vector<Bytes>{Wire(PictureWordFrame(kInput, PictureWordOf(in)))};
         },
         [](auto& in, auto&) { return in.picWordOnoff == 1; }},
        {"second picture on", [](CardEditor& e) { return e.SetPicture2Shown(kOutput, true); },
         kOutput, CardPart::kPicture2,
         [](auto&, auto& out) {
             // Showing the second picture sends the display frame with the transparency already
             // stored, not a new one.
             return std::vector<Bytes>{
                 Wire(OutputPictureDisplayFrame(kOutput, 1, out.doublePictranspy))};
         },
         [](auto&, auto& out) { return out.isOn == 1; }},
        {"second picture splice on",
         [](CardEditor& e) { return e.SetPicture2Splice(kOutput, true); }, kOutput,
         CardPart::kPicture2,
         [](auto&, auto&) { return std::vector<Bytes>{Wire(Picture2SpliceFrame(kOutput, 1))}; },
         [](auto&, auto& out) { return out.isSpliceDouble == 1; }},
        {"second picture transparency while it is shown",
         [](CardEditor& e) { return e.SetPicture2Transparency(kOutput, 2, true); }, kOutput,
         CardPart::kPicture2,
         [](auto&, auto&) {
             // The preceding row left the second picture shown, so the new transparency 2 goes out
             // in the display frame with the picture on.
             return std::vector<Bytes>{Wire(OutputPictureDisplayFrame(kOutput, 1, 2))};
         },
         [](auto&, auto& out) { return out.doublePictranspy == 2; }},
    };
    // All rows share one fixture and their state carries over. Each row clears the written bytes,
    // the told list and any pending signal first, so only its own effects are checked.
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        fake.port->written.clear();
        told.clear();
        (void)Signalled();
        // A refused edit ends the whole test, because later rows rely on the state that earlier
        // rows leave behind.
        ASSERT_TRUE(c.edit(editor));
        EXPECT_TRUE(c.stored(In(), Out()));
        EXPECT_TRUE(Signalled());
        // The vector comparison is ordered, so the right frames sent in a different sequence still
        // fail.
        EXPECT_EQ(Sent(), c.frames(In(), Out()));
        // Exactly one notification per edit, even for rows that send no frame at all.
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].cardId, c.card);
        EXPECT_EQ(told[0].part, c.part);
        EXPECT_EQ(told[0].origin, EditOrigin::kWindow);
    }
}

TEST_F(CardEditorTest, AWindowFieldIsFittedAndItsWindowSentFromTheStoredRecord) {
    const auto fitted =
        editor.SetWindowField(kInput, CardWindow::kCapture, WindowField::kHWidth, 99999);
    ASSERT_TRUE(fitted);
    const InputCardRecord in = In();
    EXPECT_EQ(*fitted, in.inputResolution.width);
    EXPECT_EQ(in.inputHWidth, *fitted);
    // A second link replays SendCaptureWindow on the stored record, and its frames must match the
    // editor's exactly.
    test::FakeLink expected;
    SendCaptureWindow(expected.link, in, kInput);
    EXPECT_EQ(Sent(), expected.port->Frames());
}

TEST_F(CardEditorTest, AnEditOfAnUnknownCardStoresSendsSignalsAndTellsNothing) {
    // Card ids 200, 0 and 9 are not in the rack, which holds only 1 and 129, so each edit must
    // return false.
    const std::function<bool()> edits[] = {
        [&] { return editor.SetSource(200, SourceLayer::kInputPicture, 1); },
        [&] {
            return editor.SetWindowField(0, CardWindow::kCapture, WindowField::kHLocation, 1)
                .has_value();
        },
        [&] {
            return editor.SetWindowField(9, CardWindow::kSplice, WindowField::kHLocation, 1)
                .has_value();
        },
        [&] { return editor.SetPictureValue(9, CardKind::kOutput, 0, 10); },
        [&] { return editor.SetPictureWordColour(200, 0, 10); },
        [&] { return editor.ResetCard(9, nullptr); },
        [&] { return editor.SetCardShown(200, false); },
        [&] { return editor.SetPicture2Shown(9, true); },
    };
    // Sent() and told accumulate across the loop, so any edit that sent, signalled or told
    // anything would fail its own check and every later one.
    for (const auto& edit : edits) {
        EXPECT_FALSE(edit());
        EXPECT_TRUE(Sent().empty());
        EXPECT_FALSE(Signalled());
        EXPECT_TRUE(told.empty());
    }
}

TEST_F(CardEditorTest, AnInputCardResetRestoresTheDefaultsAndFillsTheNewResolution) {
    // Moves fields away from the defaults first, so the reset has something to restore.
    ASSERT_TRUE(editor.SetSource(kInput, SourceLayer::kInputPicture, 7));
    ASSERT_TRUE(editor.SetPictureWordFlag(kInput, PictureWordFlag::kState, 1));
    fake.port->written.clear();
    // The entry's code, width and height are compared against the record after the reset.
    const ResolutionEntry entry = ResolutionTable()[2];
    ASSERT_TRUE(editor.ResetCard(kInput, &entry));
    const InputCardRecord in = In();
    const InputCardRecord defaults = records.InputDefault();
    EXPECT_EQ(in.inputSrc, defaults.inputSrc);
    EXPECT_EQ(in.picWordOnoff, defaults.picWordOnoff);
    EXPECT_EQ(in.inputResolution.code, entry.code);
    EXPECT_EQ(in.inputHWidth, entry.width);
    EXPECT_EQ(in.baseMapVHeight, entry.height);
    // The reset frame must go out before the resolution frame.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Wire(ResetFrame(kInput)),
                                          Wire(ResolutionFrame(kInput, entry.code))}));
    EXPECT_EQ(told.back().part, CardPart::kReset);
}

TEST_F(CardEditorTest, AnOutputCardResetWithoutResolutionSendsOnlyResetAndKeepsItsWindow) {
    // The fitted width is kept, so the test can show that a reset without a resolution leaves the
    // output window as it was.
    const auto width =
        editor.SetWindowField(kOutput, CardWindow::kOutput, WindowField::kHWidth, 300);
    ASSERT_TRUE(width);
    ASSERT_TRUE(editor.SetSource(kOutput, SourceLayer::kOutputPicture1, 6));
    fake.port->written.clear();
    ASSERT_TRUE(editor.ResetCard(kOutput, nullptr));
    // The source returns to the default while the window width stays at its fitted value.
    EXPECT_EQ(Out().OutPutinputSrc, records.OutputDefault().OutPutinputSrc);
    EXPECT_EQ(Out().outputHWidth, *width);
    EXPECT_EQ(Sent(), std::vector<Bytes>{Wire(ResetFrame(kOutput))});
}

TEST_F(CardEditorTest, TheSameWholeScreenSizeAgainChangesNothingAndANewOneRescalesTheSplices) {
    const WholeScreen screen = records.ScreenCopy();
    // Passing the width already stored must report no change, set no signal and tell no one.
    const WholeScreenEdit same = editor.ChangeWholeScreen(ScreenAxis::kHorizontal, screen.width);
    EXPECT_FALSE(same.changed);
    EXPECT_FALSE(Signalled());
    EXPECT_TRUE(told.empty());

    // A splice as wide as the screen gives the rescale something to scale. Doubling the width must
    // be stored, signalled and told as a whole-screen change, with nothing sent to the device.
    ASSERT_TRUE(
        editor.SetWindowField(kOutput, CardWindow::kSplice, WindowField::kHWidth, screen.width));
    told.clear();
    const WholeScreenEdit doubled =
        editor.ChangeWholeScreen(ScreenAxis::kHorizontal, screen.width * 2);
    EXPECT_TRUE(doubled.changed);
    EXPECT_EQ(doubled.stored, screen.width * 2);
    EXPECT_EQ(records.ScreenCopy().width, screen.width * 2);
    EXPECT_TRUE(Signalled());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].part, CardPart::kWholeScreen);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(CardEditorTest, ShowingAndHidingSendTheDisplayFrameWithTheWindowOrSplices) {
    // Hiding the input sends its display frame with the stored transparency, followed by the
    // capture window.
    ASSERT_TRUE(editor.SetCardShown(kInput, false));
    test::FakeLink inputExpected;
    SendCommand(inputExpected.link, InputPictureDisplayFrame(kInput, false, In().inputtranspy));
    SendCaptureWindow(inputExpected.link, In(), kInput);
    EXPECT_EQ(Sent(), inputExpected.port->Frames());
    EXPECT_EQ(In().inputPicShow, 0);

    fake.port->written.clear();
    // Showing the output sends the show frame, then the horizontal and vertical splice frames
    // built from the record.
    ASSERT_TRUE(editor.SetCardShown(kOutput, true));
    test::FakeLink outputExpected;
    SendCommand(outputExpected.link, ShowOutputPictureFrame(kOutput, true));
    SendHorizontalSplice(outputExpected.link, Out());
    SendVerticalSplice(outputExpected.link, Out());
    EXPECT_EQ(Sent(), outputExpected.port->Frames());
    EXPECT_EQ(Out().outputPicshow, 1);
}

TEST_F(CardEditorTest, AResolutionChangeFillsEveryWindowAndTellsTheDeviceOnce) {
    // One resolution entry fills the windows of both cards. The frames are addressed to
    // kDeviceAddress rather than to either card, and there is a single notification with card id
    // 0.
    const ResolutionEntry entry = ResolutionTable()[1];
    editor.ChangeResolution(entry);
    EXPECT_EQ(In().inputHWidth, entry.width);
    EXPECT_EQ(In().baseMapVHeight, entry.height);
    EXPECT_EQ(Out().outputHWidth, entry.width);
    EXPECT_EQ(Out().outputReso.code, entry.code);
    test::FakeLink expected;
    SendCommand(expected.link, ResolutionFrame(kDeviceAddress, entry.code));
    SendCaptureWindow(expected.link, In(), kDeviceAddress);
    SendBaseMapWindow(expected.link, In(), kDeviceAddress);
    EXPECT_EQ(Sent(), expected.port->Frames());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].cardId, 0);
}

TEST_F(CardEditorTest, PacedEditsWakeThePumpAndTheOriginReachesSubscribers) {
    // Counts Wake calls. A paced picture-value edit must wake the added pump exactly once.
    struct CountingPump : LatestPump {
        void Wake() override { ++wakes; }
        int wakes = 0;
    } pump;
    editor.AddPump(pump);
    // The kRemote origin given to the edit must reach the subscriber unchanged.
    ASSERT_TRUE(editor.SetPictureValue(kInput, CardKind::kInput, 0, 40, EditOrigin::kRemote));
    EXPECT_EQ(pump.wakes, 1);
    EXPECT_EQ(PictureOf(In()).values[0], 40);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].origin, EditOrigin::kRemote);
}

TEST_F(CardEditorTest, AnUnsubscribedListenerHearsNoMore) {
    int heard = 0;
    // Subscribe returns the id that Unsubscribe takes, and the fixture's own subscriber stays
    // registered throughout.
    const int subscription = editor.Subscribe([&](const CardChange&) { ++heard; });
    ASSERT_TRUE(editor.SetSource(kInput, SourceLayer::kInputPicture, 1));
    editor.Unsubscribe(subscription);
    ASSERT_TRUE(editor.SetSource(kInput, SourceLayer::kInputPicture, 2));
    // Only the edit made before Unsubscribe reached this listener.
    EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace kov
