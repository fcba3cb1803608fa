// The main window's serial port: the port line names the port the link has open, a
// choice in the communication dialog takes effect at the next open, the watcher notices a
// device that vanishes from an idle line and reopens the port it lost, and the optional
// heartbeat notices a device that stops answering. A network port that cannot be connected
// is named by its host and port.

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cerrno>
#include <chrono>
#include <filesystem>

#include "core/store/language.h"
#include "core/store/profile.h"
#include "core/store/settings.h"
#include "fixtures/frames.h"
#include "fixtures/outcome_text.h"
#include "fixtures/started_window.h"
#include "ui/dialogs/comm_settings_ids.h"
#include "ui/shell/main_window_ids.h"

using kov::test::FindControl;
using kov::test::Started;
using kov::test::TestProgram;
using namespace std::chrono_literals;
namespace main_ids = kov::ui::ids::main_window;
namespace comm_ids = kov::ui::ids::comm_settings;

namespace {

QString Text(const Started& s, const char* key) {
    return QString::fromStdString(s.program.language->Text(key));
}

QString PortLine(const Started& s, const char* port, const char* device, const char* state) {
    return QString::fromStdString(kov::FillText(s.program.language->Text("IDS_STATUS_PORT"),
                                                {port, device, s.program.language->Text(state)}));
}

// Works the communication dialog: chooses COM<port> and answers OK, or Cancel.
void ChoosePort(Started& s, int port, bool ok) {
    s.program.dialogs.dialogAnswers = {ok ? QDialog::Accepted : QDialog::Rejected};
    s.program.dialogs.onDialog = [port](QDialog& dialog) {
        auto* list = FindControl<QComboBox>(dialog, comm_ids::kPortList);
        list->setCurrentIndex(list->findData(port));
    };
    s.window->CommunicationSettings();
}

// The mother board's clock reply, or silence.
void Answering(Started& s, bool answers) {
    s.program.port->answer = [answers](const std::vector<std::uint8_t>& f) {
        if (answers && f[3] == 0x00 && f[4] == 0x0A)
            return kov::test::Reply(25, {27, 3, 28, 1, 2, 3});
        return std::vector<std::uint8_t>{};
    };
}

}  // namespace

class KovWindowPortTest : public QObject {
    Q_OBJECT

private slots:
    // OK in the dialog changes the port asked for, not the port that is open: the line keeps
    // naming COM7 until the port is opened again, then COM9.
    // A network port that cannot be connected names its host and port and the resolver's
    // or the system's words, in the message, on the port line and on the outcome line.
    void aNetworkPortThatCannotBeConnectedNamesTheHostAndTheReason() {
        Started s;
        s.program.link.Close();
        std::filesystem::remove(s.program.dir / "ports/COM7");
        s.program.dir.Write("ports/COM7", "rfc2217://rack1.example:4001\n");
        s.program.port->refuseOpen = true;
        s.program.port->openError = EHOSTUNREACH;
        s.program.port->openReason = "Name or service not known";
        s.window->Button(main_ids::kPortToggle)->click();
        QVERIFY(!s.program.link.IsOpen());
        QVERIFY(s.program.dialogs.messages.back().startsWith(Text(s, "IDS_PORT_NETWORK")));
        QVERIFY(s.program.dialogs.messages.back().endsWith(
            "rack1.example:4001: Name or service not known"));
        QVERIFY(s.window->PortLine()->text().contains("rfc2217://rack1.example:4001"));
        QVERIFY(s.window->PortLine()->text().contains("Name or service not known"));
        QVERIFY(kov::test::OutcomeText(*s.window).contains("rack1.example:4001"));
    }

    void aChosenPortCountsFromItsNextOpen() {
        Started s;
        s.program.AddPort(9);
        ChoosePort(s, 9, true);
        QCOMPARE(s.program.link.portNumber, 9);
        QCOMPARE(s.window->PortLine()->text(),
                 PortLine(s, "COM7", "ports/COM7", "IDS_STATUS_OPEN"));
        QVERIFY(s.LampColour().green() > s.LampColour().red());
        s.window->TogglePort();
        QCOMPARE(s.window->PortLine()->text(),
                 PortLine(s, "COM9", "ports/COM9", "IDS_STATUS_CLOSED"));
        s.window->TogglePort();
        QCOMPARE(s.program.port->lastPort, 9);
        QCOMPARE(s.window->PortLine()->text(),
                 PortLine(s, "COM9", "ports/COM9", "IDS_STATUS_OPEN"));
        QVERIFY(s.LampColour().green() > s.LampColour().red());
    }

    // Cancel changes nothing: after a fall-back the warning and the amber lamp stay.
    void cancelInTheDialogKeepsTheFallBackWarning() {
        Started s(1, [](TestProgram& program) {
            kov::Settings(program.dir.Path()).WriteLinkSettings(3, "1");
        });
        const QString before = s.window->PortLine()->text();
        QVERIFY(before.startsWith(
            Text(s, "IDS_STATUS_FALLBACK").section("%2", 0, 0).replace("%1", "3")));
        const QColor amber = s.LampColour();
        ChoosePort(s, 7, false);
        QCOMPARE(s.window->PortLine()->text(), before);
        QCOMPARE(s.LampColour(), amber);
    }

    // The device hangs up while nothing is being sent: the watcher notices it on its next
    // tick, names the lost port even though its link has gone from ports/, and reopens that
    // port, not the one chosen meanwhile. Declining to synchronise ends the question.
    void anIdleDeviceThatVanishesIsNoticedAndItsPortReopened() {
        Started s;
        s.program.AddPort(9);
        ChoosePort(s, 9, true);
        s.program.port->hungUp = true;
        s.program.port->refuseOpen = true;  // and it stays away for now
        std::filesystem::remove(s.program.dir / "ports" / "COM7");
        s.window->WatchPort();
        QVERIFY(!s.program.link.IsOpen());
        QCOMPARE(s.window->PortLine()->text(),
                 PortLine(s, "COM7", "ports/COM7", "IDS_STATUS_GONE"));
        QCOMPARE(kov::test::OutcomeText(*s.window), Text(s, "IDS_DEVICE_GONE"));
        QVERIFY(s.Log().find("\tDevice disconnected\r\n") != std::string::npos);
        QVERIFY(s.LampColour().red() > 150);

        s.window->WatchPort();  // still away: the port stays closed
        QVERIFY(!s.program.link.IsOpen());
        s.program.port->hungUp = false;
        s.program.port->refuseOpen = false;
        s.program.dialogs.questionAnswers = {false};
        s.program.AddPort(7);
        s.window->WatchPort();
        QCoreApplication::sendPostedEvents();  // the question comes after the watcher's tick
        QVERIFY(s.program.link.IsOpen());
        QCOMPARE(s.program.port->lastPort, 7);
        QCOMPARE(s.program.dialogs.questions.size(), 1);
        QCOMPARE(s.window->PortLine()->text(),
                 PortLine(s, "COM7", "ports/COM7", "IDS_STATUS_OPEN"));
        QCOMPARE(kov::test::OutcomeText(*s.window), Text(s, "IDS_DEVICE_BACK_UNSYNCED"));
        s.window->WatchPort();
        QCOMPARE(s.program.dialogs.questions.size(), 1);
    }

    // With a heartbeat of 2 s the idle line asks the clock every 2 s: a device that stops
    // answering is reported without anything sent by the operator, and again when it answers.
    void theHeartbeatNoticesASilentDevice() {
        Started s(1, [](TestProgram& program) {
            kov::WriteProfileString(program.dir / kov::kSettingsFileName, "COM", "heartbeat", "2");
        });
        Answering(s, true);
        s.window->WatchPort();  // nothing written for two seconds yet: no query
        QTest::qWait(50);
        QVERIFY(s.program.TakeFrames().empty());

        s.program.clock.now += 3s;
        s.window->WatchPort();
        QTRY_VERIFY(!s.program.port->Frames().empty());
        QCOMPARE(s.program.TakeFrames(),
                 (std::vector<std::vector<std::uint8_t>>{
                     kov::test::Frame({0, 0x00, 0x0A, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55})}));
        QTRY_VERIFY(s.window->PortLine()->ToolTipDetail().contains(
            Text(s, "IDS_HEARTBEAT_TIP").section("%1", 0, 0)));

        Answering(s, false);
        s.program.clock.now += 3s;
        s.window->WatchPort();
        QTRY_COMPARE(kov::test::OutcomeText(*s.window), Text(s, "IDS_DEVICE_SILENT"));
        QCOMPARE(s.window->PortLine()->text(),
                 PortLine(s, "COM7", "ports/COM7", "IDS_STATUS_SILENT"));
        QVERIFY(s.Log().find("\tDevice not answering\r\n") != std::string::npos);

        Answering(s, true);
        s.program.clock.now += 3s;
        s.window->WatchPort();
        QTRY_COMPARE(kov::test::OutcomeText(*s.window), Text(s, "IDS_DEVICE_ANSWERS"));
        QCOMPARE(s.window->PortLine()->text(),
                 PortLine(s, "COM7", "ports/COM7", "IDS_STATUS_OPEN"));
    }

    // Off by default: an idle line is never queried.
    void noHeartbeatUnlessItIsSet() {
        Started s;
        Answering(s, true);
        s.program.clock.now += 1h;
        s.window->WatchPort();
        QTest::qWait(50);
        QVERIFY(s.program.TakeFrames().empty());
    }
};

QTEST_MAIN(KovWindowPortTest)
#include "kov_window_port_test.moc"
