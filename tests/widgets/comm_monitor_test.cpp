// The communication monitor: what it shows of the line against kov-sim, its filters, pause,
// copy and save, its languages, and that it watches the line only while it is open.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <memory>
#include <string>

#include "app/detection.h"
#include "core/platform/system_port.h"
#include "core/store/card_inventory.h"
#include "fixtures/started_window.h"
#include "fixtures/test_program.h"
#include "support/subprocess.h"
#include "ui/dialogs/comm_monitor_dialog.h"
#include "ui/dialogs/comm_monitor_ids.h"
#include "ui/dialogs/traffic_model.h"

using kov::test::RequireControl;
using kov::test::TestProgram;
using kov::ui::CCommMonitorDlg;
using kov::ui::TrafficModel;

namespace {

namespace monitor_ids = kov::ui::ids::comm_monitor;
// The same number is handed to kov-sim and set on the link, so the program and the simulator meet
// on one port.
constexpr int kSimPort = 7;

// Every row the monitor shows, as "direction|meaning".
QStringList Rows(const CCommMonitorDlg& monitor) {
    // Reads the model, not the table view, so rows are listed in model order and filters are seen
    // only through what the model itself holds.
    QStringList rows;
    const TrafficModel& model = monitor.Model();
    // Builds one string per row so a whole expected list can be compared at once and failure
    // messages print every row.
    for (int row = 0; row < model.rowCount(); ++row) {
        rows << model.index(row, TrafficModel::kDirection).data().toString() + "|" +
                    model.index(row, TrafficModel::kMeaning).data().toString();
    }
    return rows;
}

// Picks an entry by its item data rather than its position, so the test does not depend on the
// order of the box's entries.
void ChooseData(QComboBox* box, int data) {
    const int index = box->findData(data);
    // QVERIFY returns from this helper only: a missing entry records a failure and skips the
    // selection, but the calling test goes on.
    QVERIFY(index >= 0);
    box->setCurrentIndex(index);
}

}  // namespace

// Each private slot is run by QTest as one test case, in declaration order.
class CommMonitorTest : public QObject {
    Q_OBJECT

private slots:
    void showsAnEditsFrameAndTheCardDetectionReplyFromKovSim();
    void filtersPausesCopiesAndSaves();
    void opensFromTheFunctionsMenuAndStopsWatchingWhenClosed();
};

// The program's link on kov-sim's port; the monitor open on it.
struct OnSim {
    // Members are built in declaration order, so program exists before sim reads its directory;
    // the real port is installed and opened before the monitor is made, so the monitor starts on a
    // live link.
    OnSim() : sim(program.dir.Path(), kSimPort, {"--fast"}) {
        program.link.SetPort(std::make_unique<kov::SystemPort>(program.dir.Path()));
        program.link.portNumber = kSimPort;
        program.link.Open();
        monitor = std::make_unique<CCommMonitorDlg>(program.Context());
    }

    // Declared first so it is built first and destroyed last, after the simulator and the monitor
    // that use it.
    TestProgram program;
    // Runs kov-sim on kSimPort in the program's directory.
    kov::test::SimProcess sim;
    // Destroyed first, before the simulator and the program it watches.
    std::unique_ptr<CCommMonitorDlg> monitor;
};

void CommMonitorTest::showsAnEditsFrameAndTheCardDetectionReplyFromKovSim() {
    // The frames checked below travel over the real port to the simulator and back.
    OnSim on;
    QVERIFY(on.program.link.IsOpen());
    // The first input card from the fixture's configuration; the expected row text is built from
    // this id.
    const int input = on.program.config.inputCards.at(0).cardId;
    QVERIFY(on.program.Context().editor.SetSource(input, kov::SourceLayer::kInputPicture, 8));
    // Sends the detect request and waits for the reply, which must come back as kOk before the
    // monitor is read.
    const auto detected = kov::DetectAndWriteConfiguration(
        on.program.link, on.program.dir / kov::kBoardConfigFileName);
    QCOMPARE(detected.result, kov::DetectResult::kOk);
    // The traffic is collected into the model here, so every check below sees both the edit and
    // the detection exchange.
    on.monitor->CollectNow();

    const QStringList rows = Rows(*on.monitor);
    const QString edit =
        QStringLiteral("sent|select source input card %1: picture from VGA (8)").arg(input);
    // On failure the message prints all rows, one per line.
    QVERIFY2(rows.contains(edit), qPrintable(rows.join('\n')));
    // indexOf returns -1 when the row is missing; the cast narrows Qt's size type for the
    // comparison.
    const int detect = static_cast<int>(rows.indexOf("sent|detect cards"));
    QVERIFY2(detect >= 0, qPrintable(rows.join('\n')));
    // The bounds check comes first so rows[detect + 1] is never read past the end, and the reply
    // must be the very next row after the request.
    QVERIFY2(detect + 1 < rows.size() &&
                 rows[detect + 1].startsWith("received|card detection reply: slot 1 "),
             qPrintable(rows.join('\n')));

    // The time to the millisecond, and the bytes as they went.
    const TrafficModel& model = on.monitor->Model();
    // Hours, minutes, seconds and milliseconds, each with fixed digit counts, for example
    // 09:05:03.042.
    QVERIFY(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d$")
                .match(model.index(detect, TrafficModel::kTime).data().toString())
                .hasMatch());
    // Bytes are shown as uppercase hex pairs separated by single spaces.
    QCOMPARE(model.index(detect, TrafficModel::kBytes).data().toString(),
             QStringLiteral("ED CB 00 20 55 55 55 55 55 55 55 55 C8"));
}

void CommMonitorTest::filtersPausesCopiesAndSaves() {
    // No simulator here; the monitor records what the fixture's link sends.
    TestProgram program;
    CCommMonitorDlg monitor(program.Context());
    const int input = program.config.inputCards.at(0).cardId;
    const int output = program.config.outputCards.at(0).cardId;
    kov::CardEditor& editor = program.Context().editor;
    QVERIFY(editor.SetSource(input, kov::SourceLayer::kInputPicture, 8));
    QVERIFY(editor.SetSource(output, kov::SourceLayer::kOutputPicture1, 10));
    editor.AutoAdjustDevice();
    monitor.CollectNow();
    // Three frames: the two source selections and the auto adjustment.
    QCOMPARE(monitor.Model().rowCount(), 3);

    auto* cards = RequireControl<QComboBox>(monitor, monitor_ids::kCardFilter);
    auto* commands = RequireControl<QComboBox>(monitor, monitor_ids::kCommandFilter);
    // Filtering on the output card leaves only its source selection.
    ChooseData(cards, output);
    QCOMPARE(Rows(monitor), QStringList{QString("sent|select source output card %1: picture 1 "
                                                "from DVI (10)")
                                            .arg(output)});
    // -1 is the entry that turns a filter off; resetting the card filter first means the next
    // check tests the command filter alone.
    ChooseData(cards, -1);
    // This entry must leave only the auto-adjust frame.
    ChooseData(commands, 0x12);
    QCOMPARE(Rows(monitor), QStringList{"sent|auto adjust all cards"});
    ChooseData(commands, -1);

    // Paused, the list stands still and says how much waits; going on shows it all.
    auto* pause = RequireControl<QPushButton>(monitor, monitor_ids::kPause);
    auto* count = RequireControl<QLabel>(monitor, monitor_ids::kCount);
    // The first click pauses; the second, further down, resumes.
    pause->click();
    editor.AutoAdjustDevice();
    monitor.CollectNow();
    // The new frame has been collected but is held back, so the model still has 3 rows.
    QCOMPARE(monitor.Model().rowCount(), 3);
    QCOMPARE(count->text(), QStringLiteral("Paused: 1 new frames wait to be shown"));
    pause->click();
    // Resuming adds the one held frame: 3 + 1 = 4 rows.
    QCOMPARE(monitor.Model().rowCount(), 4);
    QCOMPARE(count->text(), QStringLiteral("4 of 4 frames shown"));

    // Copy takes the selected rows as lines of text; Save writes the view.
    monitor.List()->selectRow(2);
    // Row 2 is the first auto-adjust frame, after the two source selections; only the tail of the
    // clipboard, from the direction on, is compared.
    RequireControl<QPushButton>(monitor, monitor_ids::kCopy)->click();
    QVERIFY(QApplication::clipboard()->text().endsWith(
        "  sent  ED CB 00 12 55 55 55 55 55 55 55 55 BA  auto adjust all cards\n"));
    // The scripted file dialog answers with this path when Save asks where to write.
    program.dialogs.fileAnswers = {QString::fromStdString((program.dir / "view.txt").string())};
    RequireControl<QPushButton>(monitor, monitor_ids::kSave)->click();
    const QStringList saved =
        QString::fromStdString(program.dir.Read("view.txt")).split('\n', Qt::SkipEmptyParts);
    // One non-empty line per frame in the view: 4 frames, 4 lines.
    QCOMPARE(saved.size(), 4);
    QVERIFY(saved[0].contains("select source input card"));
    // A successful save shows no message.
    QVERIFY(program.dialogs.messages.isEmpty());

    // A file that cannot be written is named; nothing else changes.
    program.dialogs.fileAnswers = {
        QString::fromStdString((program.dir / "no/such/view.txt").string())};
    // The directory does not exist, so the write fails.
    RequireControl<QPushButton>(monitor, monitor_ids::kSave)->click();
    // Exactly one message, and it starts with the fixed prefix before the reason.
    QCOMPARE(program.dialogs.messages.size(), 1);
    QVERIFY(program.dialogs.messages[0].startsWith("The view was not saved: "));

    // Clear empties the model, so the Chinese check below starts from zero rows.
    RequireControl<QPushButton>(monitor, monitor_ids::kClear)->click();
    QCOMPARE(monitor.Model().rowCount(), 0);

    // In Chinese the captions, headings and directions follow; the meaning stays the
    // protocol's words.
    program.language->Load("chinese");
    program.language->LoadNamedTexts();
    monitor.ApplyTexts();
    editor.AutoAdjustDevice();
    monitor.CollectNow();
    // The direction column is translated, while the meaning column keeps the protocol's English
    // words.
    QCOMPARE(Rows(monitor), QStringList{QStringLiteral("发送|auto adjust all cards")});
    QCOMPARE(RequireControl<QPushButton>(monitor, monitor_ids::kPause)->text(),
             QStringLiteral("暂停"));
    // Entry 0 of the card filter is its "all cards" entry, now in Chinese.
    QCOMPARE(cards->itemText(0), QStringLiteral("全部板卡"));
    QCOMPARE(monitor.Model().headerData(TrafficModel::kMeaning, Qt::Horizontal).toString(),
             QStringLiteral("含义"));
}

void CommMonitorTest::opensFromTheFunctionsMenuAndStopsWatchingWhenClosed() {
    // A fully started main window with its program and link.
    kov::test::Started started;
    // The Functions menu entry is looked up by its command id.
    QAction* item = started.window->MenuAction(32826);
    QVERIFY(item);
    QCOMPARE(item->text(), QStringLiteral("Communication Monitor"));
    // Triggering the entry creates the monitor and registers it with the window.
    item->trigger();
    CCommMonitorDlg* monitor = started.window->Monitor();
    QVERIFY(monitor);
    QCOMPARE(monitor->objectName(), QStringLiteral("CCommMonitorDlg"));
    QCOMPARE(monitor->windowTitle(), QStringLiteral("Communication Monitor"));
    // Every control id of the monitor must be present; the failure message names the missing id.
    for (int id :
         {monitor_ids::kCardLabel, monitor_ids::kCardFilter, monitor_ids::kCommandLabel,
          monitor_ids::kCommandFilter, monitor_ids::kPause, monitor_ids::kClear, monitor_ids::kCopy,
          monitor_ids::kSave, monitor_ids::kList, monitor_ids::kCount}) {
        // FindControl returns null when no child carries the id, which fails the check.
        QVERIFY2(kov::test::FindControl<QWidget>(*monitor, id), qPrintable(QString::number(id)));
    }
    // While the monitor is open, the link's traffic is watched.
    QVERIFY(started.program.link.traffic.Watched());
    item->trigger();  // a second time brings the same window forward
    QCOMPARE(started.window->Monitor(), monitor);

    // The window's language switch reaches the open monitor.
    started.window->SwitchLanguage("chinese");
    // SwitchLanguage on the window reaches the already open monitor without a call to ApplyTexts.
    QCOMPARE(monitor->windowTitle(), QStringLiteral("通讯监视器"));

    // Closing stops the watch at once, as the next check shows.
    monitor->close();
    QVERIFY(!started.program.link.traffic.Watched());
    // QTRY_VERIFY keeps processing events until the condition holds or its timeout passes, so a
    // deletion done on a later event-loop turn is still seen.
    QTRY_VERIFY(!started.window->Monitor());  // deleted once closed
}

// QTEST_MAIN creates the application object and runs the slots; the moc include is needed because
// the Q_OBJECT class is defined in this file.
QTEST_MAIN(CommMonitorTest)
#include "comm_monitor_test.moc"
