// The main window's status area: what each command did, the port in use and its state,
// and the file a failure is about.

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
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
#include "core/store/recent_projects.h"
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

// The project files of the tests, in the program directory.
QString ProjectPath(const Started& s, const std::string& name) {
    return QString::fromStdString((s.program.dir / name).string());
}

// Saves the records as the project file name through the window.
void SaveAs(Started& s, const std::string& name) {
    s.program.dialogs.fileAnswers = {ProjectPath(s, name)};
    s.window->SaveProject();
}

// An edit by the operator: input card 129's source.
void EditSource(Started& s, int source, kov::EditOrigin origin = kov::EditOrigin::kWindow) {
    QVERIFY(
        s.program.Context().editor.SetSource(129, kov::SourceLayer::kInputPicture, source, origin));
}

// The visible entries of File's recent projects.
QStringList RecentEntries(Started& s) {
    emit s.window->menuBar()->actions().front()->menu()->aboutToShow();  // File opens
    QStringList texts;
    for (int id = 32831; id <= 32838; ++id) {
        if (s.window->MenuAction(id)->isVisible())
            texts << s.window->MenuAction(id)->text();
    }
    return texts;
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

    // The title names the open project and marks unsaved changes, whoever made them; a
    // save clears the mark, and an edit undone by hand is no change.
    void titleNamesTheProjectAndMarksUnsavedChanges() {
        const struct {
            const char* name;
            std::function<void(Started&)> edit;
        } cases[] = {
            {"the operator", [](Started& s) { EditSource(s, 3); }},
            {"a schedule", [](Started& s) { EditSource(s, 3, kov::EditOrigin::kSchedule); }},
            {"a remote client",
             [](Started& s) {
                 QVERIFY(s.program.Context()
                             .gate.Run("SET 129 source 3", kov::ControlClient{"192.0.2.7", false})
                             .ok);
             }},
            {"a template recall",
             [](Started& s) {
                 EditSource(s, 3);
                 s.window->StoreTemplate(5);
                 EditSource(s, 2);
                 SaveAs(s, "wall.scpx");
                 s.window->RecallTemplate(5);
             }},
        };
        const QString english = "KOV-Q730 Video Wall Splicing Processor";
        for (const auto& c : cases) {
            Started s;
            QCOMPARE(s.window->windowTitle(), QString::fromUtf8("Untitled — ") + english);
            EditSource(s, 2);
            QTRY_COMPARE(s.window->windowTitle(), QString::fromUtf8("Untitled* — ") + english);
            SaveAs(s, "wall.scpx");
            QCOMPARE(s.window->windowTitle(), QString::fromUtf8("wall.scpx — ") + english);
            c.edit(s);
            QTRY_COMPARE_WITH_TIMEOUT(s.window->windowTitle(),
                                      QString::fromUtf8("wall.scpx* — ") + english, 2000);
            QVERIFY2(s.window->Project().Unsaved(), c.name);
            EditSource(s, 2);  // back to what was saved
            QTRY_COMPARE(s.window->windowTitle(), QString::fromUtf8("wall.scpx — ") + english);
        }
        Started s;
        EditSource(s, 3);
        s.window->SwitchLanguage("chinese");
        QTRY_COMPARE(s.window->windowTitle(), QString::fromUtf8("未命名* — KOV-Q730 拼接处理器"));
    }

    // Closing, opening another project and a factory reset ask before unsaved changes
    // are lost: Save writes them first, Don't Save goes on, Cancel keeps everything.
    // The question replaces the exit confirmation, so closing never asks twice.
    void unsavedChangesAreOfferedForSavingFirst_data() {
        QTest::addColumn<int>("action");       // 0 close, 1 open another project, 2 factory reset
        QTest::addColumn<int>("answer");       // a SaveChoice
        QTest::addColumn<bool>("chooseFile");  // the save's file chooser gets a file
        QTest::addColumn<bool>("goesOn");
        using kov::ui::SaveChoice;
        const char* actions[] = {"close", "open", "factory reset"};
        for (int a = 0; a < 3; ++a) {
            const auto row = [&](const char* answer) -> QTestData& {
                return QTest::newRow(qPrintable(QString("%1, %2").arg(actions[a], answer)));
            };
            row("Cancel") << a << int(SaveChoice::kCancel) << false << false;
            row("Don't Save") << a << int(SaveChoice::kDiscard) << false << true;
            row("Save") << a << int(SaveChoice::kSave) << true << true;
            row("Save, chooser cancelled") << a << int(SaveChoice::kSave) << false << false;
        }
    }

    void unsavedChangesAreOfferedForSavingFirst() {
        QFETCH(int, action);
        QFETCH(int, answer);
        QFETCH(bool, chooseFile);
        QFETCH(bool, goesOn);
        Started s;
        const auto other = s.program.dir / "other.scpx";
        kov::WriteProjectFile(other, s.program.records.Snapshot());
        EditSource(s, 6);
        auto& dialogs = s.program.dialogs;
        dialogs.saveAnswers = {static_cast<kov::ui::SaveChoice>(answer)};
        if (answer == int(kov::ui::SaveChoice::kSave))  // the save's file chooser
            dialogs.fileAnswers.push_back(chooseFile ? ProjectPath(s, "saved.scpx") : QString());
        dialogs.fileAnswers.push_back(QString::fromStdString(other.string()));  // the open's
        s.program.TakeFrames();
        bool closed = false;
        if (action == 0)
            closed = s.window->close();
        else if (action == 1)
            s.window->OpenProject(true);
        else
            s.window->FactoryReset();

        QCOMPARE(int(dialogs.saveQuestions.size()), 1);
        QCOMPARE(dialogs.saveQuestions[0].text,
                 Filled(s, "IDS_PROJECT_SAVE_QUESTION", {"Untitled"}));
        QCOMPARE(dialogs.saveQuestions[0].discard, QString("Don't Save"));
        QVERIFY(!dialogs.modalDialogs.contains("kov::ui::CTipDlg"));
        QCOMPARE(fs::exists(s.program.dir / "saved.scpx"), chooseFile);
        // Card 129's source (the records are released once the window has closed).
        const auto source = [&s] { return s.program.records.Snapshot().inputs.at(0).inputSrc; };
        if (!goesOn) {
            QCOMPARE(closed, false);
            QCOMPARE(s.Marker(), 0);
            QVERIFY(s.program.TakeFrames().empty());
            QCOMPARE(source(), 6);
            QVERIFY(s.window->Project().Unsaved());
            return;
        }
        switch (action) {
            case 0:
                QVERIFY(closed);
                QCOMPARE(s.Marker(), 1);
                break;
            case 1:
                QCOMPARE(s.window->windowTitle().section(" ", 0, 0), QString("other.scpx"));
                QCOMPARE(source(), 10);  // as other.scpx holds it
                QVERIFY(!s.window->Project().Unsaved());
                break;
            default:
                QCOMPARE(s.window->windowTitle().section(" ", 0, 0), QString("Untitled"));
                QCOMPARE(s.program.TakeFrames().size(), std::size_t(1));
                QVERIFY(!s.window->Project().Unsaved());
                break;
        }
    }

    void theSaveQuestionSpeaksTheLanguage() {
        Started s;
        SaveAs(s, "大厅.scpx");
        s.window->SwitchLanguage("chinese");
        EditSource(s, 6);
        s.program.dialogs.saveAnswers = {kov::ui::SaveChoice::kCancel};
        QVERIFY(!s.window->close());
        const kov::ui::SaveQuestion& asked = s.program.dialogs.saveQuestions.at(0);
        QCOMPARE(asked.text, QString::fromUtf8("工程 大厅.scpx 有尚未保存的更改。要先保存吗？"));
        QCOMPARE(QStringList({asked.save, asked.discard, asked.cancel}),
                 QStringList({"保存", "不保存", "取消"}));
    }

    // File lists the eight projects opened or saved last, newest first; a file opened
    // again moves to the top; a missing one is marked and offered for removal.
    void fileListsTheRecentProjects() {
        Started s;
        QVERIFY(!s.window->RecentProjectsMenu()->isEnabled());  // nothing yet
        for (int i = 0; i < 10; ++i) {
            const auto path = s.program.dir / ("p" + std::to_string(i) + ".scpx");
            if (i % 2)
                SaveAs(s, path.filename().string());
            else {
                kov::WriteProjectFile(path, s.program.records.Snapshot());
                s.program.dialogs.fileAnswers = {QString::fromStdString(path.string())};
                s.window->OpenProject(true);
            }
        }
        const auto entry = [&](int n, int p, const char* mark = "") {
            return QString("&%1 ").arg(n) + ProjectPath(s, "p" + std::to_string(p) + ".scpx") +
                   QString::fromUtf8(mark);
        };
        QStringList expected;
        for (int n = 1; n <= 8; ++n)
            expected << entry(n, 10 - n);
        QCOMPARE(RecentEntries(s), expected);
        QVERIFY(s.window->RecentProjectsMenu()->isEnabled());

        s.window->MenuAction(32835)->trigger();  // the fifth, p5, opens and moves up
        QCOMPARE(s.window->windowTitle().section(" ", 0, 0), QString("p5.scpx"));
        QCOMPARE(RecentEntries(s).front(), entry(1, 5));
        QCOMPARE(RecentEntries(s).at(1), entry(2, 9));

        fs::remove(s.program.dir / "p8.scpx");
        QCOMPARE(RecentEntries(s).at(2), entry(3, 8, " (not found)"));
        s.program.dialogs.questionAnswers = {false, true};
        s.window->MenuAction(32833)->trigger();  // kept at the first answer
        QCOMPARE(s.program.dialogs.questions.back(),
                 Filled(s, "IDS_RECENT_REMOVE", {(s.program.dir / "p8.scpx").string()}));
        QCOMPARE(RecentEntries(s).size(), 8);
        s.window->MenuAction(32833)->trigger();  // removed at the second
        QCOMPARE(RecentEntries(s).size(), 7);
        QVERIFY(!RecentEntries(s).join("|").contains("p8.scpx"));
        QCOMPARE(s.window->windowTitle().section(" ", 0, 0), QString("p5.scpx"));  // nothing opened
        // The list outlives the program in its own file.
        QCOMPARE(kov::ReadRecentProjects(s.program.dir.Path()).size(), std::size_t(7));

        s.window->SwitchLanguage("chinese");
        fs::remove(s.program.dir / "p9.scpx");
        QCOMPARE(RecentEntries(s).at(1),
                 QString::fromUtf8("&2 %1（找不到）").arg(ProjectPath(s, "p9.scpx")));
        QCOMPARE(s.window->RecentProjectsMenu()->title(), QString::fromUtf8("最近的工程"));
        QCOMPARE(s.window->MenuAction(32839)->text(), QString::fromUtf8("清除列表"));
        s.window->MenuAction(32839)->trigger();
        QVERIFY(RecentEntries(s).isEmpty());
        QVERIFY(!s.window->RecentProjectsMenu()->isEnabled());
        QVERIFY(kov::ReadRecentProjects(s.program.dir.Path()).empty());
    }

    // A damaged list file costs only its damaged lines.
    void aDamagedRecentListKeepsItsGoodLines() {
        Started s(1, [](TestProgram& program) {
            const std::string good = (program.dir / "good.scpx").string();
            kov::WriteProjectFile(good, program.records.Snapshot());
            constexpr char kGarbage[] = "\xFF\xFE garbage\n\0\0\nrelative.scpx\n";
            program.dir.Write(kov::kRecentProjectsFileName,
                              std::string(kGarbage, sizeof kGarbage - 1) + good + "\n" + good);
        });
        QCOMPARE(RecentEntries(s), QStringList{"&1 " + ProjectPath(s, "good.scpx")});
        QCOMPARE(s.window->windowTitle().section(" ", 0, 0), QString("Untitled"));
    }
};

QTEST_MAIN(KovWindowStatusTest)
#include "kov_window_status_test.moc"
