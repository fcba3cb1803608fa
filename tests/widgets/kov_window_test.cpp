// The main window: start-up and shutdown, the card tree, the commands and the language.

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/link/command_log.h"
#include "core/store/language.h"
#include "core/store/project_file.h"
#include "core/store/settings.h"
#include "core/store/state_saver.h"
#include "core/store/text_codec.h"
#include "fixtures/frames.h"
#include "fixtures/outcome_text.h"
#include "fixtures/started_window.h"
#include "fixtures/test_program.h"
#include "support/full_disk.h"
#include "ui/input/input_field_host.h"
#include "ui/input/input_page.h"
#include "ui/input/input_page_ids.h"
#include "ui/kit/clock_text.h"
#include "ui/output/output_field_host.h"
#include "ui/output/output_page.h"
#include "ui/output/output_page_ids.h"
#include "ui/shell/kov_window.h"
#include "ui/shell/main_window_ids.h"

using kov::test::FindControl;
using kov::test::Frame;
using kov::test::Started;
using kov::test::TestProgram;
using Frames = std::vector<std::vector<std::uint8_t>>;
namespace main_ids = kov::ui::ids::main_window;
namespace input_ids = kov::ui::ids::input_page;
namespace base_map_ids = kov::ui::ids::base_map;
namespace output_ids = kov::ui::ids::output_page;

// Each private slot is one Qt Test case, and a slot with a _data twin runs once per row, taking
// that row's columns through QFETCH. Most cases start from a Started fixture and check its program
// and window members. The two that build TestProgram and CKovDlg themselves write the exit marker
// and the state file first, because Initialise reads them.
class KovWindowTest : public QObject {
    Q_OBJECT

private slots:
    void startUpLogsOpensThePortAndMarksTheRun() {
        Started s;
        // The tab prefix and the CRLF ending are both part of the match, so a longer log line that
        // only contains the word would not pass.
        QVERIFY(s.Log().find("\tInitsystem\r\n") != std::string::npos);
        QCOMPARE(s.Marker(), 0);
        QVERIFY(s.program.link.IsOpen());
        QCOMPARE(s.program.port->lastPort, 7);
        QCOMPARE(s.window->ResolutionList()->currentData().toInt(), 11);
        QCOMPARE(s.window->FadeEdit()->text(), QString("0"));
        // A first start: the shipped settings mark a normal exit and no state file was ever
        // saved, so nothing is asked or said.
        QCOMPARE(kov::Settings(KOV_DATA_DIR).ReadExitMarker(), 1);
        QVERIFY(s.program.dialogs.questions.isEmpty());
        QVERIFY(s.program.dialogs.messages.isEmpty());
    }

    // Each row breaks the read of the state file in its own way. Only the dangling-link row uses
    // marker 0, which also brings up the restore question.
    void stateFileThatCannotBeReadIsReported_data() {
        QTest::addColumn<int>("marker");
        QTest::addColumn<QString>("link");  // what useConfig.ini is made: a link, or a folder
        QTest::newRow("folder") << 1 << QString();
        QTest::newRow("read fails after the open") << 1 << QString("/proc/self/mem");
        // The relative target is never created, so the link dangles from the start.
        QTest::newRow("dangling link, after a crash") << 0 << QString("gone.ini");
    }

    void stateFileThatCannotBeReadIsReported() {
        QFETCH(int, marker);
        QFETCH(QString, link);
        TestProgram program;
        // The marker is written before the window is built, because Initialise reads it to decide
        // whether to ask about restoring.
        kov::Settings(program.dir.Path()).WriteExitMarker(marker);
        const auto state = program.dir / kov::kStateFileName;
        if (link.isEmpty())
            std::filesystem::create_directory(state);
        else
            std::filesystem::create_symlink(link.toStdString(), state);
        // One yes answer is queued for the restore question; only the marker 0 row uses it.
        program.dialogs.questionAnswers = {true};
        program.link.Close();
        kov::ui::CKovDlg window(program.Context());
        window.Initialise();
        // In every row the failure is reported exactly once, whichever way the read fails; only
        // the question count depends on the marker.
        QCOMPARE(program.dialogs.questions.size(), marker == 0 ? 1 : 0);
        QCOMPARE(program.dialogs.messages, QStringList{QString::fromStdString(kov::TextWithFile(
                                               program.language->Named("IDS_FIND_FILE"), state))});
    }

    // A full disk: the failing automatic save and the lost command-log lines are each said
    // once in the status bar, and again when writing works; the save is retried by itself.
    void storageFaultsAreSaidOnceAndAgainWhenTheyRecover() {
        Started s;
        // The bar is held by reference so it can be cleared directly, and a later repeat of the
        // fault would refill it.
        kov::ui::ElidingLabel& bar = *s.window->OutcomeLine();
        auto outcome = [&] { return kov::test::OutcomeText(*s.window); };
        auto text = [&](const char* key) {
            return QString::fromStdString(s.program.language->Text(key));
        };
        {
            // FullDisk only lasts for this block, so leaving the block ends the fault and lets the
            // retried save succeed.
            kov::test::FullDisk full;
            // Raising stateChanged makes the saver try to write the state file while the disk is
            // full.
            s.program.stateChanged.Set();
            QTRY_COMPARE(outcome(), text("IDS_STATE_SAVE_FAILED"));
            // The bar is cleared and then waited on while the fault goes on, so any second
            // announcement of the same failure would show up as text here.
            bar.clear();
            QTest::qWait(600);  // two more watcher ticks
            QCOMPARE(bar.text(), QString());
        }
        // Nothing asks for a new save after the block, so the longer timeout leaves room for the
        // saver's own retry.
        QTRY_COMPARE_WITH_TIMEOUT(outcome(), text("IDS_STATE_SAVE_BACK"), 5000);
        // The retried save left a state file that SavedInputShown can read back.
        QVERIFY(s.SavedInputShown(0) >= 0);
        {
            kov::test::FullDisk full;
            // This line is written while the disk is full, so it is dropped and announced.
            s.window->CommandLog()->WriteLine("lost");
            QTRY_COMPARE(outcome(), text("IDS_LOG_DROPPED"));
            bar.clear();
            QTest::qWait(600);
            QCOMPARE(bar.text(), QString());
        }
        // The first line written after the fault both announces the recovery and reaches the log
        // itself; the dropped line is never looked for.
        s.window->CommandLog()->WriteLine("kept");
        QTRY_COMPARE(outcome(), text("IDS_LOG_BACK"));
        QVERIFY(s.Log().find("\tkept\r\n") != std::string::npos);
    }

    void abnormalEndAsksBeforeRestoring_data() {
        QTest::addColumn<bool>("answer");
        QTest::newRow("restore") << true;
        QTest::newRow("keep defaults") << false;
    }

    void abnormalEndAsksBeforeRestoring() {
        QFETCH(bool, answer);
        TestProgram program;
        // Marker 0 records a run that did not end normally, and that is what makes Initialise ask
        // IDS_RESTART.
        kov::Settings(program.dir.Path()).WriteExitMarker(0);
        // The live records are set to 33 and saved as the state file, then reloaded from the
        // config so they return to their default. After that, only the state file carries 33.
        program.records.WithTables(
            [](auto& inputs, auto&, auto&) { inputs.At(0).inputFrameLight = 33; });
        kov::WriteProjectFile(program.dir / kov::kStateFileName, program.records.Snapshot());
        program.records.Load(program.config, program.dir.Path());
        // The queued answer decides the restore: yes takes 33 from the state file, no keeps the
        // reloaded default of 50.
        program.dialogs.questionAnswers = {answer};
        program.link.Close();
        kov::ui::CKovDlg window(program.Context());
        window.Initialise();
        QCOMPARE(program.dialogs.questions.size(), 1);
        QCOMPARE(program.dialogs.questions.front().toStdString(),
                 program.language->Named("IDS_RESTART"));
        // Either way the input diagram shows the frame of the cards' resolution.
        QCOMPARE(window.InputDiagram()->ResolutionCode(), 11);
        QCOMPARE(program.records.Snapshot().inputs.at(0).inputFrameLight, answer ? 33 : 50);
        // Initialise leaves the marker at 0 for the running session; only the confirmed close in
        // the shutdown test leads to 1.
        QCOMPARE(kov::Settings(program.dir.Path()).ReadExitMarker(), 0);
    }

    void shutdownCancelledKeepsRunning() {
        Started s;
        // The Rejected answer goes to the first modal dialog, and the next checks show that this
        // is CTipDlg. Refusing it makes close() return false.
        s.program.dialogs.dialogAnswers = {QDialog::Rejected};
        QVERIFY(!s.window->close());
        QCOMPARE(s.program.dialogs.modalDialogs.back(), QString("kov::ui::CTipDlg"));
        QCOMPARE(s.Marker(), 0);
        QVERIFY(s.Log().find("ExitSystem") == std::string::npos);
        QVERIFY(s.program.link.IsOpen());
    }

    void shutdownConfirmedSavesAndMarksTheNormalEnd() {
        // No dialog answer is queued here, and close() returning true shows that the confirmation
        // went ahead.
        Started s;
        // A width that is not a default is set so the read-back can only pass if close() saved the
        // live records.
        s.program.records.WithTables(
            [](auto&, auto& outputs, auto&) { outputs.At(2).spliceHWidth = 1234; });
        QVERIFY(s.window->close());
        QCOMPARE(s.Marker(), 1);
        QVERIFY(s.Log().find("\tExitSystem\r\n") != std::string::npos);
        QVERIFY(!s.program.link.IsOpen());
        // The size check only rules out an empty file; the read-back below checks what the file
        // holds.
        QVERIFY(s.program.dir.Read(kov::kStateFileName).size() > 2);
        // readBack is loaded from the config first, so 1234 can only come from ReadProjectFile.
        kov::CardRecords readBack;
        readBack.Load(s.program.config, s.program.dir.Path());
        kov::ReadProjectFile(s.program.dir / kov::kStateFileName, readBack);
        QCOMPARE(readBack.Snapshot().outputs.at(2).spliceHWidth, 1234);
    }

    void doubleClickTogglesTheCardOnce() {
        Started s;
        s.Show();
        QTreeWidgetItem* item = s.SlotItem(5);  // input card 129, shown by default
        QVERIFY(item);
        QCOMPARE(item->checkState(0), Qt::Checked);
        const QRect rect = s.window->Tree()->visualItemRect(item);
        // What a real double click delivers: press, release, press, double click, release.
        QWidget* viewport = s.window->Tree()->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, rect.center());
        QTest::mousePress(viewport, Qt::LeftButton, {}, rect.center());
        // The double-click event is built and sent by hand, with the local and global positions
        // both at the item's centre.
        QMouseEvent dbl(QEvent::MouseButtonDblClick, rect.center(),
                        viewport->mapToGlobal(rect.center()), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(viewport, &dbl);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, rect.center());
        QTest::qWait(QApplication::doubleClickInterval() +
                     50);  // a stray single click would fire now
        // Queued work is flushed before the frames are taken, so frames that are only posted are
        // counted as well.
        QCoreApplication::sendPostedEvents();
        const Frames frames = s.program.TakeFrames();
        // Two frames together with the unchecked box show that the card toggled exactly once. A
        // second toggle from the click or the double click would change the end state and the
        // count.
        QCOMPARE(frames.size(), std::size_t(2));
        QCOMPARE(frames[0], Frame({0x81, 0x06, 0x00, 0x00, 0x00, 0x55, 0x55, 0x55, 0x55, 0x55}));
        QCOMPARE(frames[1][3], std::uint8_t(0x05));
        QCOMPARE(item->checkState(0), Qt::Unchecked);
        QVERIFY(s.window->InputDiagram() != nullptr);
        // The record changes at once, while the state file only follows later through the saver.
        QCOMPARE(s.program.records.Snapshot().inputs.at(0).inputPicShow, 0);
        // The state saver picks the change up and writes the state file.
        QTRY_VERIFY_WITH_TIMEOUT(s.SavedInputShown(0) == 0, 5000);
    }

    // A remote client hides a card, then recalls a template: the tree's tick, the diagram and
    // the page follow once the window's thread runs, as after the operator's own commands.
    void aRemoteChangeShowsInTheTreeTheDiagramAndThePage() {
        Started s;
        s.Show();
        kov::CardEditor& editor = s.program.Context().editor;
        // A kRemote edit is handed to the window's thread, so nothing on screen changes until
        // sendPostedEvents runs.
        QVERIFY(editor.SetCardShown(129, false, kov::EditOrigin::kRemote));
        QCOMPARE(s.SlotItem(5)->checkState(0), Qt::Checked);  // not before the thread runs
        QCoreApplication::sendPostedEvents();
        QCOMPARE(s.SlotItem(5)->checkState(0), Qt::Unchecked);
        QVERIFY(s.window->InputDiagram()->Picture().IsCardHidden(129));

        auto* source = FindControl<QComboBox>(*s.window->InputPage(), input_ids::kSource);
        // This picks item 2 or item 3, whichever is not current, so the recalled source always
        // differs from what the page shows.
        const int other = source->itemData(source->currentIndex() == 2 ? 3 : 2).toInt();
        s.program.records.WithTables(
            [other](auto& inputs, auto&, auto&) { inputs.At(0).inputSrc = other; });
        // RecordsReplaced reports that the whole table was swapped, as a template recall does,
        // rather than a single field.
        editor.RecordsReplaced(kov::EditOrigin::kRemote);
        // Two flushes are needed because handling the first batch of posted events posts more
        // work, and that work is what reloads the page.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(source->currentData().toInt(), other);
    }

    void singleClickSelectsAfterTheDoubleClickTime() {
        Started s;
        s.Show();
        QTreeWidgetItem* item = s.SlotItem(2);  // output card 2
        // One plain click on output slot 2, with no second click after it.
        QTest::mouseClick(s.window->Tree()->viewport(), Qt::LeftButton, {},
                          s.window->Tree()->visualItemRect(item).center());
        // Just after the click the input page is still visible. The switch to the output page only
        // comes after the double-click time, so it is polled with QTRY_VERIFY.
        QVERIFY(s.window->InputPage()->isVisibleTo(s.window.get()));
        QTRY_VERIFY(s.window->OutputPage()->isVisibleTo(s.window.get()));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(s.window->OutputPage()->CurrentCardId(), 2);
        QCOMPARE(s.window->Tabs()->currentIndex(), 1);
        // Selecting a card only changes the view and sends nothing to the device.
        QVERIFY(s.program.TakeFrames().empty());
    }

    void resolutionChangeRewritesEveryWindow() {
        Started s;
        s.window->ChangeResolution(0);  // 1024 x 768
        const Frames frames = s.program.TakeFrames();
        // The first frame is compared whole; for the other two only the fourth byte is checked.
        QCOMPARE(frames.size(), std::size_t(3));
        QCOMPARE(frames[0], Frame({0x00, 0x02, 0x01, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}));
        QCOMPARE(frames[1][3], std::uint8_t(0x05));
        QCOMPARE(frames[2][3], std::uint8_t(0x04));
        const kov::RecordsSnapshot records = s.program.records.Snapshot();
        // Index 0 passed to ChangeResolution becomes code 1 in every input record, and the page's
        // list then shows data 1. The list index and the resolution code are therefore different
        // numbers, just as the start-up list shows data 11.
        for (const auto& r : records.inputs) {
            QCOMPARE(r.inputHWidth, 1024);
            QCOMPARE(r.baseMapVHeight, 768);
            QCOMPARE(int(r.inputResolution.code), 1);
        }
        for (const auto& r : records.outputs) {
            QCOMPARE(r.outputHWidth, 1024);
            QCOMPARE(r.outputVHeight, 768);
        }
        // The input page shows the new resolution and reloads the window of its card, and
        // then its base map tab.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(FindControl<QComboBox>(*s.window->InputPage(), input_ids::kResolution)
                     ->currentData()
                     .toInt(),
                 1);
        QCOMPARE(FindControl<QLineEdit>(*s.window->InputPage(), input_ids::kHWidth)->text(),
                 QString("1024"));
        QCOMPARE(FindControl<QLineEdit>(*s.window->InputPage(), base_map_ids::kHWidth)->text(),
                 QString("1024"));
    }

    void wholeScreenRedrawsTheWallAndResendsTheShownSplices() {
        Started s;
        s.Show();
        kov::ui::COutputPicCtrl& picture = s.window->OutputDiagram()->Picture();
        // Only cards 1 and 3 end up shown. ToggleCard is called only where the current state
        // differs, so this loop works from any starting state.
        for (int card : {1, 2, 3, 4}) {
            const bool wanted = card == 1 || card == 3;
            if (picture.IsCardHidden(card) == wanted)
                s.window->ToggleCard(card);  // output cards sit in slots 1 to 4
        }
        // The toggles' frames are flushed and thrown away, so only the whole-screen frames are
        // compared below.
        QCoreApplication::sendPostedEvents();
        s.program.TakeFrames();
        // The scale before the change is kept to prove that the layout is recomputed.
        const double before = s.window->OutputDiagram()->Layout().scales.hs;
        auto* box = FindControl<QLineEdit>(*s.window->OutputPage(), output_ids::kWholeScreenH);
        box->setText("1920");
        // Return commits the box the way the operator would; typing alone is not checked to send
        // anything.
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::sendPostedEvents();
        // Every default card spans 0..1920 of 3840: now 0..960 of 1920.
        const Frames expected = {Frame({1, 0x0C, 0x07, 0x80, 0, 0, 0x03, 0xC0, 0x55, 0x55}),
                                 Frame({1, 0x0D, 0x08, 0x70, 0, 0, 0x04, 0x38, 0x55, 0x55}),
                                 Frame({3, 0x0C, 0x07, 0x80, 0, 0, 0x03, 0xC0, 0x55, 0x55}),
                                 Frame({3, 0x0D, 0x08, 0x70, 0, 0, 0x04, 0x38, 0x55, 0x55})};
        // Only the shown cards appear in the frames, two per card; the hidden cards 2 and 4 are
        // not resent.
        QCOMPARE(s.program.TakeFrames(), expected);
        // The diagram is laid out for the new wall, half as wide as it is high: it keeps that
        // shape, so both scales agree up to a pixel.
        const auto& layout = s.window->OutputDiagram()->Layout();
        QVERIFY(layout.scales.hs != before);
        // hs is wall units per diagram pixel: with a diagram 480 pixels wide, hs would be 4, and 4
        // × 480 gives the 1920 typed.
        QCOMPARE(layout.scales.hs * layout.diagram.Width(), 1920.0);
        // The tolerance is the scale that two diagram pixels of rounding can cause, hs / width ×
        // 2.
        QVERIFY(qAbs(layout.scales.hs - layout.scales.vs) <
                layout.scales.hs / layout.diagram.Width() * 2);
    }

    void draggingAnOutputCellRewritesTheSpliceBoxes() {
        Started s;
        s.Show();
        // The output tab is brought forward so the picture being dragged is the one on show.
        s.window->Tabs()->setCurrentIndex(1);
        kov::ui::COutputPicCtrl& picture = s.window->OutputDiagram()->Picture();
        for (int card : {1, 2, 3, 4}) {
            if (picture.IsCardHidden(card) == (card == 2))
                s.window->ToggleCard(card);  // only card 2 on the wall
        }
        QCoreApplication::sendPostedEvents();
        s.program.TakeFrames();
        // The centre is worked out in diagram coordinates with integer halves, so the press lands
        // inside card 2's cell.
        const kov::diagram::Rect cell = picture.Model().CellOfCard(2)->rect;
        const kov::diagram::Point centre{(cell.left + cell.right) / 2,
                                         (cell.top + cell.bottom) / 2};
        // The press, move and release go straight to the picture's handlers rather than through Qt
        // mouse events, so the drag does not depend on where the widget sits on screen.
        picture.HandlePress(centre);
        picture.HandleMove({centre.x + 40, centre.y});
        picture.HandleRelease({centre.x + 40, centre.y});
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        const Frames frames = s.program.TakeFrames();
        QCOMPARE(frames.size(), std::size_t(2));  // the card's two splice commands
        const int moved = s.program.records.OutputCopy(2)->spliceHLocation;
        // The card starts at the left edge of the wall, so a drag to the right must give a
        // positive location.
        QVERIFY(moved > 0);
        // The drag also selects card 2 on the output page, and its box shows the stored location.
        QCOMPARE(s.window->OutputPage()->CurrentCardId(), 2);
        QCOMPARE(
            FindControl<QLineEdit>(*s.window->OutputPage(), output_ids::kSpliceHLocation)->text(),
            QString::number(moved));
    }

    void anEditOnTheInputPageReachesTheStateFile() {
        Started s;
        auto* box = FindControl<QLineEdit>(*s.window->InputPage(), input_ids::kHLocation);
        box->setText("40");
        QTest::keyClick(box, Qt::Key_Return);
        // Return sends exactly one frame at once, while the state file is polled later.
        QCOMPARE(s.program.TakeFrames().size(), std::size_t(1));
        QTRY_VERIFY_WITH_TIMEOUT(s.SavedInput(0).inputHLocation == 0, 5000);  // 40 + 1920
        // Changing the transparency combo is only sent once the posted events have been flushed.
        FindControl<QComboBox>(*s.window->InputPage(), input_ids::kTransparency)
            ->setCurrentIndex(3);
        QCoreApplication::sendPostedEvents();
        // The main window sends the transparency with the card's current show flag.
        QCOMPARE(s.program.TakeFrames(),
                 Frames{Frame({0x81, 0x06, 0x01, 0x03, 0x00, 0x55, 0x55, 0x55, 0x55, 0x55})});
        QTRY_VERIFY_WITH_TIMEOUT(s.SavedInput(0).inputtranspy == 3, 5000);
    }

    void openingAProjectSendsNothing() {
        Started s;
        const auto file = s.program.dir / "wall.scpx";
        // The file is written from the live records with input 1 hidden, so slot 6 must show
        // unchecked once the project is loaded.
        s.program.records.WithTables(
            [](auto& inputs, auto&, auto&) { inputs.At(1).inputPicShow = 0; });
        kov::WriteProjectFile(file, s.program.records.Snapshot());
        // Queueing the file answer lets OpenProject run without a real dialog, and the filter it
        // offered is recorded for the check below.
        s.program.dialogs.fileAnswers = {QString::fromStdString(file.string())};
        s.window->OpenProject(true);
        QCOMPARE(s.program.dialogs.fileFilters.back(), QString("KOV-Q730 File(*.scpx)"));
        QCoreApplication::sendPostedEvents();
        // Loading a project updates the tree and the records but sends nothing to the device.
        QVERIFY(s.program.TakeFrames().empty());
        QVERIFY(s.SlotItem(6));
        QCOMPARE(s.SlotItem(6)->checkState(0), Qt::Unchecked);
    }

    void factoryResetCancelledSendsNothing() {
        Started s;
        s.program.records.WithTables(
            [](auto& inputs, auto&, auto&) { inputs.At(0).inputFrameLight = 99; });
        // Refusing the confirmation cancels the whole reset: no frame is sent and the marked value
        // of 99 stays.
        s.program.dialogs.dialogAnswers = {QDialog::Rejected};
        s.window->FactoryReset();
        QVERIFY(s.program.TakeFrames().empty());
        QCOMPARE(s.program.records.Snapshot().inputs.at(0).inputFrameLight, 99);
    }

    void factoryResetConfirmedReloadsTheDefaults() {
        Started s;
        s.program.records.WithTables(
            [](auto& inputs, auto&, auto&) { inputs.At(0).inputFrameLight = 99; });
        // With no answer queued the reset goes ahead, sends one frame and reloads the default of
        // 50.
        s.window->FactoryReset();
        const Frames frames = s.program.TakeFrames();
        QCOMPARE(frames.size(), std::size_t(1));
        QCOMPARE(frames[0][3], std::uint8_t(0x13));
        QCOMPARE(s.program.records.Snapshot().inputs.at(0).inputFrameLight, 50);
    }

    void internalBusResetSendsOneFrameAndSwitchesTheBaseMaps() {
        Started s;
        s.program.records.WithTables([](auto& inputs, auto&, auto&) {
            // Every base map source is set to 10 first, so the value the reset writes shows as a
            // change everywhere.
            for (auto& r : inputs.Records())
                r.baseMapinputSrc = 10;
        });
        s.window->InternalBusReset();
        // The window's saver takes the state-changed signal at once, so the signal shows
        // as the new base maps reaching the state file.
        QTRY_COMPARE(s.SavedBaseMapSource(0), 13);
        QCOMPARE(FindControl<QComboBox>(*s.window->InputPage(), base_map_ids::kSource)
                     ->currentData()
                     .toInt(),
                 13);
        const Frames frames = s.program.TakeFrames();
        QCOMPARE(frames.size(), std::size_t(1));
        QCOMPARE(frames[0], Frame({0xF0, 0x11, 0x00, 0x0D, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}));
        for (const auto& r : s.program.records.Snapshot().inputs)
            QCOMPARE(r.baseMapinputSrc, 13);
    }

    void fadeTimeIsClampedAndSent_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("seconds");
        // Typing 7 is clamped to 5, 3 is kept, and an empty box stays empty and sends 0 seconds.
        QTest::newRow("seven") << "7"
                               << "5" << 5;
        QTest::newRow("three") << "3"
                               << "3" << 3;
        QTest::newRow("empty") << ""
                               << "" << 0;
    }

    void fadeTimeIsClampedAndSent() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, seconds);
        Started s;
        // The box is cleared first so its default "0" does not come before the typed digits and
        // turn 7 into "07".
        s.window->FadeEdit()->clear();
        // keyClicks types one key at a time, so the box limits what it shows as each character
        // arrives.
        QTest::keyClicks(s.window->FadeEdit(), typed);
        QCOMPARE(s.window->FadeEdit()->text(), shown);
        s.window->Button(main_ids::kFadePicture2)->click();
        const Frames frames = s.program.TakeFrames();
        QCOMPARE(frames.size(), std::size_t(1));
        // Only bytes 2, 5 and 11 are checked, and byte 11 must equal the seconds expected for the
        // row.
        QCOMPARE(frames[0][2], std::uint8_t(0x80));
        QCOMPARE(frames[0][5], std::uint8_t(0x01));
        QCOMPARE(int(frames[0][11]), seconds);
    }

    void serialToggleTwiceReopensWithTheCurrentSettings() {
        Started s;
        // The timeout is changed while the port is open, so seeing 3 after the reopen shows that
        // the reopen reads the link's current settings.
        s.program.link.timeout = 3;
        s.window->Button(main_ids::kPortToggle)->click();
        QVERIFY(!s.program.link.IsOpen());
        s.window->Button(main_ids::kPortToggle)->click();
        QVERIFY(s.program.link.IsOpen());
        QCOMPARE(s.program.port->lastTimeout, 3);
    }

    void openFailureSaysWhyWithTheSystemsReason_data() {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("key");
        // Each errno has its own message key; 0 falls back to the generic IDS_OPENCOM text.
        QTest::newRow("missing") << ENOENT << "IDS_PORT_MISSING";
        QTest::newRow("permission") << EACCES << "IDS_PORT_DENIED";
        QTest::newRow("busy") << EBUSY << "IDS_PORT_BUSY";
        QTest::newRow("reason unknown") << 0 << "IDS_OPENCOM";
    }

    void openFailureSaysWhyWithTheSystemsReason() {
        QFETCH(int, error);
        QFETCH(QString, key);
        Started s;
        // The link is closed so that the toggle tries to open it, and the fake port refuses with
        // the row's errno.
        s.program.link.Close();
        s.program.port->refuseOpen = true;
        s.program.port->openError = error;
        s.window->Button(main_ids::kPortToggle)->click();
        QVERIFY(!s.program.link.IsOpen());
        const QString text = QString::fromStdString(s.program.language->Text(key.toStdString()));
        QVERIFY(s.program.dialogs.messages.back().startsWith(text));
        QCOMPARE(s.program.dialogs.icons.back(), kov::ui::MessageIcon::kWarning);
        // section('%', 0, 0) keeps the text before the first '%' in the status template, the part
        // that does not depend on what gets filled in.
        QVERIFY(s.window->PortLine()->text().contains(
            QString::fromStdString(s.program.language->Text("IDS_STATUS_FAILED"))
                .section('%', 0, 0)));
        // With errno 0 there is no system reason to look for in the three places.
        if (error != 0) {
            QVERIFY(s.window->PortLine()->text().contains(std::strerror(error)));
            QVERIFY(s.program.dialogs.messages.back().endsWith(std::strerror(error)));
            QVERIFY(kov::test::OutcomeText(*s.window).contains(std::strerror(error)));
        }
    }

    // The device goes away mid-session: the port shows closed at the next watcher tick,
    // the same port is reopened once it is back and the operator is offered a
    // synchronisation, which then reaches the device.
    void vanishedDeviceIsReopenedWhenItComesBack() {
        Started s;
        kov::test::FakePort& port = *s.program.port;
        // Messages are cleared so the later empty check covers only what this test causes.
        s.program.dialogs.messages.clear();
        // The next write fails with EIO, and every reopen keeps failing with ENOENT until both are
        // cleared below.
        port.failWithErrno = EIO;
        port.refuseOpen = true;  // gone, and not back yet
        port.openError = ENOENT;
        // a fade: its frame finds the device gone
        s.window->Button(main_ids::kFadePicture1)->click();
        QVERIFY(!s.program.link.IsOpen());
        // Two ticks show that the waiting state holds and repeats the same outcome without raising
        // dialogs.
        for (int tick = 0; tick < 2; ++tick) {
            s.window->WatchPort();
            QVERIFY(!s.program.link.IsOpen());
            QCOMPARE(kov::test::OutcomeText(*s.window),
                     QString::fromStdString(s.program.language->Text("IDS_DEVICE_GONE")));
        }
        QVERIFY(s.program.dialogs.questions.isEmpty());
        QVERIFY(s.program.dialogs.messages.isEmpty());  // waiting is no error to announce

        // The device comes back: writes and opens succeed again, and a yes is queued for the
        // synchronisation question.
        port.failWithErrno.reset();
        port.refuseOpen = false;
        s.program.dialogs.questionAnswers = {true};
        // The spy is made before the tick, so the signal cannot fire before anyone is listening
        // for it.
        QSignalSpy done(s.window.get(), &kov::ui::CKovDlg::synchroniseFinished);
        s.window->WatchPort();
        QCoreApplication::sendPostedEvents();  // the question comes after the watcher's tick
        QVERIFY(s.program.link.IsOpen());
        QCOMPARE(port.lastPort, 7);
        QCOMPARE(s.program.dialogs.questions,
                 QStringList{QString::fromStdString(s.program.language->Text("IDS_DEVICE_BACK"))});
        // wait runs the event loop until synchroniseFinished fires, and only then are the sent
        // frames looked at.
        QVERIFY(done.wait(5000));
        QVERIFY(!s.program.TakeFrames().empty());
        // A further tick on the restored link asks nothing new.
        s.window->WatchPort();
        QCOMPARE(s.program.dialogs.questions.size(), 1);  // offered once
    }

    void portNumberOutsideTheRangeIsRefused_data() {
        QTest::addColumn<int>("port");
        QTest::newRow("none") << 0;
        QTest::newRow("255") << 255;
    }

    void portNumberOutsideTheRangeIsRefused() {
        QFETCH(int, port);
        Started s;
        s.program.link.Close();
        s.program.link.portNumber = port;
        // The open count is taken first; it stays the same, which shows that the number is refused
        // before any open is tried.
        const int opens = s.program.port->openCount;
        s.window->Button(main_ids::kPortToggle)->click();
        QVERIFY(!s.program.link.IsOpen());
        QCOMPARE(s.program.port->openCount, opens);
        QCOMPARE(s.program.dialogs.messages.back().toStdString(),
                 s.program.language->Named("IDS_COMEXIST"));
    }

    void languageSwitchRelabelsMenuAndTree() {
        Started s;
        // The first menu label is taken while the starting language is active, to prove that it
        // changes.
        const QString englishFile = s.window->menuBar()->actions().front()->text();
        s.window->SwitchLanguage("chinese");
        QCOMPARE(s.window->menuBar()->actions().front()->text().toStdString(),
                 s.program.language->Text("IDS_FILE"));
        QVERIFY(s.window->menuBar()->actions().front()->text() != englishFile);
        const auto root = s.window->Tree()->topLevelItem(0);
        QCOMPARE(root->text(0).toStdString(), s.program.language->Named("IDS_TREE_CARDLIST"));
        QCOMPARE(s.window->Tabs()->tabText(0).toStdString(),
                 s.program.language->Named("IDS_TABLE_INPUT"));
        // The chosen language is written to the settings, so it is kept for the next start.
        QCOMPARE(kov::Settings(s.program.dir.Path()).ReadLanguageName(100, ""),
                 std::string("chinese"));
    }

    void synchroniseSendsTheWholeRack() {
        Started s;
        QSignalSpy done(s.window.get(), &kov::ui::CKovDlg::synchroniseFinished);
        s.window->MenuAction(32791)->trigger();
        // The sending finishes asynchronously, so the frames are only taken once the signal has
        // fired.
        QVERIFY(done.wait(5000));
        const Frames frames = s.program.TakeFrames();
        // The expected count works out to 121 frames.
        QCOMPARE(frames.size(), std::size_t(1 + 12 * 4 + 18 * 4));
        QCOMPARE(frames[0], Frame({0x00, 0x02, 0x0B, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}));
    }

    void offlineScheduleOpensItsDialog() {
        Started s;
        // Messages from start-up are cleared so the empty check covers only this menu action.
        s.program.dialogs.messages.clear();
        s.window->MenuAction(32797)->trigger();
        QCOMPARE(s.program.dialogs.modalDialogs, QStringList{"kov::ui::COffLineScheduleDLg"});
        QVERIFY(s.program.dialogs.messages.isEmpty());
    }

    void templatesRecallAndStore() {
        Started s;
        s.window->MenuAction(32821)->trigger();  // store template 15
        Frames frames = s.program.TakeFrames();
        QCOMPARE(frames.size(), std::size_t(1));
        QCOMPARE(frames[0], Frame({0x00, 0x01, 0x00, 0x0E, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}));
        QVERIFY(std::filesystem::exists(s.program.dir / "Mode15.ini"));
        // Storing wrote Mode15.ini, and copying it to Mode8.ini gives the recall of template 8 a
        // file to read.
        std::filesystem::copy_file(s.program.dir / "Mode15.ini", s.program.dir / "Mode8.ini");
        s.window->MenuAction(32804)->trigger();  // recall template 8
        frames = s.program.TakeFrames();
        QCOMPARE(frames.size(), std::size_t(1));
        QCOMPARE(frames[0], Frame({0x00, 0x01, 0x01, 0x07, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}));
    }

    void enterAndEscapeNeverCloseTheWindow() {
        Started s;
        s.window->show();
        QTest::keyClick(s.window.get(), Qt::Key_Escape);
        // Escape and Return often end a dialog; here neither closes the window nor opens any
        // dialog.
        QTest::keyClick(s.window.get(), Qt::Key_Return);
        QVERIFY(s.window->isVisible());
        QVERIFY(s.program.dialogs.modalDialogs.isEmpty());
    }

    void clockTextFormat() {
        const QDateTime time(QDate(2013, 7, 9), QTime(4, 5, 6));
        // Month and day are written without padding, while the hours, minutes and seconds always
        // take two digits.
        QCOMPARE(kov::ui::ClockText(time), QString("2013/7/9 04:05:06"));
    }
};

// QTEST_MAIN builds the application and runs every slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(KovWindowTest)
#include "kov_window_test.moc"
