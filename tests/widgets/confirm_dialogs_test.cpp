// The confirmation dialogs, the save question and the about box: answers, keys, frames
// sent on OK, texts.

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "core/platform/version.h"
#include "fixtures/test_program.h"
#include "ui/kit/confirm_dialog_ids.h"
#include "ui/kit/confirm_dialogs.h"
#include "ui/kit/operator_dialogs.h"
#include "ui/kit/relabel.h"

using kov::test::TestProgram;
using namespace kov::ui::ids;  // one namespace of control IDs per dialog

namespace {

// One confirmation class: how to make it, the ids of its controls and what OK sends (hex).
struct Kind {
    // The class name, used to pick the kind in data rows and test names.
    const char* name;
    // Builds the dialog on the given context.
    std::unique_ptr<kov::ui::ConfirmDialog> (*make)(kov::ui::AppContext&);
    // Id of the label that carries the question.
    int textId;
    // Id of the OK button, which is also the default button.
    int okId;
    // Id of the Cancel button.
    int cancelId;
    // Hex of every byte OK must write; an empty string means OK sends nothing.
    const char* okFrame;
};

// One function per dialog class, so all kinds share the same make signature.
template <typename T>
std::unique_ptr<kov::ui::ConfirmDialog> Make(kov::ui::AppContext& context) {
    return std::make_unique<T>(context);
}

// Three kinds send nothing on OK; two send one frame each.
const Kind kKinds[] = {
    {"CAutoImprove", &Make<kov::ui::CAutoImprove>, auto_adjust_confirm::kText,
     auto_adjust_confirm::kOk, auto_adjust_confirm::kCancel, ""},
    {"CCardDefaultDlg", &Make<kov::ui::CCardDefaultDlg>, card_reset_confirm::kText,
     card_reset_confirm::kOk, card_reset_confirm::kCancel, ""},
    {"CDefaultSetup", &Make<kov::ui::CDefaultSetup>, factory_reset_confirm::kText,
     factory_reset_confirm::kOk, factory_reset_confirm::kCancel,
     "ED CB 00 13 55 55 55 55 55 55 55 55 BB"},
    {"CIntBusDlg", &Make<kov::ui::CIntBusDlg>, internal_bus_confirm::kText,
     internal_bus_confirm::kOk, internal_bus_confirm::kCancel,
     "ED CB F0 11 00 0D 55 55 55 55 55 55 0C"},
    {"CTipDlg", &Make<kov::ui::CTipDlg>, exit_confirm::kText, exit_confirm::kOk,
     exit_confirm::kCancel, ""},
};

// Finds a kind by its class name; data rows carry only the name.
const Kind& KindNamed(const QString& name) {
    for (const Kind& kind : kKinds) {
        if (name == kind.name) {
            return kind;
        }
    }
    // qFatal ends the test run, so an unknown name never returns.
    qFatal("no confirmation named %s", qPrintable(name));
}

// Three ways to accept and four to reject, split the same way in the data functions below.
enum class Answer {
    kScriptedOk,
    kOkButton,
    kEnter,
    kScriptedCancel,
    kCancelButton,
    kEscape,
    kCloseBox
};

// The scripted answers queue the result first, then run the dialog through ShowModal, which takes
// it.
void Give(TestProgram& program, const Kind& kind, QDialog& dialog, Answer answer) {
    switch (answer) {
        // Queues Accepted for the scripted ShowModal.
        case Answer::kScriptedOk:
            program.dialogs.dialogAnswers.push_back(QDialog::Accepted);
            program.dialogs.ShowModal(dialog);
            break;
        case Answer::kScriptedCancel:
            program.dialogs.dialogAnswers.push_back(QDialog::Rejected);
            program.dialogs.ShowModal(dialog);
            break;
        case Answer::kOkButton:
            kov::test::FindControl<QPushButton>(dialog, kind.okId)->click();
            break;
        case Answer::kCancelButton:
            kov::test::FindControl<QPushButton>(dialog, kind.cancelId)->click();
            break;
        case Answer::kEnter:
            QTest::keyClick(&dialog, Qt::Key_Return);
            break;
        case Answer::kEscape:
            QTest::keyClick(&dialog, Qt::Key_Escape);
            break;
        case Answer::kCloseBox:
            dialog.close();
            break;
    }
}

// Copies the bytes written to the fake port into a QByteArray so they can be printed as hex.
QByteArray Written(const TestProgram& program) {
    return QByteArray(reinterpret_cast<const char*>(program.port->written.data()),
                      qsizetype(program.port->written.size()));
}

}  // namespace

// Needed so Answer can be a QTest data column.
Q_DECLARE_METATYPE(Answer)

class ConfirmDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // Every kind is tried with every accepting answer: 5 kinds × 3 answers = 15 rows.
    void OkClosesAfterSendingItsFrame_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QByteArray>("frames");
        // Names of the answers, used in the row names.
        const std::pair<const char*, Answer> answers[] = {
            {"scripted OK", Answer::kScriptedOk},
            {"OK button", Answer::kOkButton},
            {"Enter", Answer::kEnter},
        };
        // Row names read "class, answer", for example "CDefaultSetup, Enter".
        for (const Kind& kind : kKinds) {
            // An empty okFrame gives an empty array, so those rows expect nothing written.
            const QByteArray frames = QByteArray::fromHex(kind.okFrame);
            for (const auto& [how, answer] : answers) {
                QTest::addRow("%s, %s", kind.name, how) << kind.name << answer << frames;
            }
        }
    }

    // The frame must already be written when the dialog finishes, and nothing may be written
    // after.
    void OkClosesAfterSendingItsFrame() {
        QFETCH(QString, kind);
        QFETCH(Answer, answer);
        QFETCH(QByteArray, frames);
        TestProgram program;
        std::unique_ptr<kov::ui::ConfirmDialog> dialog = KindNamed(kind).make(program.Context());
        dialog->show();
        // Stays at this marker if finished is never emitted, which fails the comparison below.
        QByteArray sentWhenClosed = "<not closed>";
        // The bytes on the port are captured at the moment the dialog finishes.
        connect(dialog.get(), &QDialog::finished, this, [&] { sentWhenClosed = Written(program); });

        Give(program, KindNamed(kind), *dialog, answer);

        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(!dialog->isVisible());
        // Compared as spaced hex so a failure shows readable bytes.
        QCOMPARE(sentWhenClosed.toHex(' '), frames.toHex(' '));
        // Equal to the bytes at finish: nothing more is sent after closing.
        QCOMPARE(Written(program).toHex(' '), frames.toHex(' '));
    }

    // 5 kinds × 4 rejecting answers = 20 rows.
    void CancelSendsNothing_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Answer>("answer");
        const std::pair<const char*, Answer> answers[] = {
            {"scripted Cancel", Answer::kScriptedCancel},
            {"Cancel button", Answer::kCancelButton},
            {"Escape", Answer::kEscape},
            {"close box", Answer::kCloseBox},
        };
        // Same row naming as the OK rows.
        for (const Kind& kind : kKinds) {
            for (const auto& [how, answer] : answers) {
                QTest::addRow("%s, %s", kind.name, how) << kind.name << answer;
            }
        }
    }

    // Whichever way the dialog is rejected, the port stays empty.
    void CancelSendsNothing() {
        QFETCH(QString, kind);
        QFETCH(Answer, answer);
        TestProgram program;
        std::unique_ptr<kov::ui::ConfirmDialog> dialog = KindNamed(kind).make(program.Context());
        dialog->show();

        Give(program, KindNamed(kind), *dialog, answer);

        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QVERIFY(!dialog->isVisible());
        // No byte at all reaches the port.
        QVERIFY(program.port->written.empty());
    }

    // Titles and texts the fixture's English language gives each kind.
    void TextsComeFromTheLanguage_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("auto adjust") << "CAutoImprove"
                                     << "Auto Adjust"
                                     << "Auto adjustment will be run. Please confirm.";
        QTest::newRow("card reset") << "CCardDefaultDlg"
                                    << "Card Reset"
                                    << "The card will be reset. Please confirm.";
        QTest::newRow("factory reset") << "CDefaultSetup"
                                       << "Factory Reset"
                                       << "Factory settings will be restored. Please confirm.";
        QTest::newRow("internal bus") << "CIntBusDlg"
                                      << "Internal Bus Reset"
                                      << "The internal bus will be reset. Please confirm.";
        QTest::newRow("exit") << "CTipDlg"
                              << "Exit"
                              << "The program will exit. Please confirm.";
    }

    // OK must be the default button, which is why Enter accepts in the OK rows.
    void TextsComeFromTheLanguage() {
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(QString, text);
        TestProgram program;
        const Kind& form = KindNamed(kind);
        std::unique_ptr<kov::ui::ConfirmDialog> dialog = form.make(program.Context());
        QCOMPARE(dialog->windowTitle(), title);
        QCOMPARE(kov::test::FindControl<QLabel>(*dialog, form.textId)->text(), text);
        QCOMPARE(kov::test::FindControl<QPushButton>(*dialog, form.okId)->text(), QString("OK"));
        QCOMPARE(kov::test::FindControl<QPushButton>(*dialog, form.cancelId)->text(),
                 QString("Cancel"));
        // isDefault is what lets Enter press OK.
        QVERIFY(kov::test::FindControl<QPushButton>(*dialog, form.okId)->isDefault());
    }

    // The built-in Chinese texts each dialog keeps when the language has none.
    void DefaultTextsStayWithoutLanguageTexts_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("auto adjust") << "CAutoImprove"
                                     << "将进行自动调整，请确认!";
        QTest::newRow("card reset") << "CCardDefaultDlg"
                                    << "板卡复位,请确认！";
        QTest::newRow("factory reset") << "CDefaultSetup"
                                       << "恢复出厂设置，请确认！";
        QTest::newRow("internal bus") << "CIntBusDlg"
                                      << "内部通道复位，请确认！";
        QTest::newRow("exit") << "CTipDlg"
                              << "系统将退出,请确认！";
    }

    // A language with an empty String section leaves every dialog on its built-in texts.
    void DefaultTextsStayWithoutLanguageTexts() {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        TestProgram program;
        // A language file with a name and no texts.
        program.dir.Write("Language/Bare.ini", "[Setting]\nLanguage=bare\n[String]\n");
        // Load returns the name of the language it loaded.
        QCOMPARE(program.language->Load("bare"), std::string("bare"));
        const Kind& form = KindNamed(kind);
        std::unique_ptr<kov::ui::ConfirmDialog> dialog = form.make(program.Context());
        QCOMPARE(kov::test::FindControl<QLabel>(*dialog, form.textId)->text(), text);
        QCOMPARE(kov::test::FindControl<QPushButton>(*dialog, form.okId)->text(), QString("确定"));
        QCOMPARE(kov::test::FindControl<QPushButton>(*dialog, form.cancelId)->text(),
                 QString("取消"));
    }

    // A dialog made under one language and shown after a switch shows the new language's texts.
    void AKeptDialogShowsTheLanguageOfTheMomentItOpens() {
        TestProgram program;
        kov::ui::CTipDlg dialog(program.Context());
        QCOMPARE(kov::test::FindControl<QLabel>(dialog, exit_confirm::kText)->text(),
                 QString("The program will exit. Please confirm."));
        // Switched after construction, before showing.
        program.language->Load("chinese");

        // Showing applies the texts of the language loaded now.
        dialog.show();

        QCOMPARE(dialog.windowTitle(), QString("退出系统"));
        // This text uses a full-width comma, unlike the built-in default with an ASCII comma, so
        // the check tells the loaded text from the default.
        QCOMPARE(kov::test::FindControl<QLabel>(dialog, exit_confirm::kText)->text(),
                 QString("系统将退出，请确认！"));
        QCOMPARE(kov::test::FindControl<QPushButton>(dialog, exit_confirm::kCancel)->text(),
                 QString("取消"));
    }

    // Takes no context; its texts do not come from the loaded language.
    void AboutBoxShowsNameAndVersionAndClosesWithOk() {
        kov::ui::CAboutDlg dialog;
        QCOMPARE(dialog.windowTitle(), QString("关于 KOV-Q730"));
        QStringList lines;
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            lines << label->text();
        }
        QVERIFY(lines.contains("KOV-Q730，V2.0"));
        // The same version as --version prints ("kov-q730 2.0.0"), by major and minor.
        const QString printed = QString::fromLatin1(kov::ProgramVersion());
        // The version must have exactly three parts, so section 0..1 is major and minor: "2.0.0"
        // gives "2.0".
        QVERIFY(printed.count('.') == 2);
        QVERIFY(lines.contains("KOV-Q730，V" + printed.section('.', 0, 1)));
        dialog.show();

        // The control with id 1 is the button that closes the box; clicking it accepts.
        kov::test::FindControl<QPushButton>(dialog, 1)->click();

        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
    }

    // The real save question: its three buttons carry the texts given, Save is the
    // default, and each way of answering gives its choice (Escape is Cancel).
    void SaveQuestionAnswersWithTheButtonPressed_data() {
        QTest::addColumn<int>("button");  // a QMessageBox::StandardButton, 0: Escape
        QTest::addColumn<int>("choice");  // a SaveChoice
        using kov::ui::SaveChoice;
        QTest::newRow("Save") << int(QMessageBox::Save) << int(SaveChoice::kSave);
        QTest::newRow("Don't Save") << int(QMessageBox::Discard) << int(SaveChoice::kDiscard);
        QTest::newRow("Cancel") << int(QMessageBox::Cancel) << int(SaveChoice::kCancel);
        QTest::newRow("Escape") << 0 << int(SaveChoice::kCancel);
    }

    // The real message box is answered from a zero-delay timer, which runs once the box's modal
    // loop is processing events.
    void SaveQuestionAnswersWithTheButtonPressed() {
        QFETCH(int, button);
        QFETCH(int, choice);
        kov::ui::QtOperatorDialogs dialogs;
        QStringList texts;
        bool saveIsDefault = false;
        // QVERIFY inside the lambda returns from the lambda only; the failure is still recorded.
        QTimer::singleShot(0, [&] {
            // The open question is the active modal widget at that moment.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            for (auto which : {QMessageBox::Save, QMessageBox::Discard, QMessageBox::Cancel})
                texts << box->button(which)->text();
            texts << box->text();
            saveIsDefault = box->defaultButton() == box->button(QMessageBox::Save);
            // Row value 0 presses Escape instead of a button.
            if (button == 0)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->button(static_cast<QMessageBox::StandardButton>(button))->click();
        });
        // No parent; the question and the three button texts are passed in.
        const kov::ui::SaveChoice answer = dialogs.AskToSave(
            nullptr,
            {QString::fromUtf8("工程 大厅.scpx 有尚未保存的更改。要先保存吗？"),
             QString::fromUtf8("保存"), QString::fromUtf8("不保存"), QString::fromUtf8("取消")});
        QCOMPARE(int(answer), choice);
        QCOMPARE(texts,
                 QStringList({QString::fromUtf8("保存"), QString::fromUtf8("不保存"),
                              QString::fromUtf8("取消"),
                              QString::fromUtf8("工程 大厅.scpx 有尚未保存的更改。要先保存吗？")}));
        // Save is the button Enter would press.
        QVERIFY(saveIsDefault);
    }
};

// QTEST_MAIN creates the QApplication the message boxes need and runs the slots.
QTEST_MAIN(ConfirmDialogsTest)
#include "confirm_dialogs_test.moc"
