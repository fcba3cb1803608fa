// Help → User Manual and F1: the manual of the current language goes to the desktop's
// viewer (a recorder here), from the folder of the shipped files; a missing manual, or a
// language without one, gets the help text instead.

#include <QAction>
#include <QProcess>
#include <QTest>

#include <filesystem>

#include "core/store/language.h"
#include "core/store/settings.h"
#include "core/store/user_manual.h"
#include "fixtures/test_program.h"
#include "ui/shell/desktop_opener.h"
#include "ui/shell/kov_window.h"

using kov::test::TestProgram;
namespace fs = std::filesystem;

namespace {

constexpr int kUserManualCommand = 32803;

// The main window of a program whose shipped folder holds both manuals (placeholders).
// Documents go to the recorder, or to another opener when one is given.
struct WithManuals {
    explicit WithManuals(kov::DocumentOpener* opener = nullptr) {
        for (const char* name : {kov::kEnglishManualName, kov::kChineseManualName})
            program.dir.Write(name, "%PDF-1.4\n%%EOF\n");
        program.AddPort(7);
        program.link.Close();
        kov::ui::AppContext& c = program.Context();
        if (opener) {
            // Built in place: the context owns its card editor and cannot be moved.
            own.reset(new kov::ui::AppContext{c.programDir, c.shippedDir, c.link, c.records,
                                              c.config, c.language, c.stateChanged, c.dialogs,
                                              *opener});
        }
        window = std::make_unique<kov::ui::CKovDlg>(own ? *own : c);
        window->Initialise();
        QCoreApplication::sendPostedEvents();
        program.dialogs.messages.clear();
    }

    void SetLanguageName(const char* name) {
        kov::Settings(program.dir.Path()).WriteLanguageName(name);
    }

    void Help() { window->MenuAction(kUserManualCommand)->trigger(); }

    QString HelpText() const {
        return QString::fromStdString(program.language->Text("IDS_Helpstr"));
    }

    QString ManualPath(const char* name) const {
        return QString::fromStdString((program.dir / name).string());
    }

    TestProgram program;
    std::unique_ptr<kov::ui::AppContext> own;  // the program's context with another opener
    std::unique_ptr<kov::ui::CKovDlg> window;
};

}  // namespace

class UserManualTest : public QObject {
    Q_OBJECT

private slots:
    void languageNameChoosesTheManualWhateverItsCase_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("manual");  // empty: none, the help text instead
        QTest::newRow("English") << "English" << kov::kEnglishManualName;
        QTest::newRow("english") << "english" << kov::kEnglishManualName;
        QTest::newRow("ENGLISH") << "ENGLISH" << kov::kEnglishManualName;
        QTest::newRow("Chinese") << "Chinese" << kov::kChineseManualName;
        QTest::newRow("chinese") << "chinese" << kov::kChineseManualName;
        QTest::newRow("other language") << "french"
                                        << "";
        QTest::newRow("near miss") << "englishx"
                                   << "";
    }

    void languageNameChoosesTheManualWhateverItsCase() {
        QFETCH(QString, language);
        QFETCH(QString, manual);
        WithManuals w;
        w.SetLanguageName(language.toUtf8().constData());
        w.Help();
        if (manual.isEmpty()) {
            QVERIFY(w.program.documents.opened.empty());
            QCOMPARE(w.program.dialogs.messages, QStringList{w.HelpText()});
        } else {
            QCOMPARE(w.program.documents.opened.size(), 1u);
            QCOMPARE(w.program.documents.opened.front(), w.program.dir / manual.toStdString());
            QVERIFY(w.program.dialogs.messages.isEmpty());
        }
    }

    void missingManualShowsTheHelpText() {
        WithManuals w;
        fs::remove(w.program.dir / kov::kChineseManualName);
        w.SetLanguageName("chinese");
        w.Help();
        QVERIFY(w.program.documents.opened.empty());
        QCOMPARE(w.program.dialogs.messages, QStringList{w.HelpText()});
    }

    void openerThatCannotStartIsReported() {
        WithManuals w;
        w.program.documents.outcome = {kov::OpenOutcome::Result::kNoOpener, 0, "not found"};
        w.SetLanguageName("english");
        w.Help();
        QCOMPARE(w.program.dialogs.messages.size(), 1);
        const QString expected =
            QString::fromStdString(w.program.language->Text("IDS_HELP_OPEN_FAILED"))
                .arg(QString::fromStdString((w.program.dir / kov::kEnglishManualName).string()));
        QCOMPARE(w.program.dialogs.messages.front(), expected);
    }

    // The desktop's real opener, played by a script: one that fails (as xdg-open does when no
    // viewer takes PDF files) is reported with the file, its exit code and what it said,
    // once it has ended; one that succeeds is not heard of. The window is not held up meanwhile.
    void openerResultIsWaitedForAndAFailureReported_data() {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("reported");
        QTest::newRow("no viewer (exit 3)") << 3 << true;
        QTest::newRow("viewer refused the file (exit 4)") << 4 << true;
        QTest::newRow("opened (exit 0)") << 0 << false;
    }

    void openerResultIsWaitedForAndAFailureReported() {
        QFETCH(int, exitCode);
        QFETCH(bool, reported);
        // The script waits for a file before it ends, so the test sees the window free
        // while the opener still runs.
        kov::test::TempDir bin;
        const fs::path go = bin / "go";
        const std::string said = "xdg-open: no method available for opening";
        bin.Write("fake-opener", "#!/bin/sh\nwhile [ ! -e '" + go.string() +
                                     "' ]; do sleep 0.02; done\necho '" + said +
                                     " '\"$1\" >&2\nexit " + std::to_string(exitCode) + "\n");
        fs::permissions(bin / "fake-opener", fs::perms::owner_all);
        kov::ui::DesktopDocumentOpener opener(
            QString::fromStdString((bin / "fake-opener").string()));
        WithManuals w(&opener);
        w.SetLanguageName("english");
        w.Help();
        QVERIFY(w.program.dialogs.messages.isEmpty());  // Help returned before the opener ended
        QVERIFY(opener.findChild<QProcess*>() != nullptr);
        bin.Write("go", "");
        if (!reported) {
            QTRY_VERIFY(opener.findChild<QProcess*>() == nullptr);  // ended and cleared away
            QVERIFY(w.program.dialogs.messages.isEmpty());
            return;
        }
        QTRY_COMPARE(w.program.dialogs.messages.size(), 1);
        const std::string manual = (w.program.dir / kov::kEnglishManualName).string();
        const QString expected = QString::fromStdString(
            kov::FillText(w.program.language->Text("IDS_HELP_VIEWER_FAILED"),
                          {manual, std::to_string(exitCode), said + " " + manual}));
        QCOMPARE(w.program.dialogs.messages.front(), expected);
        QCOMPARE(w.program.dialogs.icons.front(), kov::ui::MessageIcon::kWarning);
    }

    void missingOpenerProgramIsReported() {
        kov::test::TempDir bin;
        kov::ui::DesktopDocumentOpener opener(QString::fromStdString((bin / "no-opener").string()));
        WithManuals w(&opener);
        w.SetLanguageName("english");
        w.Help();
        QTRY_COMPARE(w.program.dialogs.messages.size(), 1);
        QCOMPARE(w.program.dialogs.messages.front(),
                 QString::fromStdString(w.program.language->Text("IDS_HELP_OPEN_FAILED"))
                     .arg(w.ManualPath(kov::kEnglishManualName)));
    }

    void f1OpensTheManualOfTheLanguageSwitchedTo() {
        WithManuals w;
        w.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        w.window->MenuAction(32801)->trigger();  // English
        QTest::keyClick(w.window.get(), Qt::Key_F1);
        w.window->MenuAction(32800)->trigger();  // Chinese
        QTest::keyClick(w.window.get(), Qt::Key_F1);
        const std::vector<fs::path> expected{w.program.dir / kov::kEnglishManualName,
                                             w.program.dir / kov::kChineseManualName};
        QCOMPARE(w.program.documents.opened, expected);
    }

    void manualComesFromTheShippedFolder() {
        // Installed, the writable files live per user and the manuals stay where the
        // package put them.
        WithManuals w;
        kov::test::TempDir shipped;
        shipped.Write(kov::kEnglishManualName, "%PDF-1.4\n%%EOF\n");
        fs::remove(w.program.dir / kov::kEnglishManualName);
        w.program.Context().shippedDir = shipped.Path();
        w.SetLanguageName("english");
        w.Help();
        QCOMPARE(w.program.documents.opened,
                 std::vector<fs::path>{shipped / kov::kEnglishManualName});
    }
};

QTEST_MAIN(UserManualTest)
#include "user_manual_test.moc"
