// The main window's status area: what each command did, the port in use and its state,
// and the file a failure is about.

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <deque>
#include <filesystem>
#include <functional>
#include <string>

#include "app/control_gate.h"
#include "app/templates.h"
#include "core/store/language.h"
#include "core/store/settings.h"
#include "fixtures/outcome_text.h"
#include "fixtures/started_window.h"
#include "ui/dialogs/card_config_ids.h"
#include "ui/kit/operator_dialogs.h"
#include "ui/shell/main_window_ids.h"
#include "ui/shell/qt_translations.h"

using kov::test::FindControl;
using kov::test::OutcomeText;
using kov::test::Started;
namespace main_ids = kov::ui::ids::main_window;
namespace config_ids = kov::ui::ids::card_config;
using kov::test::TestProgram;
namespace fs = std::filesystem;

namespace {

QString Filled(const Started& s, const char* key, const std::vector<std::string>& args) {
    return QString::fromStdString(kov::FillText(s.program.language->Text(key), args));
}

// The part of a text before its placeholder %n, filled with the arguments before it.
QString FilledUpTo(const Started& s, const char* key, const char* placeholder,
                   const std::vector<std::string>& args) {
    const std::string text = s.program.language->Text(key);
    return QString::fromStdString(kov::FillText(text.substr(0, text.find(placeholder)), args));
}

constexpr int kChineseCommand = 32800;
constexpr int kEnglishCommand = 32801;

// The texts of a standard message box's OK and Cancel buttons in Qt's current language.
QString StandardButtonText(QMessageBox::StandardButton which) {
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    return box.button(which)->text();
}
QString StandardOkText() {
    return StandardButtonText(QMessageBox::Ok);
}
QString StandardCancelText() {
    return StandardButtonText(QMessageBox::Cancel);
}

}  // namespace

class KovWindowStatusTest : public QObject {
    Q_OBJECT

private slots:
    // Every command that would otherwise end silently says what it did.
    void eachCommandConfirmsWhatItDid() {
        struct Case {
            const char* name;
            std::function<void(Started&)> act;
            std::function<QString(const Started&)> expected;
        };
        const std::string project = "wall.scpx";
        const std::vector<Case> cases = {
            {"save project",
             [&](Started& s) {
                 s.program.dialogs.fileAnswers = {
                     QString::fromStdString((s.program.dir / project).string())};
                 s.window->SaveProject();
             },
             [&](const Started& s) {
                 return Filled(s, "IDS_STATUS_SAVED", {(s.program.dir / project).string()});
             }},
            {"open project",
             [&](Started& s) {
                 const auto path = s.program.dir / project;
                 kov::WriteProjectFile(path, s.program.records.Snapshot());
                 s.program.dialogs.fileAnswers = {QString::fromStdString(path.string())};
                 s.window->OpenProject(true);
             },
             [&](const Started& s) {
                 return Filled(s, "IDS_STATUS_OPENED", {(s.program.dir / project).string()});
             }},
            {"store template", [](Started& s) { s.window->StoreTemplate(4); },
             [](const Started& s) { return Filled(s, "IDS_STATUS_STORED", {"4"}); }},
            {"recall template",
             [](Started& s) {
                 s.window->StoreTemplate(9);
                 s.window->RecallTemplate(9);
             },
             [](const Started& s) { return Filled(s, "IDS_STATUS_RECALLED", {"9"}); }},
            {"manual card configuration",
             [](Started& s) {
                 s.program.dialogs.onDialog = [](QDialog& dialog) {
                     FindControl<QPushButton>(dialog, config_ids::kManualConfigure)->click();
                     FindControl<QAbstractButton>(dialog, config_ids::kOutputSlotBoxes[0])->click();
                     FindControl<QPushButton>(dialog, config_ids::kOk)->click();
                 };
                 s.window->ConfigureCards();
             },
             [](const Started& s) { return Filled(s, "IDS_STATUS_CONFIGURED", {"1"}); }},
        };
        for (const Case& c : cases) {
            Started s;
            s.program.dialogs.messages.clear();
            c.act(s);
            QVERIFY2(s.program.dialogs.messages.isEmpty(), c.name);
            QCOMPARE(OutcomeText(*s.window), c.expected(s));
        }
    }

    void synchronisationSaysHowManyFramesWentOut() {
        Started s;
        QSignalSpy done(s.window.get(), &kov::ui::CKovDlg::synchroniseFinished);
        s.window->SynchroniseDevice();
        QVERIFY(done.wait(5000));
        QVERIFY(
            OutcomeText(*s.window).startsWith(FilledUpTo(s, "IDS_STATUS_SYNCED", "%2", {"121"})));
    }

    void synchronisationThatLostFramesSaysSo() {
        Started s;
        s.program.port->writeBudget = 13 * 10;  // the port stalls after ten frames
        QSignalSpy done(s.window.get(), &kov::ui::CKovDlg::synchroniseFinished);
        s.window->SynchroniseDevice();
        QVERIFY(done.wait(20000));
        QCOMPARE(OutcomeText(*s.window), Filled(s, "IDS_STATUS_SYNC_LOST", {"111", "121"}));
    }

    // A long outcome is cut to its field and ends in "…"; its tooltip holds the whole text,
    // which begins with the time it was reported. The port and the clock stay whole.
    void longOutcomeIsCutAndItsTooltipHoldsTheWholeText() {
        Started s;
        s.program.clock.SetLocal(2026, 12, 13, 12, 3, 44);
        s.window->SetClock(s.program.clock);
        s.Show();
        s.window->resize(1280, 656);
        fs::path folder = s.program.dir.Path();
        for (int i = 0; i < 6; ++i)
            folder /= "a folder of the operator's walls, one inside another " + std::to_string(i);
        fs::create_directories(folder);
        const std::string project = (folder / "lobby.scpx").string();
        s.program.dialogs.fileAnswers = {QString::fromStdString(project)};
        s.window->SaveProject();
        QCoreApplication::processEvents();

        const kov::ui::ElidingLabel& outcome = *s.window->OutcomeLine();
        const QString whole = "12:03:44 " + Filled(s, "IDS_STATUS_SAVED", {project});
        QCOMPARE(outcome.text(), whole);
        QCOMPARE(outcome.toolTip(), whole);
        const QString shown = outcome.ShownText();
        QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
        QVERIFY(shown.startsWith("12:03:44 "));
        QVERIFY(whole.startsWith(shown.chopped(1)));
        QVERIFY(outcome.fontMetrics().horizontalAdvance(shown) <= outcome.width());
        // The fields sit side by side, the port's and the clock's texts whole.
        const kov::ui::ElidingLabel& port = *s.window->PortLine();
        QCOMPARE(port.ShownText(), port.text());
        QVERIFY(outcome.geometry().right() < port.geometry().left());
        QVERIFY(port.geometry().right() < s.window->ClockBox()->geometry().left());
        QCOMPARE(s.window->ClockBox()->visibleRegion().boundingRect(),
                 s.window->ClockBox()->rect());

        // A wider window shows more of a long outcome; a short one is shown whole.
        s.window->resize(1800, 656);
        QCoreApplication::processEvents();
        QVERIFY(outcome.ShownText().size() > shown.size());
        QVERIFY(whole.startsWith(outcome.ShownText().chopped(1)));
        s.window->StoreTemplate(4);
        QCOMPARE(outcome.ShownText(), "12:03:44 " + Filled(s, "IDS_STATUS_STORED", {"4"}));
    }

    // After a language switch the status area speaks the new language: the outcome keeps
    // its time, the port line is said again; Qt's own texts (a message box's buttons)
    // follow, and all return to English with the program.
    void statusAreaAndQtsOwnTextsFollowTheLanguage() {
        Started s;
        s.program.clock.SetLocal(2026, 12, 13, 9, 5, 7);
        s.window->SetClock(s.program.clock);
        s.window->StoreTemplate(4);
        s.program.clock.SetLocal(2026, 12, 13, 9, 6, 0);  // a switch later keeps the time
        const QString englishOutcome = s.window->OutcomeLine()->text();
        const QString englishPort = s.window->PortLine()->text();
        const QString englishOk = StandardOkText();

        s.window->MenuAction(kChineseCommand)->trigger();
        QCOMPARE(s.window->OutcomeLine()->text(),
                 "09:05:07 " + Filled(s, "IDS_STATUS_STORED", {"4"}));
        QVERIFY(s.window->OutcomeLine()->text() != englishOutcome);
        QCOMPARE(s.window->OutcomeLine()->toolTip(), s.window->OutcomeLine()->text());
        QCOMPARE(s.window->PortLine()->text(),
                 Filled(s, "IDS_STATUS_PORT",
                        {"COM7", "ports/COM7", s.program.language->Text("IDS_STATUS_OPEN")}));
        QVERIFY(s.window->PortLine()->text() != englishPort);
        const QString qtFile =
            kov::ui::QtTranslationFolder() + "/" + kov::ui::QtTranslationName("zh_CN") + ".qm";
        const bool qtTranslated = QFile::exists(qtFile);
        if (qtTranslated) {
            QCOMPARE(StandardOkText(), QString::fromUtf8("确定"));
            QCOMPARE(StandardCancelText(), QString::fromUtf8("取消"));
        }

        s.window->MenuAction(kEnglishCommand)->trigger();
        QCOMPARE(s.window->OutcomeLine()->text(), englishOutcome);
        QCOMPARE(s.window->PortLine()->text(), englishPort);
        QCOMPARE(StandardOkText(), englishOk);
        if (!qtTranslated)
            QSKIP(qPrintable("Qt's Chinese texts are not installed (" + qtFile +
                             "; Debian package qt6-translations-l10n)"));
    }

    // The port line names the port and where it leads; a port taken because the
    // configured one is not listed is a warning, on the line and on the lamp.
    void portLineNamesThePortAndWarnsOfAFallBack_data() {
        QTest::addColumn<int>("configured");
        QTest::addColumn<bool>("fallBack");
        QTest::newRow("the configured port") << 7 << false;
        QTest::newRow("COM3 not listed") << 3 << true;
    }

    void portLineNamesThePortAndWarnsOfAFallBack() {
        QFETCH(int, configured);
        QFETCH(bool, fallBack);
        Started s(1, [configured](TestProgram& program) {
            kov::Settings(program.dir.Path()).WriteLinkSettings(configured, "1");
        });
        QVERIFY(s.program.link.IsOpen());
        const std::string open = s.program.language->Text("IDS_STATUS_OPEN");
        // Which port the link falls back to depends on this computer's own serial ports.
        if (fallBack) {
            QVERIFY(s.window->PortLine()->text().startsWith(
                FilledUpTo(s, "IDS_STATUS_FALLBACK", "%2", {"3"})));
            QVERIFY(s.window->PortLine()->text().endsWith(QString::fromStdString(open)));
        } else {
            QCOMPARE(s.window->PortLine()->text(),
                     Filled(s, "IDS_STATUS_PORT", {"COM7", "ports/COM7", open}));
        }
        const QColor lamp = s.LampColour();
        QCOMPARE(lamp.red() > lamp.green(), fallBack);  // amber, not green
        QVERIFY(lamp.green() > 100);

        s.window->TogglePort();
        QCOMPARE(s.window->PortLine()->text().endsWith(
                     QString::fromStdString(s.program.language->Text("IDS_STATUS_CLOSED"))),
                 true);
        QVERIFY(s.LampColour().red() > 150 && s.LampColour().green() < 100);
    }

    void failuresNameTheirFile() {
        Started s;
        const QString missing = QString::fromStdString((s.program.dir / "gone.scpx").string());
        s.program.dialogs.fileAnswers = {missing};
        s.window->OpenProject(false);
        QCOMPARE(
            s.program.dialogs.messages.back(),
            QString::fromStdString(s.program.language->Text("IDS_FIND_FILE")) + "\n" + missing);
        s.window->StoreTemplate(1);
        s.window->RecallTemplate(1);
        s.window->RecallTemplate(12);
        QCOMPARE(s.program.dialogs.icons.back(), kov::ui::MessageIcon::kWarning);
        const QString template12 =
            QString::fromStdString((s.program.dir / kov::TemplateFileName(12)).string());
        QVERIFY(s.program.dialogs.messages.back().endsWith(template12));
        // The outcome line no longer says that template 1 was recalled.
        QCOMPARE(
            kov::test::OutcomeText(*s.window),
            QString::fromStdString(s.program.language->Text("IDS_FIND_FILE")) + " " + template12);
    }

    // File choosers start in the program directory, then where the last file was chosen.
    void fileChoosersStartInTheProgramDirectoryThenTheLastFolder() {
        kov::ui::QtOperatorDialogs dialogs("/opt/kov-q730");
        QCOMPARE(dialogs.StartFolder(), QString("/opt/kov-q730"));
        dialogs.RememberChoice("/srv/walls/lobby.scpx");
        QCOMPARE(dialogs.StartFolder(), QString("/srv/walls"));
        dialogs.RememberChoice({});  // a cancelled chooser changes nothing
        QCOMPARE(dialogs.StartFolder(), QString("/srv/walls"));
    }

    // Automation finds every page and dialog by its class name: the window's own pages and
    // every dialog a menu command opens carry it as their object name.
    void pagesAndDialogsAreNamedAfterTheirClass() {
        Started s;
        const auto expectNamed = [](const QObject& object) {
            const QString className = QString::fromLatin1(object.metaObject()->className());
            QCOMPARE(object.objectName(), className.section("::", -1));
        };
        for (const QWidget* child : s.window->findChildren<QWidget*>()) {
            if (QString::fromLatin1(child->metaObject()->className()).startsWith("kov::ui::C"))
                expectNamed(*child);
        }
        int opened = 0;
        s.program.dialogs.onDialog = [&](QDialog& dialog) {
            expectNamed(dialog);
            ++opened;
        };
        s.program.dialogs.dialogAnswers = std::deque<int>(10, QDialog::Rejected);
        for (int command : {32790, 32824, 32829, 32797, 32798, 32799, 32802, 32792, 32794, 32825})
            s.window->MenuAction(command)->trigger();
        QCOMPARE(opened, 10);
    }

    // What a remote client changed is said with its name; while a dialog that owns the
    // link is open, a client's change is turned away and its questions still answered.
    void remoteChangesAreSaidWithTheirClientAndDialogsTurnClientsAway() {
        Started s;
        kov::ControlGate& gate = s.program.Context().gate;
        const kov::ControlClient client{"192.0.2.7", false};
        const struct {
            const char* line;
            const char* key;
            std::vector<std::string> args;
        } cases[] = {
            {"STORE 3", "IDS_STATUS_REMOTE_STORED", {"3", "192.0.2.7"}},
            {"RECALL 3", "IDS_STATUS_REMOTE_RECALLED", {"3", "192.0.2.7"}},
            {"set 129 source 3", "IDS_STATUS_REMOTE_COMMAND", {"SET 129 source 3", "192.0.2.7"}},
        };
        for (const auto& c : cases) {
            QVERIFY2(gate.Run(c.line, client).ok, c.line);
            QTRY_COMPARE(OutcomeText(*s.window), Filled(s, c.key, c.args));
        }

        std::string change, question;
        s.program.dialogs.dialogAnswers = {QDialog::Rejected};
        s.program.dialogs.onDialog = [&](QDialog&) {
            change = kov::ReplyLine(gate.Run("SET 129 source 2", client));
            question = kov::ReplyLine(gate.Run("GET 129 source", client));
        };
        s.program.port->written.clear();
        s.window->ConfigureCards();
        QCOMPARE(change, std::string("ERR busy the window's card configuration is open"));
        QCOMPARE(question, std::string("OK source=3"));
        QVERIFY(s.program.port->written.empty());
        QCOMPARE(kov::ReplyLine(gate.Run("SET 129 source 2", client)), std::string("OK source=2"));
    }
};

QTEST_MAIN(KovWindowStatusTest)
#include "kov_window_status_test.moc"
