// Running an online schedule in the program: the runner window starts and stops the main
// window's run, timer 3's ticks (driven here by a fake clock) fire what fell due, script
// entries wait for a running synchronisation, and failures never open a message box.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>

#include "app/synchronise.h"
#include "core/schedule/schedule_file.h"
#include "core/store/project_file.h"
#include "core/store/settings.h"
#include "core/store/text_codec.h"
#include "fixtures/frames.h"
#include "fixtures/outcome_text.h"
#include "fixtures/test_program.h"
#include "support/schedule_entries.h"
#include "ui/schedule/schedule_ids.h"
#include "ui/schedule/schedule_runner_dialog.h"
#include "ui/shell/kov_window.h"

using kov::ScheduleEntry;
using kov::test::PaddedFrame;
using kov::test::Script;
using kov::test::Switch;
using kov::test::TestProgram;
using kov::ui::CKovDlg;
using kov::ui::CRunScheduleDlg;
using Frames = std::vector<std::vector<std::uint8_t>>;
namespace runner_ids = kov::ui::ids::schedule_runner;

namespace {

// Upper bound in milliseconds for the QTRY waits on the synchronisations, which finish through the
// event loop.
constexpr int kWaitMs = 10000;

// The main window started on the test port, its run reading the test's clock, which
// stands at 2026-12-10 08:00:00.
struct Running {
    Running() {
        program.AddPort(7);
        kov::Settings(program.dir.Path()).WriteExitMarker(1);
        // The link is closed before the window is built.
        program.link.Close();  // the window opens it itself
        window = std::make_unique<CKovDlg>(program.Context());
        window->Initialise();
        // The clock is set after Initialise, and the run reads the test's clock from then on.
        window->SetClock(program.clock);
        // Delivers events posted during start-up before the test goes on.
        QCoreApplication::sendPostedEvents();
        At(0);
        // Frames and messages from start-up are discarded so each test sees only its own.
        program.TakeFrames();
        program.dialogs.messages.clear();
    }

    // Writes the schedule under the test directory and returns its path. A write failure aborts
    // the whole run with qFatal.
    QString Saved(const kov::Schedule& schedule, const char* name = "run.smfx") {
        const auto path = program.dir / name;
        if (!kov::SaveSchedule(path, schedule))
            qFatal("cannot write the schedule");
        return QString::fromStdString(path.string());
    }

    void At(int minute, int second) { program.clock.SetLocal(2026, 12, 10, 8, minute, second); }
    // At(second) means 08:00 and that many seconds.
    void At(int second) { At(0, second); }
    // Sets the clock and calls ScheduleTick directly instead of waiting for timer 3, then returns
    // the frames that tick wrote.
    Frames TickAt(int second) {
        At(second);
        window->ScheduleTick();
        return program.TakeFrames();
    }

    QString Text(const char* key) const {
        return QString::fromStdString(program.language->Text(key));
    }
    QString Status() const { return kov::test::OutcomeText(*window); }
    // Joins every file in command_log, dropping each file's first two bytes and converting the
    // rest from UTF-16 little endian to UTF-8.
    std::string Log() const {
        std::string text;
        for (const auto& e : std::filesystem::directory_iterator(program.dir / "command_log"))
            text += kov::Utf16LeToUtf8(
                program.dir.Read("command_log/" + e.path().filename().string()).substr(2));
        return text;
    }

    TestProgram program;
    std::unique_ptr<CKovDlg> window;
};

QPushButton* Button(CRunScheduleDlg& dialog, int id) {
    return kov::test::RequireControl<QPushButton>(dialog, id);
}

}  // namespace

class ScheduleRunTest : public QObject {
    Q_OBJECT

private slots:
    void runnerWindowStartsAndStopsTheMainWindowsRun() {
        Running r;
        // The first argument of Switch is the second the entry falls due; the later ticks show
        // this.
        const QString path = r.Saved({Switch(5, 131, 1, 8), Switch(0, 1, 2, 10)});
        CRunScheduleDlg dialog(r.program.Context(), *r.window, r.window.get());
        QCOMPARE(dialog.objectName(), QString("CRunScheduleDlg"));
        QCOMPARE(Button(dialog, runner_ids::kStartStop)->text(), r.Text("IDS_SCHEDULE_START"));
        QVERIFY(
            !kov::test::RequireControl<QLineEdit>(dialog, runner_ids::kClock)->text().isEmpty());

        // Start with no file chosen shows IDS_SCHEDULE_SECLECT and starts nothing.
        Button(dialog, runner_ids::kStartStop)->click();  // no file chosen yet
        QCOMPARE(r.program.dialogs.messages, QStringList{r.Text("IDS_SCHEDULE_SECLECT")});
        // A file that cannot be read is not taken.
        r.program.dialogs.fileAnswers = {
            QString::fromStdString((r.program.dir / "no.smfx").string()), path};
        Button(dialog, runner_ids::kBrowse)->click();
        QCOMPARE(r.program.dialogs.messages.back(), r.Text("IDS_FILEOPEN_FAILED"));
        QVERIFY(dialog.Path().isEmpty());
        Button(dialog, runner_ids::kBrowse)->click();
        auto* list = kov::test::RequireControl<QTreeWidget>(dialog, runner_ids::kScheduleList);
        QCOMPARE(list->topLevelItemCount(), 2);
        // Rows as the operator reads them: numbered from 1, cards and pictures by name.
        QCOMPARE(list->topLevelItem(0)->text(0), QString("1"));
        QCOMPARE(list->topLevelItem(0)->text(5), QString("VGA,Input card 3,Picture 1"));
        QCOMPARE(list->topLevelItem(1)->text(5), QString("DVI,Output card 1,Picture 2"));
        QCOMPARE(kov::test::RequireControl<QLineEdit>(dialog, runner_ids::kSchedulePath)->text(),
                 path);

        // A refused confirmation leaves the run stopped; the next click starts it.
        r.program.dialogs.questionAnswers = {false};
        Button(dialog, runner_ids::kStartStop)->click();
        QVERIFY(!r.window->ScheduleRunning());
        Button(dialog, runner_ids::kStartStop)->click();
        QCOMPARE(r.program.dialogs.questions.back(), r.Text("IDS_SCHEDULE_START"));
        QVERIFY(dialog.Running());
        QVERIFY(r.window->ScheduleRunning());
        QVERIFY(r.window->ScheduleTimer()->isActive());
        QCOMPARE(Button(dialog, runner_ids::kStartStop)->text(), r.Text("IDS_SCHEDULE_STOP"));
        // Browse and Close are disabled while the run goes on.
        QVERIFY(!Button(dialog, runner_ids::kBrowse)->isEnabled());
        QVERIFY(!Button(dialog, runner_ids::kClose)->isEnabled());
        // The status names the next entry: entry 1 at 08:00:05.
        QVERIFY(r.window->ScheduleStatus()->text().startsWith(
            r.Text("IDS_SCHEDULE_RUNNING").arg("2026-12-10 08:00:05  1: ")));

        // Opened again during the run, the window shows the run and offers Stop.
        CRunScheduleDlg again(r.program.Context(), *r.window, r.window.get());
        QVERIFY(again.Running());
        QCOMPARE(again.Path(), path);
        QCOMPARE(Button(again, runner_ids::kStartStop)->text(), r.Text("IDS_SCHEDULE_STOP"));
        QCOMPARE(kov::test::RequireControl<QTreeWidget>(again, runner_ids::kScheduleList)
                     ->topLevelItemCount(),
                 2);
        // Stop asks with the stop text; it stops timer 3 and clears the status.
        Button(again, runner_ids::kStartStop)->click();
        QCOMPARE(r.program.dialogs.questions.back(), r.Text("IDS_SCHEDULE_STOP"));
        QVERIFY(!r.window->ScheduleRunning());
        QVERIFY(!r.window->ScheduleTimer()->isActive());
        QVERIFY(r.window->ScheduleStatus()->text().isEmpty());
        QVERIFY(Button(again, runner_ids::kClose)->isEnabled());

        // A file that disappeared after it was chosen is not started.
        std::filesystem::remove(path.toStdString());
        r.program.dialogs.messages.clear();
        Button(again, runner_ids::kStartStop)->click();
        QCOMPARE(r.program.dialogs.messages, QStringList{r.Text("IDS_FIND_FILE") + "\n" + path});
        QVERIFY(!r.window->ScheduleRunning());
        // The command log kept the start of the earlier run.
        QVERIFY(r.Log().find("Schedule: run started: " + path.toStdString()) != std::string::npos);
    }

    void channelSwitchesFireAtTheirSecondOnceEvenWhenATickIsLate() {
        Running r;
        QVERIFY(r.window->StartSchedule(
            r.Saved({Switch(2, 131, 1, 8), Switch(4, 1, 2, 10), Switch(6, 2, 1, 13)})
                .toStdString()));
        // Nothing is due at second 1.
        QVERIFY(r.TickAt(1).empty());
        QCOMPARE(r.TickAt(2), Frames{PaddedFrame({0x83, 0x11, 0x00, 0x08})});
        // An entry fires only once, even with a second tick in the same second.
        QVERIFY(r.TickAt(2).empty());  // a second tick within the same second
        // The entry due at 4 fires on the late tick at 5.
        QCOMPARE(r.TickAt(5), Frames{PaddedFrame({0x01, 0x11, 0x01, 0x0A})});  // 3 and 4 skipped
        // The status now names the next entry, due at 08:00:06.
        QVERIFY(r.window->ScheduleStatus()->text().contains("08:00:06"));
        // The last entry fires and ends the run.
        QCOMPARE(r.TickAt(6), Frames{PaddedFrame({0x02, 0x11, 0x00, 0x0D})});
        QVERIFY(!r.window->ScheduleRunning());
        QVERIFY(!r.window->ScheduleTimer()->isActive());
        QCOMPARE(r.window->ScheduleStatus()->text(), r.Text("IDS_SCHEDULE_ENDED"));
        QVERIFY(r.Log().find("Schedule: run ended: the last entry fired") != std::string::npos);
        QVERIFY(r.program.dialogs.messages.isEmpty());
    }

    // The schedule's field speaks the language switched to, while the run goes on and
    // after it has ended.
    void scheduleStateFollowsTheLanguage() {
        Running r;
        QVERIFY(r.window->StartSchedule(
            r.Saved({Switch(2, 131, 1, 8), Switch(4, 1, 2, 10)}).toStdString()));
        const QString english = r.window->ScheduleStatus()->text();
        r.window->MenuAction(32800)->trigger();  // Chinese
        const QString running = r.Text("IDS_SCHEDULE_RUNNING");
        // Only the part of the running text before its placeholder is compared, since the rest
        // holds the time and entry.
        QVERIFY(r.window->ScheduleStatus()->text().startsWith(running.left(running.indexOf('%'))));
        QVERIFY(r.window->ScheduleStatus()->text() != english);
        // The switched text still names the next entry, due at 08:00:02.
        QVERIFY(r.window->ScheduleStatus()->text().contains("08:00:02"));
        // The tick at 4 fires the last entry, so the status shows the ended text, which then
        // follows the switch back to English.
        r.TickAt(4);
        QCOMPARE(r.window->ScheduleStatus()->text(), r.Text("IDS_SCHEDULE_ENDED"));
        r.window->MenuAction(32801)->trigger();  // English
        QCOMPARE(r.window->ScheduleStatus()->text(), r.Text("IDS_SCHEDULE_ENDED"));
        QVERIFY(r.window->ScheduleStatus()->toolTip().startsWith(r.Text("IDS_SCHEDULE_ENDED")));
    }

    void entriesDueInALongGapAreSkippedAndLogged() {
        Running r;
        QVERIFY(r.window->StartSchedule(
            r.Saved({Switch(30, 131, 1, 8), Switch(0, 1, 2, 10)}).toStdString()));
        // 08:10:00, ten minutes after the last tick.
        r.At(10, 0);  // ten minutes without a tick: the computer slept
        r.window->ScheduleTick();
        // The overdue entry sends no frame.
        QVERIFY(r.program.TakeFrames().empty());
        // The status and the log name the entry as the list numbers it, from 1.
        QCOMPARE(r.Status(), r.Text("IDS_SCHEDULE_SKIPPED").arg(1));
        QVERIFY(r.Log().find("entry 1 skipped") != std::string::npos);
        // A skipped entry does not stop the run.
        QVERIFY(r.window->ScheduleRunning());
        QVERIFY(r.program.dialogs.messages.isEmpty());
    }

    void scriptEntryWaitsForARunningSynchronisation() {
        Running r;
        const auto project = r.program.dir / "wall.scpx";
        // A project file equal to the records but with input 0's source set to 10.
        const kov::RecordsSnapshot original = r.program.records.Snapshot();
        kov::RecordsSnapshot edited = original;
        edited.inputs.at(0).inputSrc = 10;
        QVERIFY(kov::WriteProjectFile(project, edited));
        QVERIFY(r.window->StartSchedule(
            r.Saved({Script(1, project), Switch(2, 131, 2, 8)}).toStdString()));
        // Counts synchroniseFinished signals from the operator's synchronisation and the script's.
        QSignalSpy synchronised(r.window.get(), &CKovDlg::synchroniseFinished);
        r.window->SynchroniseDevice();  // the operator's, still running at the tick
        r.At(2);
        // The tick at 2 finds both entries due while a synchronisation runs, so both are kept
        // pending.
        r.window->ScheduleTick();
        QCOMPARE(r.window->PendingScheduleEntries(), std::size_t(2));
        QTRY_COMPARE_WITH_TIMEOUT(synchronised.count(), 2, kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(r.window->PendingScheduleEntries(), std::size_t(0), kWaitMs);
        const Frames frames = r.program.TakeFrames();
        // Frames written by one synchronisation, as SynchroniseFrameCount gives them.
        const std::size_t sync = kov::SynchroniseFrameCount(4, 4);
        // Two synchronisations and then the one switch frame.
        QCOMPARE(frames.size(), 2 * sync + 1);
        // The switch is written last, after the script's synchronisation.
        QCOMPARE(frames.back(), PaddedFrame({0x83, 0x11, 0x01, 0x08}));
        // The records now hold the project file's source, 10.
        QCOMPARE(r.program.records.Snapshot().inputs.at(0).inputSrc, 10);
        QVERIFY(r.program.dialogs.messages.isEmpty());
    }

    void failuresGoToTheLogAndTheStatusBarOnly() {
        Running r;
        const auto project = r.program.dir / "gone.scpx";
        QVERIFY(kov::WriteProjectFile(project, r.program.records.Snapshot()));
        QVERIFY(r.window->StartSchedule(
            r.Saved({Script(1, project), Switch(2, 131, 1, 8), Switch(9, 1, 1, 8)}).toStdString()));
        // The project is removed after the run starts, so the script entry at 1 finds no file.
        std::filesystem::remove(project);
        QVERIFY(r.TickAt(1).empty());
        QCOMPARE(r.Status(), r.Text("IDS_SCHEDULE_SKIPPED").arg(1));
        // Closing the link makes the switch at 2 fail to write.
        r.program.link.Close();
        r.TickAt(2);
        QCOMPARE(r.Status(), r.Text("IDS_SCHEDULE_FAILED").arg(2));
        QVERIFY(r.Log().find("entry 2: the channel switch frame could not be written") !=
                std::string::npos);
        QVERIFY(r.program.dialogs.messages.isEmpty());
        QVERIFY(r.program.dialogs.questions.isEmpty());
    }

    void menuOpensTheEditorAndTheRunnerWhichFollowsTheEndOfTheRun() {
        Running r;
        // The first menu action opens the editor, the first entry in modalDialogs.
        r.window->MenuAction(32798)->trigger();
        QVERIFY(r.window->StartSchedule(r.Saved({Switch(3, 131, 1, 8)}).toStdString()));
        bool checked = false;
        // Runs when a dialog is shown modally; only the runner is checked here.
        r.program.dialogs.onDialog = [&](QDialog& d) {
            auto* runner = qobject_cast<CRunScheduleDlg*>(&d);
            if (!runner)
                return;
            QVERIFY(runner->Running());
            // The last entry fires while the runner is open, and the runner returns to Start with
            // Close enabled.
            r.TickAt(3);  // the last entry fires while the window is open
            QVERIFY(!runner->Running());
            QCOMPARE(Button(*runner, runner_ids::kStartStop)->text(), r.Text("IDS_SCHEDULE_START"));
            QVERIFY(Button(*runner, runner_ids::kClose)->isEnabled());
            checked = true;
        };
        // The second menu action opens the runner, which calls the hook above.
        r.window->MenuAction(32799)->trigger();
        QVERIFY(checked);
        // The editor and the runner were shown modally, in that order.
        QCOMPARE(r.program.dialogs.modalDialogs,
                 QStringList({"kov::ui::CCUSTOMSCHEDULEDLG", "kov::ui::CRunScheduleDlg"}));
        QVERIFY(r.program.dialogs.messages.isEmpty());
    }
};

QTEST_MAIN(ScheduleRunTest)
#include "schedule_run_test.moc"
