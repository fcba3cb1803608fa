/*
 * Tests how CardEditor turns edits into undo steps and what undo and redo do to the card records
 * and to the device. A fixture loads two input and two output cards from the shipped defaults into
 * CardRecords and drives a CardEditor over a fake link whose port keeps every written frame. Its
 * fake clock moves only when a test advances it, so merge windows are crossed on purpose. The
 * tests cover merging by control and time, the step limit, redo dropped by a new edit, the frames
 * sent on undo and redo, clearing by edits of other origins, grouped steps and history listeners.
 */
#include "app/undo_history.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/card_editor.h"
#include "app/templates.h"
#include "app/undo_frames.h"
#include "core/diagram/diagram_model.h"
#include "core/link/commands.h"
#include "core/link/latest_frames.h"
#include "core/store/auto_reset_event.h"
#include "core/store/card_records.h"
#include "core/store/picture_values.h"
#include "core/store/project_file.h"
#include "core/store/tables.h"
#include "support/fake_clock.h"
#include "support/fake_link.h"
#include "support/temp_dir.h"

namespace kov {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// Card ids the tests edit; the fixture's configuration lists kIn and kIn2 as input cards and kOut
// and kOut2 as output cards.
constexpr int kIn = 129;
constexpr int kIn2 = 130;
constexpr int kOut = 1;
constexpr int kOut2 = 2;

// Completes the checksum and copies the frame into plain bytes, so expected frames compare
// directly with what the fake port recorded.
Bytes Wire(CommandFrame frame) {
    CompleteChecksum(frame);
    return {frame.begin(), frame.end()};
}

// Keeps the frames' order, which matters because Sent is compared as an ordered list.
std::vector<Bytes> Wire(const std::vector<CommandFrame>& frames) {
    std::vector<Bytes> bytes;
    for (const CommandFrame& f : frames)
        bytes.push_back(Wire(f));
    return bytes;
}

// Two input and two output cards from the shipped defaults, an editor on a scripted port
// with a clock that moves only when told, and what the editor told its subscriber.
class UndoTest : public testing::Test {
protected:
    // Load reads the defaults from the temporary directory, so the shipped file is copied there
    // first; every CardChange the editor reports is appended to told for the tests to inspect.
    UndoTest() {
        std::filesystem::copy_file(std::filesystem::path(KOV_DATA_DIR) / kDefaultsFileName,
                                   dir.Path() / kDefaultsFileName);
        CardConfiguration config;
        config.inputCards = {{5, kIn}, {6, kIn2}};
        config.outputCards = {{1, kOut}, {2, kOut2}};
        EXPECT_TRUE(records.Load(config, dir.Path()));
        editor.Subscribe([this](const CardChange& change) { told.push_back(change); });
    }

    // The frames written since the last call, paced values waiting for the line included.
    std::vector<Bytes> Sent() {
        FlushLatest(fake.link);
        std::vector<Bytes> frames = fake.port->Frames();
        // Clearing the port's written bytes is what lets each call return only the frames written
        // since the previous one.
        fake.port->written.clear();
        return frames;
    }
    // These return copies, so a record taken before an edit keeps its old fields.
    InputCardRecord In(int card = kIn) const { return *records.InputCopy(card); }
    OutputCardRecord Out(int card = kOut) const { return *records.OutputCopy(card); }
    std::size_t Steps() { return editor.History().UndoCount(); }

    test::TempDir dir;
    test::FakeClock clock;
    test::FakeLink fake;
    CardRecords records;
    AutoResetEvent stateChanged;
    // Declared after records, fake, stateChanged and clock because members are built in
    // declaration order and the editor is handed references to all four.
    CardEditor editor{records, fake.link, stateChanged, clock};
    std::vector<CardChange> told;
};

// One edit of a sequence, then the time that passes before the next.
struct TimedEdit {
    std::function<void(CardEditor&)> edit;
    // How far the fake clock moves after the edit, before the next one runs.
    std::chrono::milliseconds pause;
};

struct MergeCase {
    const char* name;
    std::vector<TimedEdit> edits;
    std::size_t steps;
};

void Brightness(CardEditor& e, int card, int value) {
    e.SetPictureValue(card, CardKind::kInput, 0, value);
}

// The same control of the same card merges while each gap since the previous change stays under a
// second: the 900 ms drag spans 2.7 s yet is one step, while a gap of exactly 1000 ms splits it.
// Another item, card or window field splits too, an edit that ends at the start value leaves no
// step, and resets never merge.
TEST_F(UndoTest, ChangesOfOneControlWithinASecondAreOneStep) {
    const int base = In().inputFrameLight;
    const MergeCase cases[] = {
        {"a slider dragged",
         {{[&](CardEditor& e) { Brightness(e, kIn, base + 1); }, 100ms},
          {[&](CardEditor& e) { Brightness(e, kIn, base + 2); }, 100ms},
          {[&](CardEditor& e) { Brightness(e, kIn, base + 3); }, 0ms}},
         1},
        {"a long drag, never a second between two changes",
         {{[&](CardEditor& e) { Brightness(e, kIn, base + 1); }, 900ms},
          {[&](CardEditor& e) { Brightness(e, kIn, base + 2); }, 900ms},
          {[&](CardEditor& e) { Brightness(e, kIn, base + 3); }, 900ms},
          {[&](CardEditor& e) { Brightness(e, kIn, base + 4); }, 0ms}},
         1},
        {"the same control after a second",
         {{[&](CardEditor& e) { Brightness(e, kIn, base + 1); }, 1000ms},
          {[&](CardEditor& e) { Brightness(e, kIn, base + 2); }, 0ms}},
         2},
        {"another control at once",
         {{[&](CardEditor& e) { Brightness(e, kIn, base + 1); }, 10ms},
          {[](CardEditor& e) { e.SetPictureValue(kIn, CardKind::kInput, 1, 7); }, 0ms}},
         2},
        {"the same control of another card",
         {{[&](CardEditor& e) { Brightness(e, kIn, base + 1); }, 10ms},
          {[&](CardEditor& e) { Brightness(e, kIn2, base + 1); }, 0ms}},
         2},
        {"digits typed one by one",
         {{[](CardEditor& e) {
               e.SetWindowField(kOut, CardWindow::kOutput, WindowField::kHWidth, 8);
           },
           200ms},
          {[](CardEditor& e) {
               e.SetWindowField(kOut, CardWindow::kOutput, WindowField::kHWidth, 80);
           },
           200ms},
          {[](CardEditor& e) {
               e.SetWindowField(kOut, CardWindow::kOutput, WindowField::kHWidth, 800);
           },
           0ms}},
         1},
        {"two fields of one window",
         {{[](CardEditor& e) {
               e.SetWindowField(kOut, CardWindow::kOutput, WindowField::kHWidth, 800);
           },
           10ms},
          {[](CardEditor& e) {
               e.SetWindowField(kOut, CardWindow::kOutput, WindowField::kVHeight, 600);
           },
           0ms}},
         2},
        {"moved and back where it started",
         {{[&](CardEditor& e) { Brightness(e, kIn, base + 5); }, 100ms},
          {[&](CardEditor& e) { Brightness(e, kIn, base); }, 0ms}},
         0},
        {"the value it already had", {{[&](CardEditor& e) { Brightness(e, kIn, base); }, 0ms}}, 0},
        {"a reset twice at once stays two steps",
         {{[](CardEditor& e) { e.ResetCard(kOut, nullptr); }, 10ms},
          {[](CardEditor& e) { e.ResetCard(kOut, nullptr); }, 0ms}},
         2},
    };
    // Each case starts from a cleared history and its own snapshot; the five seconds added at the
    // end keep the next case's first edit from merging with this case's last.
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const RecordsSnapshot start = records.Snapshot();
        editor.History().Clear();
        for (const TimedEdit& e : c.edits) {
            e.edit(editor);
            clock.now += e.pause;
        }
        EXPECT_EQ(Steps(), c.steps);
        // Undoing every step brings every record back to the start.
        while (editor.Undo()) {
        }
        EXPECT_EQ(records.Snapshot(), start);
        clock.now += 5s;
    }
}

// An undo, then an edit 100 ms later on the same control: the undone step must not absorb it, so
// the history holds the first step and the new one, redo is gone, and one undo lands on base + 1.
TEST_F(UndoTest, AnUndoneStepIsNeverContinued) {
    const int base = In().inputFrameLight;
    Brightness(editor, kIn, base + 1);
    clock.now += 2s;
    Brightness(editor, kIn, base + 2);
    ASSERT_TRUE(editor.Undo());
    clock.now += 100ms;
    Brightness(editor, kIn, base + 3);  // a new step, though the control and time match
    EXPECT_EQ(Steps(), 2u);
    EXPECT_FALSE(editor.History().CanRedo());
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(In().inputFrameLight, base + 1);
}

// Each round makes two steps, source and picture item 1, with two seconds between rounds, so 105
// rounds give 210 steps of which kUndoStepLimit remain. Undoing all 100 leaves the state after 110
// edits, which is round 55, and that odd round set source 3.
TEST_F(UndoTest, TheHistoryKeepsTheNewestHundredSteps) {
    std::vector<RecordsSnapshot> states = {records.Snapshot()};
    for (int i = 1; i <= 105; ++i) {
        editor.SetSource(kIn, SourceLayer::kInputPicture, i % 2 == 0 ? 2 : 3);
        editor.SetPictureValue(kIn, CardKind::kInput, 1, i);  // keeps each step different
        clock.now += 2s;
        states.push_back(records.Snapshot());
    }
    // Two edits a round, each its own step.
    EXPECT_EQ(Steps(), kUndoStepLimit);
    int undone = 0;
    while (editor.Undo())
        ++undone;
    EXPECT_EQ(undone, 100);
    // The oldest steps went first: the records stand after the first 55 edits.
    EXPECT_EQ(records.Snapshot().inputs, states[55].inputs);
    EXPECT_EQ(In().inputSrc, 3);
}

// Undoing the second source change leaves it redoable; the gamma edit drops it, leaving two steps:
// the first source change and the gamma.
TEST_F(UndoTest, ANewEditForgetsWhatCouldBeRedone) {
    editor.SetSource(kOut, SourceLayer::kOutputPicture1, 3);
    editor.SetSource(kOut, SourceLayer::kOutputPicture2, 4);
    ASSERT_TRUE(editor.Undo());
    EXPECT_TRUE(editor.History().CanRedo());
    editor.SetGamma(kOut, 2);
    EXPECT_FALSE(editor.History().CanRedo());
    EXPECT_FALSE(editor.Redo());
    EXPECT_EQ(Steps(), 2u);
}

TEST_F(UndoTest, UndoAndRedoPutTheRecordsBackSignalAndTellEveryView) {
    const RecordsSnapshot before = records.Snapshot();
    editor.SetCardShown(kOut2, false);
    const RecordsSnapshot after = records.Snapshot();
    // Sent, told.clear and a zero wait drain what the edit itself produced, so the checks below
    // see only the undo's effects; the zero wait also consumes any pending signal of the
    // auto-reset event.
    Sent();
    told.clear();
    stateChanged.WaitFor(0ms);

    // The 3 returned here matches the three frames Sent reports below; the one change told to the
    // views is a records change with origin undo.
    ASSERT_EQ(editor.Undo(), 3);
    EXPECT_EQ(records.Snapshot(), before);
    EXPECT_TRUE(stateChanged.WaitFor(0ms));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].part, CardPart::kRecords);
    EXPECT_EQ(told[0].origin, EditOrigin::kUndo);
    // Shown again: the show frame, then the splices.
    const OutputCardRecord shown = Out(kOut2);
    EXPECT_EQ(Sent(),
              (std::vector<Bytes>{Wire(ShowOutputPictureFrame(kOut2, true)),
                                  Wire(HorizontalSpliceFrame(kOut2, HorizontalSpliceOf(shown))),
                                  Wire(VerticalSpliceFrame(kOut2, VerticalSpliceOf(shown)))}));

    ASSERT_EQ(editor.Redo(), 3);
    EXPECT_EQ(records.Snapshot(), after);
    // Redo hides the card again, so its first frame is the show frame with false.
    EXPECT_EQ(Sent()[0], Wire(ShowOutputPictureFrame(kOut2, false)));
    EXPECT_FALSE(editor.History().CanRedo());
    EXPECT_TRUE(editor.History().CanUndo());
}

TEST_F(UndoTest, NothingToUndoSendsAndTellsNothing) {
    EXPECT_FALSE(editor.Undo());
    EXPECT_FALSE(editor.Redo());
    // A step whose device frames are all the same: a colour of the picture word while
    // the word is off is stored, never sent.
    editor.SetPictureWordColour(kIn, 0, 200);
    ASSERT_EQ(Steps(), 1u);
    Sent();
    // The step exists but changes nothing the device shows, so Undo returns 0, no frame goes out,
    // and only the stored red value goes back to 0.
    EXPECT_EQ(editor.Undo(), 0);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(In().picWordRed, 0);
}

// What undoing an edit sends: the frames of the parts that differ, with the old values.
struct UndoFrameCase {
    const char* name;
    std::function<void(CardEditor&, CardRecords&, CSerialComm&, const std::filesystem::path&)> edit;
    // The frames expected, from the records before the edit.
    std::function<std::vector<CommandFrame>(const RecordsSnapshot&)> frames;
};

// Looks a card up by id in a snapshot; it throws when no record has that id, since a reference
// cannot be left empty.
const InputCardRecord& InputOf(const RecordsSnapshot& s, int card) {
    for (const InputCardRecord& r : s.inputs) {
        if (r.cardId == card)
            return r;
    }
    throw std::runtime_error("no input card");
}

const OutputCardRecord& OutputOf(const RecordsSnapshot& s, int card) {
    for (const OutputCardRecord& r : s.outputs) {
        if (r.cardId == card)
            return r;
    }
    throw std::runtime_error("no output card");
}

TEST_F(UndoTest, UndoSendsTheFramesThatBringTheDeviceBack) {
    const UndoFrameCase cases[] = {
        {"an output cell dragged in the diagram",
         [](CardEditor& e, CardRecords&, auto&, auto&) {
             // Both drags happen at one clock time, so undo takes the cell back to where it was
             // before the first drag, with one horizontal and one vertical splice frame.
             e.ApplyDiagramChange(CardKind::kOutput, {kOut, {100, 50, 800, 600}});
             e.ApplyDiagramChange(CardKind::kOutput, {kOut, {120, 50, 800, 600}});
         },
         [](const RecordsSnapshot& b) {
             const OutputCardRecord& r = OutputOf(b, kOut);
             return std::vector<CommandFrame>{HorizontalSpliceFrame(kOut, HorizontalSpliceOf(r)),
                                              VerticalSpliceFrame(kOut, VerticalSpliceOf(r))};
         }},
        {"an output cell moved sideways only",
         [](CardEditor& e, CardRecords& r, auto&, auto&) {
             // Only the horizontal location moves, by 64, so undo resends only the horizontal
             // splice.
             const OutputCardRecord o = *r.OutputCopy(kOut);
             e.ApplyDiagramChange(CardKind::kOutput, {kOut,
                                                      {o.spliceHLocation + 64, o.spliceVLocation,
                                                       o.spliceHWidth, o.spliceVHeight}});
         },
         [](const RecordsSnapshot& b) {
             const OutputCardRecord& r = OutputOf(b, kOut);
             return std::vector<CommandFrame>{HorizontalSpliceFrame(kOut, HorizontalSpliceOf(r))};
         }},
        {"an input cell resized",
         [](CardEditor& e, CardRecords&, auto&, auto&) {
             e.ApplyDiagramChange(CardKind::kInput, {kIn2, {0, 0, 640, 480}});
         },
         [](const RecordsSnapshot& b) {
             return std::vector<CommandFrame>{
                 CaptureWindowFrame(kIn2, CaptureWindowOf(InputOf(b, kIn2)))};
         }},
        {"a slider dragged",
         [](CardEditor& e, CardRecords&, auto&, auto&) {
             // Thirty values at one clock time merge into one step, so undo sends one saturation
             // frame with the value from before the drag, not thirty.
             for (int v = 1; v <= 30; ++v)
                 e.SetPictureValue(kOut2, CardKind::kOutput, 2, v);
         },
         [](const RecordsSnapshot& b) {
             return std::vector<CommandFrame>{
                 PictureQualityFrame(kOut2, CardKind::kOutput, PictureItem::kSaturation,
                                     OutputOf(b, kOut2).outputFrameSaturation)};
         }},
        {"a whole-screen width: every rescaled splice",
         [](CardEditor& e, CardRecords&, auto&, auto&) {
             // The new width rescales every output card's horizontal splice, so undo sends one
             // such frame per output card, in snapshot order.
             e.ChangeWholeScreen(ScreenAxis::kHorizontal, 1920);
         },
         [](const RecordsSnapshot& b) {
             std::vector<CommandFrame> frames;
             for (const OutputCardRecord& r : b.outputs)
                 frames.push_back(HorizontalSpliceFrame(static_cast<std::uint8_t>(r.cardId),
                                                        HorizontalSpliceOf(r)));
             return frames;
         }},
        {"an input card hidden",
         [](CardEditor& e, CardRecords&, auto&, auto&) { e.SetCardShown(kIn, false); },
         [](const RecordsSnapshot& b) {
             const InputCardRecord& r = InputOf(b, kIn);
             return std::vector<CommandFrame>{InputPictureDisplayFrame(kIn, true, r.inputtranspy),
                                              CaptureWindowFrame(kIn, CaptureWindowOf(r))};
         }},
        {"the picture word switched on",
         [](CardEditor& e, CardRecords&, auto&, auto&) {
             e.SetPictureWordColour(kIn, 1, 99);  // stored while off
             // Colour and state are different controls, so this makes two steps, undone newest
             // first.
             e.SetPictureWordFlag(kIn, PictureWordFlag::kState, 1);
         },
         [](const RecordsSnapshot& b) {
             // The word goes off again with the colour stored; taking the colour back while
             // the word is off sends nothing.
             InputCardRecord off = InputOf(b, kIn);
             off.picWordGreen = 99;
             return std::vector<CommandFrame>{PictureWordFrame(kIn, PictureWordOf(off))};
         }},
        {"a template recalled: the records it replaced",
         [](CardEditor& e, CardRecords& r, CSerialComm& link, const std::filesystem::path& dir) {
             RecordsSnapshot stored = r.Snapshot();
             stored.inputs[1].inputSrc = 4;
             stored.outputs[0].outputFrameGamma = 3;
             stored.outputs[1].isSpliceDouble = 1;
             ASSERT_TRUE(WriteProjectFile(dir / TemplateFileName(2), stored));
             // The step stays open until the lambda returns, so the recall, which works on the
             // link and the records directly, is recorded for undo; undo is expected to send only
             // the three fields the template changed.
             const CardEditor::Step step = e.BeginStep();
             RecallTemplate(link, r, dir, 2);
         },
         [](const RecordsSnapshot& b) {
             return std::vector<CommandFrame>{
                 SelectSourceFrame(kIn2, kInputLayerPicture, InputOf(b, kIn2).inputSrc),
                 PictureQualityFrame(kOut, CardKind::kOutput, PictureItem::kGamma,
                                     OutputOf(b, kOut).outputFrameGamma),
                 Picture2SpliceFrame(kOut2, OutputOf(b, kOut2).isSpliceDouble)};
         }},
    };
    // For each case: clear the history, move the clock past any merge, make the edit and drain its
    // frames, then undo every step and expect the records back along with exactly the case's
    // frames.
    for (const UndoFrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        editor.History().Clear();
        clock.now += 5s;
        const RecordsSnapshot before = records.Snapshot();
        c.edit(editor, records, fake.link, dir.Path());
        const RecordsSnapshot after = records.Snapshot();
        Sent();
        ASSERT_TRUE(editor.History().CanUndo());
        ASSERT_TRUE(editor.Undo());
        while (editor.History().CanUndo())  // the earlier steps of the case
            editor.Undo();
        EXPECT_EQ(records.Snapshot(), before);
        EXPECT_EQ(Sent(), Wire(c.frames(before)));
        // Redo makes every step again, the device following.
        while (editor.Redo()) {
        }
        EXPECT_EQ(records.Snapshot(), after);
        // Redoing every step must send exactly what TransitionFrames gives for going from before
        // to after; the final undo puts the records back for the next case.
        EXPECT_EQ(Wire(TransitionFrames(before, after)), Sent());
        while (editor.Undo()) {
        }
        Sent();
    }
}

TEST_F(UndoTest, UndoingACardResetSendsEveryFieldThatDiffersFromTheDefaults) {
    const InputCardRecord defaults = records.InputDefault();
    editor.SetPictureValue(kIn, CardKind::kInput, 0, defaults.inputFrameLight + 7);
    // Picks whichever of sources 3 and 4 differs from the default, so undoing the reset has to
    // resend the source.
    editor.SetSource(kIn, SourceLayer::kInputPicture, defaults.inputSrc == 3 ? 4 : 3);
    editor.SetColorTemperature(kIn, CardKind::kInput, 2);
    const InputCardRecord edited = In();
    Sent();
    ASSERT_TRUE(editor.ResetCard(kIn, nullptr));
    // A reset sends only the reset frame, whatever fields it discards.
    EXPECT_EQ(Sent(), std::vector<Bytes>{Wire(ResetFrame(kIn))});
    told.clear();

    ASSERT_TRUE(editor.Undo());
    // After the show and window frames, the edited values follow as brightness, colour temperature
    // and source, which is not the order the edits were made in.
    EXPECT_EQ(In(), edited);
    // The device holds the defaults, hidden: the card is shown again with its window, and
    // every edited value goes back.
    EXPECT_EQ(
        Sent(),
        (std::vector<Bytes>{
            Wire(InputPictureDisplayFrame(kIn, true, edited.inputtranspy)),
            Wire(CaptureWindowFrame(kIn, CaptureWindowOf(edited))),
            Wire(PictureQualityFrame(kIn, CardKind::kInput, PictureItem::kBrightness,
                                     edited.inputFrameLight)),
            Wire(PictureQualityFrame(kIn, CardKind::kInput, PictureItem::kColorTemperature, 2)),
            Wire(SelectSourceFrame(kIn, kInputLayerPicture, edited.inputSrc))}));

    // Redo resets the card again, and the window hides it as after the reset.
    told.clear();
    ASSERT_TRUE(editor.Redo());
    EXPECT_EQ(Sent(), std::vector<Bytes>{Wire(ResetFrame(kIn))});
    // A redone reset reports two changes; the second is the reset itself, with origin undo.
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1].cardId, kIn);
    EXPECT_EQ(told[1].part, CardPart::kReset);
    EXPECT_EQ(told[1].origin, EditOrigin::kUndo);
}

TEST_F(UndoTest, AResetWithAResolutionIsRedoneWithIt) {
    // A reset given a resolution entry resends that resolution on redo, right after the reset
    // frame.
    const ResolutionEntry entry = ResolutionTable()[0];
    editor.SetSource(kOut, SourceLayer::kOutputPicture1, 3);
    ASSERT_TRUE(editor.ResetCard(kOut, &entry));
    ASSERT_TRUE(editor.Undo());
    Sent();
    ASSERT_TRUE(editor.Redo());
    const std::vector<Bytes> frames = Sent();
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames[0], Wire(ResetFrame(kOut)));
    EXPECT_EQ(frames[1], Wire(ResolutionFrame(kOut, entry.code)));
}

TEST_F(UndoTest, OthersChangesClearTheHistory) {
    struct Case {
        const char* name;
        std::function<void(CardEditor&)> change;
        bool cleared;
    };
    const Case cases[] = {
        {"a remote client's edit", [](CardEditor& e) { e.SetGamma(kOut2, 3, EditOrigin::kRemote); },
         true},
        {"a schedule's edit",
         [](CardEditor& e) { e.SetCardShown(kIn2, false, EditOrigin::kSchedule); }, true},
        {"a remote edit that changes nothing",
         [](CardEditor& e) {
             e.SetGamma(kOut2, e.Records().OutputCopy(kOut2)->outputFrameGamma,
                        EditOrigin::kRemote);
         },
         false},
        {"records replaced by a remote client",
         [](CardEditor& e) { e.RecordsReplaced(EditOrigin::kRemote); }, true},
        {"a factory reset", [](CardEditor& e) { e.FactoryResetDevice(); }, true},
        {"a remote edit within the window's open step",
         [](CardEditor& e) {
             const CardEditor::Step step = e.BeginStep();
             e.SetSource(kIn, SourceLayer::kInputPicture, 2);
             // A remote edit clears the history even while the window's step is open.
             e.SetGamma(kOut2, 1, EditOrigin::kRemote);
         },
         true},
    };
    // Each case first makes two steps and undoes one, so both an undo and a redo exist; the change
    // must then clear both, except for a remote edit that sets the value already held.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor.History().Clear();
        editor.SetSource(kOut, SourceLayer::kOutputPicture1, 2);
        editor.SetSource(kOut, SourceLayer::kOutputPicture1, 3);
        ASSERT_TRUE(editor.Undo());
        c.change(editor);
        EXPECT_EQ(!editor.History().CanUndo() && !editor.History().CanRedo(), c.cleared);
        clock.now += 5s;
    }
}

TEST_F(UndoTest, AGroupOfEditsIsOneStep) {
    const RecordsSnapshot before = records.Snapshot();
    {
        // The step ends when the block closes, so the three edits of different kinds and cards
        // undo together.
        const CardEditor::Step step = editor.BeginStep();
        editor.SetSource(kIn, SourceLayer::kInputPicture, 2);
        editor.SetCardShown(kOut, false);
        editor.ChangeWholeScreen(ScreenAxis::kVertical, 1080);
    }
    EXPECT_EQ(Steps(), 1u);
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(records.Snapshot(), before);
}

TEST_F(UndoTest, HistoryListenersHearEveryChange) {
    int heard = 0;
    // SetGamma, Undo, Redo and FactoryResetDevice each call the listener once, four calls in all;
    // after Unsubscribe with the returned id nothing more is heard.
    const int subscription = editor.History().Subscribe([&] { ++heard; });
    editor.SetGamma(kOut, 1);
    editor.Undo();
    editor.Redo();
    editor.FactoryResetDevice();
    EXPECT_EQ(heard, 4);
    editor.History().Unsubscribe(subscription);
    editor.SetGamma(kOut, 2);
    EXPECT_EQ(heard, 4);
}

}  // namespace
}  // namespace kov
