// The offline schedule dialog against a scripted device behind the test port: reading all
// tasks on the worker, changing rows and downloading only those, typing into the time and
// date boxes, the port and reply failures, the template box, closing during a read, the
// device time, and the tasks the main window keeps from one opening to the next.

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QtTest>

#include <array>
#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "fixtures/frames.h"
#include "fixtures/started_window.h"
#include "fixtures/test_program.h"
#include "fixtures/typing.h"
#include "ui/kit/digits_box.h"
#include "ui/schedule/offline_schedule_dialog.h"
#include "ui/schedule/schedule_ids.h"

using kov::OfflineTask;
using kov::test::FindControl;
using kov::test::Reply;
using kov::test::TestProgram;
using kov::ui::COffLineScheduleDLg;
namespace offline_ids = kov::ui::ids::offline_schedule;

namespace {

// Upper bound in milliseconds for one read or download to emit workFinished; 10 s leaves room for
// 128 task queries, including the slowed ones in closingDuringAReadStopsIt.
constexpr int kWaitMs = 10000;

// The mother board behind the test port: answers task and clock queries, keeps written
// tasks, and stays silent for the task numbers in `silent`.
struct Device {
    // Installs Answer as the test port's reply function, capturing this, so the Device must
    // outlive every dialog that talks to that port.
    explicit Device(TestProgram& program) {
        program.port->answer = [this](const std::vector<std::uint8_t>& f) { return Answer(f); };
    }

    // Builds the reply to one outgoing frame. An empty vector means the device stays silent.
    // Frames with bytes 3 and 4 equal to 0x00 and 0x09 are task queries, with the task number in
    // byte 5. Frames with 0x00 and 0x0A are clock queries. Anything else gets no reply.
    std::vector<std::uint8_t> Answer(const std::vector<std::uint8_t>& f) {
        // Sleeping here holds up every answer by the same amount, so a long read is still running
        // when a test acts on the dialog.
        if (delay.count() > 0)
            std::this_thread::sleep_for(delay);
        // A task number listed in silent falls through to the final empty return, because the
        // clock test below needs byte 4 to be 0x0A.
        if (f[3] == 0x00 && f[4] == 0x09 && !silent.count(f[5])) {
            // Worked example for n = 3: day 4, hour 3, minutes 30, seconds 0, template byte 3. The
            // dialog shows that byte as template "4" and the time as "03:30:00".
            const int n = f[5];
            // Task n: 2026-05-(n % 28 + 1) n%24:30:00, daily, template n % 15 + 1.
            auto reply =
                Reply(29, {static_cast<std::uint8_t>(n), 26, 5,
                           static_cast<std::uint8_t>(n % 28 + 1), static_cast<std::uint8_t>(n % 24),
                           30, 0, 1, 0, static_cast<std::uint8_t>(n % 15)});
            // A corrupted reply still has the right length, so only its last byte differs. The
            // dialog must treat it like a missing reply and mark the row as not read.
            if (corrupt.count(n))
                ++reply.back();  // a wrong checksum
            return reply;
        }
        // The six values are shown by the dialog as "2026-12-10 01:02:03". Setting clock to false
        // makes this query go unanswered.
        if (f[3] == 0x00 && f[4] == 0x0A && clock)
            return Reply(25, {26, 12, 10, 1, 2, 3});
        return {};
    }

    // Task numbers that get no reply at all.
    std::set<int> silent;
    // Task numbers whose reply arrives with its last byte changed.
    std::set<int> corrupt;
    // When false, clock queries get no reply.
    bool clock = true;
    // Pause before each answer. Zero means the device answers at once.
    std::chrono::milliseconds delay{0};
};

// One dialog wired to a scripted Device. Declaration order matters: program is built first, then
// device installs its answer on program.port, then the dialog is created from the program's
// context.
struct Dialog {
    // Frames sent while the dialog is being built are taken away here, so a test's TakeFrames sees
    // only what that test caused.
    Dialog() : device(program), dialog(program.Context()) { program.TakeFrames(); }

    // Looks up a control of the dialog by its id and type.
    template <typename T>
    T* Control(int id) {
        return kov::test::RequireControl<T>(dialog, id);
    }
    // The task list. It holds one top-level item per task row, with column 0 the task number.
    QTreeWidget* List() { return Control<QTreeWidget>(offline_ids::kTaskList); }

    // Clicks a button and waits until the read or download it started has ended.
    bool RunToEnd(int buttonId) {
        // The spy is attached before the click, so it is already listening when the worker's work
        // begins.
        QSignalSpy finished(&dialog, &COffLineScheduleDLg::workFinished);
        Control<QPushButton>(buttonId)->click();
        // Returns false if workFinished does not come within kWaitMs.
        return finished.wait(kWaitMs);
    }

    // Selecting a row loads its task into the edit boxes, which modify later writes back to that
    // row.
    void Select(int row) { List()->setCurrentItem(List()->topLevelItem(row)); }

    TestProgram program;
    Device device;
    COffLineScheduleDLg dialog;
};

}  // namespace

class OfflineScheduleDialogTest : public QObject {
    Q_OBJECT

private slots:
    // On opening, daily is chosen, the number box shows 0 and the template box shows 1. Daily
    // disables both the date box and the weekday boxes. Weekly enables the weekday boxes but
    // leaves the date box disabled.
    void opensWithDailyChosenAndTemplateOne() {
        Dialog d;
        QCOMPARE(d.dialog.objectName(), QString("COffLineScheduleDLg"));
        QVERIFY(d.Control<QRadioButton>(offline_ids::kDaily)->isChecked());
        QCOMPARE(d.Control<QLineEdit>(offline_ids::kNumber)->text(), QString("0"));
        QCOMPARE(d.Control<kov::ui::DigitsBox>(offline_ids::kTemplateNumber)->text(), QString("1"));
        QVERIFY(!d.Control<QDateEdit>(offline_ids::kDate)->isEnabled());
        QVERIFY(!d.Control<QCheckBox>(offline_ids::kWeekdays[0])->isEnabled());
        d.Control<QRadioButton>(offline_ids::kWeekly)->click();  // weekly
        QVERIFY(d.Control<QCheckBox>(offline_ids::kWeekdays[6])->isEnabled());
        QVERIFY(!d.Control<QDateEdit>(offline_ids::kDate)->isEnabled());
        QCOMPARE(d.List()->headerItem()->text(4), QString("Template"));
        // Enter and Escape never close the dialog.
        d.dialog.show();
        QTest::keyClick(&d.dialog, Qt::Key_Escape);
        QTest::keyClick(&d.dialog, Qt::Key_Return);
        QVERIFY(d.dialog.isVisible());
    }

    // Two ways for tasks 5 and 90 to go unread: no reply, or a reply with a wrong last byte. Both
    // must give the same result.
    void readFillsEveryRowAndMarksTheUnanswered_data() {
        QTest::addColumn<bool>("corrupt");
        QTest::newRow("silent device") << false;
        QTest::newRow("damaged replies") << true;
    }

    // Rows are made for all 128 tasks, even those that failed. Failed rows show "not read" and
    // have read set to false. A single message counts the failures as 2 of 128, and Exit is
    // enabled again once the read has finished.
    void readFillsEveryRowAndMarksTheUnanswered() {
        QFETCH(bool, corrupt);
        Dialog d;
        (corrupt ? d.device.corrupt : d.device.silent) = {5, 90};
        QVERIFY(d.RunToEnd(offline_ids::kRead));
        QCOMPARE(d.List()->topLevelItemCount(), 128);
        QCOMPARE(d.List()->topLevelItem(127)->text(0), QString("127"));
        QCOMPARE(d.List()->topLevelItem(3)->text(1), QString("Daily"));
        QCOMPARE(d.List()->topLevelItem(3)->text(3), QString("03:30:00"));
        QCOMPARE(d.List()->topLevelItem(3)->text(4), QString("4"));
        QCOMPARE(d.List()->topLevelItem(5)->text(1), QString("not read"));
        QVERIFY(!d.dialog.Rows()[90].read);
        QCOMPARE(d.program.dialogs.messages.size(), 1);
        QVERIFY(d.program.dialogs.messages[0].startsWith("2 of 128 tasks could not be read"));
        QVERIFY(d.Control<QPushButton>(offline_ids::kExit)->isEnabled());
    }

    // When the port refuses to flush its input, the read stops before any query. It still emits
    // workFinished, leaves the list empty, reports exactly one message and re-enables the buttons.
    void aPortThatCannotBeFlushedEndsTheReadWithAMessage() {
        Dialog d;
        d.program.port->refuseFlush = true;
        QVERIFY(d.RunToEnd(offline_ids::kRead));
        QCOMPARE(d.List()->topLevelItemCount(), 0);
        QCOMPARE(d.program.dialogs.messages,
                 QStringList{"The serial port refused to clear its input; nothing was read."});
        QVERIFY(d.Control<QPushButton>(offline_ids::kModify)->isEnabled());
    }

    // Rows 0, 64 and 127 are changed the same way. A changed row is drawn in bold, and its day
    // column lists the checked weekdays.
    void onlyModifiedRowsAreDownloaded() {
        Dialog d;
        QVERIFY(d.RunToEnd(offline_ids::kRead));
        d.program.TakeFrames();
        for (int row : {0, 64, 127}) {
            d.Select(row);
            d.Control<QRadioButton>(offline_ids::kWeekly)->click();  // weekly, Monday and Wednesday
            d.Control<QCheckBox>(offline_ids::kWeekdays[0])->setChecked(true);
            d.Control<QCheckBox>(offline_ids::kWeekdays[2])->setChecked(true);
            d.Control<QTimeEdit>(offline_ids::kTime)->setTime(QTime(7, 30, 0));
            d.Control<QDateEdit>(offline_ids::kDate)->setDate(QDate(2025, 12, 31));
            d.Control<kov::ui::DigitsBox>(offline_ids::kTemplateNumber)->setText("3");
            d.Control<QPushButton>(offline_ids::kModify)->click();
        }
        QVERIFY(d.List()->topLevelItem(64)->font(0).bold());
        QCOMPARE(d.List()->topLevelItem(64)->text(2), QString("Mon,Wed"));
        // Download sends one frame per changed row, in row order, with the row number in byte 4.
        // The frame for row 64 is compared without its last byte.
        QVERIFY(d.RunToEnd(offline_ids::kDownload));
        const auto frames = d.program.TakeFrames();
        QCOMPARE(frames.size(), std::size_t(3));
        const std::vector<std::uint8_t> row64 = {0xED, 0xCB, 0x00, 0x1A, 64,   0x33,
                                                 0x9F, 0x07, 0x1E, 0x00, 0x32, 0x0A};
        QCOMPARE(std::vector<std::uint8_t>(frames[1].begin(), frames[1].end() - 1), row64);
        QCOMPARE(int(frames[0][4]), 0);
        QCOMPARE(int(frames[2][4]), 127);
        // After a download that went through, every row's modified flag is back to 0 and the bold
        // font is removed.
        for (const auto& row : d.dialog.Rows())
            QCOMPARE(row.task.modified, 0);
        QVERIFY(!d.List()->topLevelItem(64)->font(0).bold());
        // Nothing changed since: a second download sends nothing.
        d.Control<QPushButton>(offline_ids::kDownload)->click();
        QVERIFY(d.program.TakeFrames().empty());
    }

    // With the link closed, each of the four port buttons gives the same message and nothing else.
    // The 128 rows and the mark on row 7 are left as they were.
    void aClosedPortKeepsTheRows() {
        Dialog d;
        QVERIFY(d.RunToEnd(offline_ids::kRead));
        d.Select(7);
        d.Control<QPushButton>(offline_ids::kModify)->click();
        d.program.link.Close();
        for (int button : {offline_ids::kRead, offline_ids::kDownload, offline_ids::kSetDeviceTime,
                           offline_ids::kReadDeviceTime})
            d.Control<QPushButton>(button)->click();
        QCOMPARE(d.program.dialogs.messages, QStringList(4, "Please open the serial port first."));
        QCOMPARE(d.List()->topLevelItemCount(), 128);
        QCOMPARE(d.dialog.Rows()[7].task.modified, 1);
    }

    // The first answer, false, keeps the changes: no read starts, the dialog is not busy and row 9
    // stays marked. The question lists the changed rows. The second answer, true, lets the read
    // replace all rows, which clears the mark.
    void readingAgainAsksBeforeDroppingChanges() {
        Dialog d;
        QVERIFY(d.RunToEnd(offline_ids::kRead));
        d.Select(9);
        d.Control<QPushButton>(offline_ids::kModify)->click();
        d.program.dialogs.questionAnswers = {false};
        d.Control<QPushButton>(offline_ids::kRead)->click();
        QCOMPARE(d.program.dialogs.questions.size(), 1);
        QVERIFY(d.program.dialogs.questions[0].startsWith("Rows 9 were changed"));
        QVERIFY(!d.dialog.IsBusy());
        QCOMPARE(d.dialog.Rows()[9].task.modified, 1);
        d.program.dialogs.questionAnswers = {true};
        QVERIFY(d.RunToEnd(offline_ids::kRead));
        QCOMPARE(d.dialog.Rows()[9].task.modified, 0);
    }

    // When the port fails with EIO, the download still ends with workFinished. The message names
    // the rows that were not sent, and only a successful send clears a row's modified flag.
    void rowsThatDidNotGoOutStayMarked() {
        Dialog d;
        QVERIFY(d.RunToEnd(offline_ids::kRead));
        for (int row : {2, 3}) {
            d.Select(row);
            d.Control<QPushButton>(offline_ids::kModify)->click();
        }
        d.program.port->failWithErrno = EIO;
        QVERIFY(d.RunToEnd(offline_ids::kDownload));
        QCOMPARE(d.program.dialogs.messages.last(),
                 QString("Rows 2, 3 were not sent; they stay marked as changed."));
        QCOMPARE(d.dialog.Rows()[2].task.modified, 1);
        QCOMPARE(d.dialog.Rows()[3].task.modified, 1);
    }

    // One click into a part of the time or the date box and typed digits replace that
    // part, as in any time field, and modify gives the row what the box shows.
    void timeAndDateBoxesTakeDigitsTypedAfterAClick_data() {
        // Which box gets the click: the time box or the date box.
        QTest::addColumn<int>("box");
        // Worked example on "12:34:56": index 0 is in the hours, 3 in the minutes and 7 in the
        // seconds. On "2026-12-13", index 5 is in the month and 9 in the day.
        QTest::addColumn<int>("clicked");  // the character of the box's text clicked
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        // In the seconds row, a single typed "9" replaces 56 and is shown as 09. In the last row,
        // "07" fills the month and the next two digits go on into the day.
        QTest::newRow("hours") << offline_ids::kTime << 0 << "07"
                               << "07:34:56";
        QTest::newRow("minutes") << offline_ids::kTime << 3 << "05"
                                 << "12:05:56";
        QTest::newRow("one digit into the seconds") << offline_ids::kTime << 7 << "9"
                                                    << "12:34:09";
        QTest::newRow("day") << offline_ids::kDate << 9 << "31"
                             << "2026-12-31";
        QTest::newRow("month, then on into the day") << offline_ids::kDate << 5 << "0701"
                                                     << "2026-07-01";
    }

    // Row 5 is switched to once, because only then is the date box enabled for typing. The window
    // must be exposed before ClickAndType can place the cursor by clicking.
    void timeAndDateBoxesTakeDigitsTypedAfterAClick() {
        QFETCH(int, box);
        QFETCH(int, clicked);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        Dialog d;
        QVERIFY(d.RunToEnd(offline_ids::kRead));
        d.Select(5);
        d.Control<QRadioButton>(offline_ids::kOnce)->click();  // once: the date box takes part
        d.Control<QTimeEdit>(offline_ids::kTime)->setTime(QTime(12, 34, 56));
        d.Control<QDateEdit>(offline_ids::kDate)->setDate(QDate(2026, 12, 13));
        d.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d.dialog));

        auto* target = d.Control<QDateTimeEdit>(box);
        kov::test::ClickAndType(*target, clicked, keys);
        QCOMPARE(target->dateTime().toString(target->displayFormat()), shown);
        d.Control<QPushButton>(offline_ids::kModify)->click();  // modify
        // After modify, the row shows exactly the box's text: column 3 for the time and column 2
        // for the date.
        QCOMPARE(d.List()->topLevelItem(5)->text(box == offline_ids::kTime ? 3 : 2), shown);
    }

    // Choosing weekly with no weekday checked is refused with a message, and the row is not
    // marked.
    void weeklyWithoutADayIsRefused() {
        Dialog d;
        QVERIFY(d.RunToEnd(offline_ids::kRead));
        d.Select(1);
        d.Control<QRadioButton>(offline_ids::kWeekly)->click();
        d.Control<QPushButton>(offline_ids::kModify)->click();
        QCOMPARE(d.program.dialogs.messages.last(),
                 QString("Please select at least one day of the week."));
        QCOMPARE(d.dialog.Rows()[1].task.modified, 0);
    }

    // The template box clamps to the range 1 to 15: 20 becomes 15 and 0 becomes 1.
    void templateBoxStaysWithinOneToFifteen_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("too high") << "20"
                                  << "15";
        QTest::newRow("zero") << "0"
                              << "1";
        QTest::newRow("inside") << "7"
                                << "7";
    }

    void templateBoxStaysWithinOneToFifteen() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Dialog d;
        auto* box = d.Control<kov::ui::DigitsBox>(offline_ids::kTemplateNumber);
        box->setText(typed);
        // Return commits the typed text, and the clamping happens at that point.
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->text(), shown);
    }

    // With 5 ms before each answer, reading 128 tasks takes at least 640 ms, so the click returns
    // while the read is still running. During the read, the read button becomes Cancel and Exit is
    // disabled.
    void closingDuringAReadStopsIt() {
        Dialog d;
        d.device.delay = std::chrono::milliseconds(5);
        d.Control<QPushButton>(offline_ids::kRead)->click();
        QVERIFY(d.dialog.IsBusy());
        QCOMPARE(d.Control<QPushButton>(offline_ids::kRead)->text(), QString("Cancel"));
        QVERIFY(!d.Control<QPushButton>(offline_ids::kExit)->isEnabled());
        // Waits until the worker has delivered at least one row, so the read is stopped partway
        // through.
        QTRY_VERIFY(d.List()->topLevelItemCount() > 0);
        // reject must stop the worker before it returns, because IsBusy is checked right after it.
        d.dialog.reject();
        QVERIFY(!d.dialog.IsBusy());
        // Delivers any row updates still queued, to prove that no more rows arrive after the
        // close.
        QCoreApplication::sendPostedEvents();
        QVERIFY(d.dialog.Rows().size() < 128);
    }

    // The clock reply is shown as a date and time, with an offset label beside it. When the clock
    // does not answer, the box is cleared and a message explains why.
    void deviceTimeIsShownWithItsOffset() {
        Dialog d;
        d.Control<QPushButton>(offline_ids::kReadDeviceTime)->click();
        QCOMPARE(d.Control<QLineEdit>(offline_ids::kDeviceTime)->text(),
                 QString("2026-12-10 01:02:03"));
        QVERIFY(
            d.dialog.findChild<QLabel*>("deviceTimeOffset")->text().startsWith("Device clock "));
        d.device.clock = false;
        d.Control<QPushButton>(offline_ids::kReadDeviceTime)->click();
        QVERIFY(d.Control<QLineEdit>(offline_ids::kDeviceTime)->text().isEmpty());
        QCOMPARE(d.program.dialogs.messages.last(),
                 QString("The device time could not be read (no reply or a damaged reply)."));
    }

    // The main window keeps the tasks read last, changed rows still marked, and when they
    // were read: closing the dialog and opening it again shows them as they were left.
    void theWindowKeepsTheTasksReadLastBetweenOpenings() {
        // Started gives a running main window. The Device answers on that window's program port.
        kov::test::Started s;
        Device device(s.program);
        // The local time at the moment of the read. The label is expected to show 09:05:07 later.
        s.program.clock.SetLocal(2026, 12, 13, 9, 5, 7);
        s.window->SetClock(s.program.clock);
        int opened = 0;
        QStringList readAt;
        int rows = 0;
        bool row9Marked = false;
        // Runs for every dialog the window shows. It records the read-time label and the row count
        // as the dialog opens, before doing anything else, and records whether row 9 is bold.
        s.program.dialogs.onDialog = [&](QDialog& shown) {
            auto* dialog = qobject_cast<COffLineScheduleDLg*>(&shown);
            QVERIFY(dialog);
            auto* list = kov::test::RequireControl<QTreeWidget>(*dialog, offline_ids::kTaskList);
            readAt << kov::test::RequireControl<QLabel>(*dialog, offline_ids::kReadAt)->text();
            rows = list->topLevelItemCount();
            row9Marked = rows > 9 && list->topLevelItem(9)->font(0).bold();
            // Only the first opening reads and modifies. Later openings only record what they
            // show.
            if (opened++ > 0)
                return;
            QSignalSpy finished(dialog, &COffLineScheduleDLg::workFinished);
            kov::test::RequireControl<QPushButton>(*dialog, offline_ids::kRead)->click();
            QVERIFY(finished.wait(kWaitMs));
            // The clock is moved on after the read, so the label proves it keeps the time of the
            // read and not the time of opening.
            s.program.clock.SetLocal(2026, 12, 13, 9, 30, 0);  // later: the read time stays
            list->setCurrentItem(list->topLevelItem(9));
            kov::test::RequireControl<QPushButton>(*dialog, offline_ids::kModify)->click();
        };
        s.window->OfflineSchedule();
        // Recorded before the first read, so the label says nothing was read and the list is
        // empty.
        QCOMPARE(readAt.last(), QString("Tasks not read from the device yet"));
        QCOMPARE(rows, 0);
        // The second opening shows the 128 rows kept by the window, with row 9 still marked.
        s.window->OfflineSchedule();
        QCOMPARE(readAt.last(), QString("Tasks read from the device at 2026-12-13 09:05:07"));
        QCOMPARE(rows, 128);
        QVERIFY(row9Marked);
        // After the language switch, the label text is translated but keeps the same read time.
        s.window->SwitchLanguage("chinese");
        s.window->OfflineSchedule();
        QCOMPARE(readAt.last(), QString::fromUtf8("任务读取于 2026-12-13 09:05:07"));
    }
};

QTEST_MAIN(OfflineScheduleDialogTest)
#include "offline_schedule_dialog_test.moc"
