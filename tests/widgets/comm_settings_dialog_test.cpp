// The communication settings dialog: port list, stored settings, OK, Cancel and the keys.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <filesystem>
#include <string>

#include "core/store/settings.h"
#include "fixtures/test_program.h"
#include "ui/dialogs/comm_settings_dialog.h"
#include "ui/dialogs/comm_settings_ids.h"
#include "ui/kit/relabel.h"

using kov::test::TestProgram;
using kov::ui::CdlgComn;

namespace {

namespace comm_ids = kov::ui::ids::comm_settings;
// Never a kernel port (those end at COM96), so never listed unless linked in ports/.
constexpr int kUnlistedPort = 99;

// The settings are written before each dialog is constructed, since the dialog reads them when it
// is made.
void StoreLinkSettings(const TestProgram& program, int port, const std::string& timeout) {
    kov::Settings(program.dir.Path()).WriteLinkSettings(port, timeout);
}

// The value of key in normalStart.ini as it stands in the file (reading would trim blanks).
QString StoredValue(const TestProgram& program, const QString& key) {
    // Reads the raw file so blanks and exact text are seen as written.
    const QString file = QString::fromStdString(program.dir.Read(kov::kSettingsFileName));
    // Lines are split on CRLF; a key is only found at the start of one of these pieces.
    for (const QString& line : file.split("\r\n")) {
        if (line.startsWith(key + "=")) {
            // Skips the key and the equals sign: for "timeout=5", mid(8) gives "5".
            return line.mid(key.size() + 1);
        }
    }
    // A marker no stored value equals, so a missing key fails a comparison with a readable value.
    return "<none>";
}

// Fetches a named text from the loaded language, used to compare the exact message shown.
QString Named(TestProgram& program, const char* key) {
    return QString::fromStdString(program.language->Named(key));
}

// The first three accept the dialog, the last three reject it.
enum class Press { kOkButton, kEnter, kScripted, kCancelButton, kEscape, kCloseBox };

// Works the dialog the way the operator would; the scripted way goes through ShowModal.
void Do(TestProgram& program, CdlgComn& dialog, Press press) {
    // Every case ends the dialog in one step, so callers check its result directly after.
    switch (press) {
        case Press::kOkButton:
            kov::test::FindControl<QPushButton>(dialog, comm_ids::kOk)->click();
            break;
        case Press::kEnter:
            QTest::keyClick(&dialog, Qt::Key_Return);
            break;
        // Goes through the fixture's scripted dialogs rather than a real modal loop.
        case Press::kScripted:
            program.dialogs.ShowModal(dialog);
            break;
        case Press::kCancelButton:
            kov::test::FindControl<QPushButton>(dialog, comm_ids::kCancel)->click();
            break;
        case Press::kEscape:
            QTest::keyClick(&dialog, Qt::Key_Escape);
            break;
        case Press::kCloseBox:
            dialog.close();
            break;
    }
}

}  // namespace

// Needed so Press can be a QTest data column.
Q_DECLARE_METATYPE(Press)

class CommSettingsDialogTest : public QObject {
    Q_OBJECT

private slots:
    // AddPort(3) creates the port entry under ports/, so the list offers COM3.
    void OpensWithTheStoredSettings() {
        TestProgram program;
        program.AddPort(3);
        StoreLinkSettings(program, 3, "12");
        CdlgComn dialog(program.Context());
        auto* ports = kov::test::FindControl<QComboBox>(dialog, comm_ids::kPortList);
        QVERIFY(ports);
        // The stored port is selected by its number in the item data.
        QCOMPARE(ports->currentData().toInt(), 3);
        // The entry names the port and, in brackets, its path under ports/.
        QVERIFY(ports->currentText().startsWith("COM3 ("));
        QVERIFY(ports->currentText().contains("ports/COM3)"));
        auto* baud = kov::test::FindControl<QLineEdit>(dialog, comm_ids::kBaudRate);
        QCOMPARE(baud->text(), QString("9600"));
        // The baud rate is fixed and cannot be edited.
        QVERIFY(baud->isReadOnly());
        QCOMPARE(kov::test::FindControl<QLineEdit>(dialog, comm_ids::kTimeout)->text(),
                 QString("12"));
    }

    // The stored port 99 is not in the list, so nothing is selected even though COM3 is offered.
    void StoredPortNotListedSelectsNothing() {
        TestProgram program;
        program.AddPort(3);
        StoreLinkSettings(program, kUnlistedPort, "1");
        CdlgComn dialog(program.Context());
        auto* ports = kov::test::FindControl<QComboBox>(dialog, comm_ids::kPortList);
        QVERIFY(ports->findData(3) >= 0);
        // Index -1 means no entry is current.
        QCOMPARE(ports->currentIndex(), -1);
    }

    // Each row gives how the dialog is accepted, the typed time-out, and the value expected in the
    // link and the file.
    void OkStoresPortAndTimeout_data() {
        QTest::addColumn<Press>("press");
        QTest::addColumn<QString>("timeout");
        QTest::addColumn<int>("linkTimeout");
        QTest::newRow("OK button, 5") << Press::kOkButton << "5" << 5;
        QTest::newRow("Enter, 5") << Press::kEnter << "5" << 5;
        QTest::newRow("scripted OK, 5") << Press::kScripted << "5" << 5;
        // Outside 1..30 a time-out is brought to the nearest bound, in the link and the file.
        QTest::newRow("not a number") << Press::kOkButton << "abc" << 1;
        QTest::newRow("empty") << Press::kOkButton << "" << 1;
        QTest::newRow("zero") << Press::kOkButton << "0" << 1;
        // Leading blank, minus sign and trailing text still end at the lower bound 1.
        QTest::newRow("blanks, sign, trailing text") << Press::kOkButton << " -3s" << 1;
        // A blank after the digits is accepted and the value kept.
        QTest::newRow("blank after the number") << Press::kOkButton << "8 " << 8;
        QTest::newRow("highest") << Press::kOkButton << "30" << 30;
        QTest::newRow("above the highest") << Press::kOkButton << "31" << 30;
        // Too large for 32 bits, yet it goes to the upper bound 30, not a wrapped value.
        QTest::newRow("beyond 32 bits") << Press::kOkButton << "99999999999" << 30;
    }

    // Stores port 4 first so that choosing COM3 is a change of port.
    void OkStoresPortAndTimeout() {
        QFETCH(Press, press);
        QFETCH(QString, timeout);
        QFETCH(int, linkTimeout);
        TestProgram program;
        program.AddPort(3);
        program.AddPort(4);
        // COM4 is the stored port the dialog opens with.
        StoreLinkSettings(program, 4, "1");
        CdlgComn dialog(program.Context());
        // Shown so key presses reach it and visibility can be checked after.
        dialog.show();
        auto* ports = kov::test::FindControl<QComboBox>(dialog, comm_ids::kPortList);
        // Switches to COM3, unlike the stored 4.
        ports->setCurrentIndex(ports->findData(3));
        kov::test::FindControl<QLineEdit>(dialog, comm_ids::kTimeout)->setText(timeout);

        Do(program, dialog, press);

        // Accepted and hidden, whichever way OK was given.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        // The port-change notice appears exactly once.
        QCOMPARE(program.dialogs.messages, QStringList{Named(program, "IDS_PORT_CHANGE")});
        QCOMPARE(StoredValue(program, "port"), QString("3"));
        // The file holds the bounded value, not the typed text: "31" is stored as 30.
        QCOMPARE(StoredValue(program, "timeout"), QString::number(linkTimeout));
        QCOMPARE(program.link.portNumber, 3);
        // The link takes the same bounded value at once.
        QCOMPARE(program.link.timeout, linkTimeout);
    }

    // No port is added and the stored one is unlisted, so no entry is selected when OK is pressed.
    void OkWithoutPortTellsAndStaysOpen() {
        TestProgram program;
        StoreLinkSettings(program, kUnlistedPort, "1");
        const std::string before = program.dir.Read(kov::kSettingsFileName);
        CdlgComn dialog(program.Context());
        dialog.show();

        kov::test::FindControl<QPushButton>(dialog, comm_ids::kOk)->click();

        // The operator is told that a port must be chosen.
        QCOMPARE(program.dialogs.messages, QStringList{Named(program, "IDS_PORT")});
        QVERIFY(dialog.isVisible());
        // The settings file is byte for byte unchanged.
        QCOMPARE(program.dir.Read(kov::kSettingsFileName), before);
        // The link keeps the port number and time-out the fixture gave it.
        QCOMPARE(program.link.portNumber, 7);
        QCOMPARE(program.link.timeout, 1);
    }

    void CancelChangesNothing_data() {
        QTest::addColumn<Press>("press");
        QTest::newRow("Cancel button") << Press::kCancelButton;
        QTest::newRow("Escape") << Press::kEscape;
        QTest::newRow("close box") << Press::kCloseBox;
    }

    // A port and a time-out are changed before cancelling, so a leak of either would show.
    void CancelChangesNothing() {
        QFETCH(Press, press);
        TestProgram program;
        program.AddPort(3);
        // Taken before the dialog opens, to compare the whole file afterwards.
        const std::string before = program.dir.Read(kov::kSettingsFileName);
        CdlgComn dialog(program.Context());
        dialog.show();
        auto* ports = kov::test::FindControl<QComboBox>(dialog, comm_ids::kPortList);
        ports->setCurrentIndex(ports->findData(3));
        kov::test::FindControl<QLineEdit>(dialog, comm_ids::kTimeout)->setText("9");

        Do(program, dialog, press);

        // Cancel, Escape and the close box all end the dialog as rejected.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
        QVERIFY(program.dialogs.messages.isEmpty());
        // Nothing is written, no message is shown, and the link is untouched.
        QCOMPARE(program.dir.Read(kov::kSettingsFileName), before);
        QCOMPARE(program.link.portNumber, 7);
        QCOMPARE(program.link.timeout, 1);
    }

    // Accepting a new port changes the link's number but does not reopen the port.
    void OpenPortStaysOpenOnTheOldPort() {
        TestProgram program;
        program.AddPort(3);
        CdlgComn dialog(program.Context());
        auto* ports = kov::test::FindControl<QComboBox>(dialog, comm_ids::kPortList);
        ports->setCurrentIndex(ports->findData(3));

        // The scripted dialog accepts here.
        program.dialogs.ShowModal(dialog);

        QVERIFY(program.link.IsOpen());
        // Still one open, on port 7, the port used before the dialog.
        QCOMPARE(program.port->openCount, 1);
        QCOMPARE(program.port->lastPort, 7);
        // The number changes to 3; the open port stays the one on 7.
        QCOMPARE(program.link.portNumber, 3);
    }

    // A network port typed in is written to ports/ at once, listed with its address and
    // selected, so OK stores its number like any port's.
    void AddedNetworkPortIsListedSelectedAndStoredByOk_data() {
        // kind is the index in the network-kind box; url is the text expected in the port file and
        // the list.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("url");
        QTest::newRow("raw") << 0 << "rack1.example"
                             << "tcp://rack1.example:4001";
        QTest::newRow("RFC 2217, IPv6, blanks") << 1 << " ::1 "
                                                << "rfc2217://[::1]:4001";
    }

    // Adding a network port writes its file at once, before OK; OK then stores its number like a
    // device port's.
    void AddedNetworkPortIsListedSelectedAndStoredByOk() {
        QFETCH(int, kind);
        QFETCH(QString, host);
        QFETCH(QString, url);
        TestProgram program;
        program.AddPort(3);
        StoreLinkSettings(program, 3, "1");
        CdlgComn dialog(program.Context());
        dialog.show();
        auto* ports = kov::test::FindControl<QComboBox>(dialog, comm_ids::kPortList);
        auto* remove = kov::test::FindControl<QPushButton>(dialog, comm_ids::kRemoveNetworkPort);
        // Remove is disabled while a device port is selected.
        QVERIFY(!remove->isEnabled());  // COM3 is a device
        kov::test::FindControl<QComboBox>(dialog, comm_ids::kNetworkKind)->setCurrentIndex(kind);
        kov::test::FindControl<QLineEdit>(dialog, comm_ids::kHost)->setText(host);
        kov::test::FindControl<QLineEdit>(dialog, comm_ids::kTcpPort)->setText("4001");

        kov::test::FindControl<QPushButton>(dialog, comm_ids::kAddNetworkPort)->click();

        QVERIFY(program.dialogs.messages.isEmpty());
        const int number = ports->currentData().toInt();
        // A new number is chosen; 3 is taken by the device port.
        QVERIFY(number != 0 && number != 3);
        // The entry is "COM" with the number, then the address in brackets.
        QCOMPARE(ports->currentText(), QString("COM%1 (%2)").arg(number).arg(url));
        // The port file holds the address followed by a newline.
        QCOMPARE(QString::fromStdString(program.dir.Read("ports/COM" + std::to_string(number))),
                 url + "\n");
        QVERIFY(remove->isEnabled());
        // The host box is emptied after a successful add.
        QVERIFY(kov::test::FindControl<QLineEdit>(dialog, comm_ids::kHost)->text().isEmpty());

        // OK stores the new number as the port and sets it on the link.
        kov::test::FindControl<QPushButton>(dialog, comm_ids::kOk)->click();
        QCOMPARE(StoredValue(program, "port"), QString::number(number));
        QCOMPARE(program.link.portNumber, number);
    }

    // Each row must be refused: no host, no port, port 0, port 65536 above the 16-bit range, a
    // full address in the host box, and a blank inside the host.
    void BadNetworkAddressTellsAndWritesNothing_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        QTest::newRow("no host") << ""
                                 << "4001";
        QTest::newRow("no port") << "rack1"
                                 << "";
        QTest::newRow("port 0") << "rack1"
                                << "0";
        // 65536 is one above the largest TCP port, 65535.
        QTest::newRow("port too high") << "rack1"
                                       << "65536";
        // Only a bare host is accepted, not a scheme and port.
        QTest::newRow("a whole address in the host box") << "tcp://rack1:4001"
                                                         << "4001";
        QTest::newRow("blank inside the host") << "rack 1"
                                               << "4001";
    }

    // A refused address shows one message and leaves the list, the typed host and the settings
    // file as they were.
    void BadNetworkAddressTellsAndWritesNothing() {
        QFETCH(QString, host);
        QFETCH(QString, port);
        TestProgram program;
        program.AddPort(3);
        const std::string before = program.dir.Read(kov::kSettingsFileName);
        CdlgComn dialog(program.Context());
        dialog.show();
        // The list's size before the attempt, to check that no entry is added.
        const int listed = kov::test::FindControl<QComboBox>(dialog, comm_ids::kPortList)->count();
        kov::test::FindControl<QLineEdit>(dialog, comm_ids::kHost)->setText(host);
        kov::test::FindControl<QLineEdit>(dialog, comm_ids::kTcpPort)->setText(port);

        kov::test::FindControl<QPushButton>(dialog, comm_ids::kAddNetworkPort)->click();

        // The message text comes from the language's Text lookup for this key.
        QCOMPARE(program.dialogs.messages,
                 QStringList{QString::fromStdString(program.language->Text("IDS_NETPORT_BAD"))});
        QVERIFY(dialog.isVisible());
        QCOMPARE(kov::test::FindControl<QComboBox>(dialog, comm_ids::kPortList)->count(), listed);
        // The host stays as typed so the operator can correct it.
        QCOMPARE(kov::test::FindControl<QLineEdit>(dialog, comm_ids::kHost)->text(), host);
        // The settings file is unchanged.
        QCOMPARE(program.dir.Read(kov::kSettingsFileName), before);
    }

    // A network port file is written straight into ports/ before the dialog opens, so the dialog
    // lists it as COM98.
    void RemoveDeletesTheSelectedNetworkPortOnly() {
        TestProgram program;
        program.AddPort(3);
        // The file holds the address and a newline, the same form the add button writes.
        program.dir.Write("ports/COM98", "tcp://rack1.example:4001\n");
        CdlgComn dialog(program.Context());
        dialog.show();
        auto* ports = kov::test::FindControl<QComboBox>(dialog, comm_ids::kPortList);
        auto* remove = kov::test::FindControl<QPushButton>(dialog, comm_ids::kRemoveNetworkPort);
        ports->setCurrentIndex(ports->findData(3));
        // With the device port selected, Remove stays disabled.
        QVERIFY(!remove->isEnabled());
        ports->setCurrentIndex(ports->findData(98));
        QCOMPARE(ports->currentText(), QString("COM98 (tcp://rack1.example:4001)"));
        QVERIFY(remove->isEnabled());

        remove->click();

        QVERIFY(program.dialogs.messages.isEmpty());
        // Only the network port's file is deleted; COM3's link under ports/ remains.
        QVERIFY(!std::filesystem::exists(program.dir / "ports/COM98"));
        // The device port is a symbolic link under ports/, unlike network ports, which are files.
        QVERIFY(std::filesystem::is_symlink(program.dir / "ports/COM3"));
        QCOMPARE(ports->findData(98), -1);
        QVERIFY(ports->findData(3) >= 0);
        // After removal no entry is selected and Remove is disabled again.
        QCOMPARE(ports->currentIndex(), -1);
        QVERIFY(!remove->isEnabled());
    }

    // The captions come from the English texts loaded by the fixture.
    void EnglishTextsReplaceCaptionsButNotBoxContents() {
        TestProgram program;
        // The stored port is unlisted, so no list entry is selected.
        StoreLinkSettings(program, kUnlistedPort, "1");
        CdlgComn dialog(program.Context());
        QCOMPARE(dialog.windowTitle(), QString("Communication Settings"));
        QCOMPARE(kov::test::FindControl<QLabel>(dialog, comm_ids::kPortLabel)->text(),
                 QString("Serial port:"));
        QCOMPARE(kov::test::FindControl<QPushButton>(dialog, comm_ids::kCancel)->text(),
                 QString("Cancel"));
        QCOMPARE(kov::test::FindControl<QPushButton>(dialog, comm_ids::kAddNetworkPort)->text(),
                 QString("Add network port"));
        QCOMPARE(kov::test::FindControl<QLabel>(dialog, comm_ids::kTcpPortLabel)->text(),
                 QString("TCP port:"));
        // Entry 1 of the network-kind box is the RFC 2217 choice.
        QCOMPARE(kov::test::FindControl<QComboBox>(dialog, comm_ids::kNetworkKind)->itemText(1),
                 QString("Telnet with COM-port control (RFC 2217)"));
        // The language file has captions for ids 1019 and 1023 too; boxes keep their text.
        QCOMPARE(kov::test::FindControl<QLineEdit>(dialog, comm_ids::kBaudRate)->text(),
                 QString("9600"));
        QCOMPARE(kov::test::FindControl<QLineEdit>(dialog, comm_ids::kTimeout)->text(),
                 QString("1"));
    }
};

// QTEST_MAIN creates the application and runs every private slot; the moc include is needed for
// the Q_OBJECT class defined here.
QTEST_MAIN(CommSettingsDialogTest)
#include "comm_settings_dialog_test.moc"
