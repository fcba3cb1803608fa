// The schedule editor: its reset state and enabling, typing into its time and date boxes,
// the entries it refuses, building a list with append, insert, move and delete, and
// opening and saving schedule files without losing unsaved changes.

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>
#include <QTreeWidget>

#include <string>

#include "core/schedule/schedule_file.h"
#include "core/store/text_codec.h"
#include "fixtures/test_program.h"
#include "fixtures/typing.h"
#include "ui/schedule/schedule_editor_dialog.h"
#include "ui/schedule/schedule_ids.h"

using kov::ScheduleEntry;
using kov::test::TestProgram;
using kov::ui::CCUSTOMSCHEDULEDLG;
namespace editor_ids = kov::ui::ids::schedule_editor;

namespace {

// Fixture that owns a TestProgram and a CCUSTOMSCHEDULEDLG built on its context. It also has
// shortcuts that find the dialog's controls by id and fill in a channel switch or a script entry.
struct Editor {
    // The dialog is built from program.Context() here. This works only because program is declared
    // before dialog, and members are constructed in declaration order.
    Editor() : dialog(program.Context()) {}

    template <typename T>
    T* Control(int id) {
        // Every helper below goes through this lookup of a child control by type and id.
        return kov::test::RequireControl<T>(dialog, id);
    }
    QTreeWidget* List() { return Control<QTreeWidget>(editor_ids::kScheduleList); }
    void Click(int id) { Control<QPushButton>(id)->click(); }
    // Marks a row by making its item current. A row past the end gives a null item, which clears
    // the mark instead.
    void Select(int row) { List()->setCurrentItem(List()->topLevelItem(row)); }
    QString Message(const char* key) const {
        // Expected messages come from the loaded language, so the same checks hold for any
        // language the program has loaded.
        return QString::fromStdString(program.language->Text(key));
    }

    // A channel switch of card `card` (its position in the card list) at hh:mm:ss.
    void ChannelSwitch(int card, int source, int picture, QTime time) {
        // Switching to channel-switch mode comes first, as an operator would do it. In the reset
        // script mode the card list is disabled.
        Control<QRadioButton>(editor_ids::kChannelSwitch)->click();
        auto* cards = Control<QComboBox>(editor_ids::kCardList);
        // The card is chosen by its position in the list, not its ID. Position 0 is the first
        // input card, ID 129 in the reset test.
        cards->setCurrentIndex(card);
        auto* sources = Control<QComboBox>(editor_ids::kSourceList);
        // Sources are chosen by the code stored as item data, not by position, because the source
        // list is refilled when the card changes. findData returns -1 for a code that is absent,
        // which leaves no source selected.
        sources->setCurrentIndex(sources->findData(source));
        // Pictures are numbered from 1 while the box counts from 0, so picture 2 is index 1.
        Control<QComboBox>(editor_ids::kPictureList)->setCurrentIndex(picture - 1);
        Control<QTimeEdit>(editor_ids::kTime)->setTime(time);
    }

    // A script entry for a project file that exists.
    void Script(const std::string& name, QTime time) {
        Control<QRadioButton>(editor_ids::kRunScript)->click();
        Control<QLineEdit>(editor_ids::kScriptPath)
            ->setText(QString::fromStdString(program.dir.Write(name, "x").string()));
        // The time box is shared by both entry kinds, so it is set the same way as in
        // ChannelSwitch.
        Control<QTimeEdit>(editor_ids::kTime)->setTime(time);
    }

    // Reduces each entry to its second. The tests give every entry a distinct second, so this list
    // shows the entries' order.
    std::vector<int> Seconds() const {
        std::vector<int> seconds;
        for (const ScheduleEntry& e : dialog.Entries())
            seconds.push_back(e.second);
        return seconds;
    }

    // Declared before dialog so it is built first and destroyed last.
    TestProgram program;
    CCUSTOMSCHEDULEDLG dialog;
};

}  // namespace

// Each private slot is one test run by QTest. A slot ending in _data supplies the rows for the
// slot of the same name.
class ScheduleEditorDialogTest : public QObject {
    Q_OBJECT

private slots:
    void opensResetWithDailyScriptAndTheCardsOfTheRack() {
        Editor e;
        // The object name equals the class name.
        QCOMPARE(e.dialog.objectName(), QString("CCUSTOMSCHEDULEDLG"));
        // The reset state is daily and script. That leaves the date, the weekday boxes and the
        // card list disabled and the script path enabled.
        QVERIFY(e.Control<QRadioButton>(editor_ids::kDaily)->isChecked());
        QVERIFY(e.Control<QRadioButton>(editor_ids::kRunScript)->isChecked());
        QVERIFY(!e.Control<QDateEdit>(editor_ids::kDate)->isEnabled());
        QVERIFY(!e.Control<QCheckBox>(editor_ids::kWeekdays[0])->isEnabled());
        QVERIFY(e.Control<QLineEdit>(editor_ids::kScriptPath)->isEnabled());
        QVERIFY(!e.Control<QComboBox>(editor_ids::kCardList)->isEnabled());
        // The file name box is read-only; the save and open tests below show it filled with the
        // path.
        QVERIFY(e.Control<QLineEdit>(editor_ids::kFileName)->isReadOnly());
        // Column 0 holds the row number and column 5, 300 pixels wide, holds the entry's
        // description, such as VGA,Input card 1,Picture 2.
        QCOMPARE(e.List()->headerItem()->text(0), e.Message("IDS_SCHEDULE_ID"));
        QCOMPARE(e.List()->columnWidth(5), 300);

        // Input cards first, named with the card ID less 128, then output cards.
        auto* cards = e.Control<QComboBox>(editor_ids::kCardList);
        // Items 0 to 3 are input cards and items 4 to 7 output cards, eight in all.
        QCOMPARE(cards->count(), 8);
        QCOMPARE(cards->itemText(0), QString("Input card 1"));
        // Item data is the card ID: 129 shows as Input card 1 because 129 less 128 is 1.
        QCOMPARE(cards->itemData(0).toInt(), 129);
        QCOMPARE(cards->itemText(4), QString("Output card 1"));
        auto* sources = e.Control<QComboBox>(editor_ids::kSourceList);
        QCOMPARE(sources->itemText(0), QString("AV"));
        // Choosing an output card refills the source list with the output sources and selects its
        // first entry.
        cards->setCurrentIndex(4);  // an output card has the output sources
        QCOMPARE(sources->itemText(0), QString("Int.Bus"));
        QCOMPARE(sources->currentIndex(), 0);
        QCOMPARE(e.Control<QComboBox>(editor_ids::kPictureList)->itemText(1), QString("Picture 2"));

        // Weekly enables the weekday boxes. Once then enables the date and disables the weekdays
        // again, so only one of the two is ever active.
        e.Control<QRadioButton>(editor_ids::kWeekly)->click();  // weekly
        QVERIFY(e.Control<QCheckBox>(editor_ids::kWeekdays[6])->isEnabled());
        e.Control<QRadioButton>(editor_ids::kOnce)->click();  // once
        QVERIFY(e.Control<QDateEdit>(editor_ids::kDate)->isEnabled());
        QVERIFY(!e.Control<QCheckBox>(editor_ids::kWeekdays[6])->isEnabled());
        // Channel switch disables the script path and its browse button and enables the source
        // list.
        e.Control<QRadioButton>(editor_ids::kChannelSwitch)->click();  // channel switch
        QVERIFY(!e.Control<QLineEdit>(editor_ids::kScriptPath)->isEnabled());
        QVERIFY(!e.Control<QPushButton>(editor_ids::kBrowse)->isEnabled());
        QVERIFY(e.Control<QComboBox>(editor_ids::kSourceList)->isEnabled());

        // Enter and Escape never close the editor, on the dialog or on a focused button.
        e.dialog.show();
        QTest::keyClick(&e.dialog, Qt::Key_Escape);
        QTest::keyClick(&e.dialog, Qt::Key_Return);
        // Return on the focused Close button is checked separately from Return on the dialog
        // itself.
        QTest::keyClick(e.Control<QPushButton>(editor_ids::kClose), Qt::Key_Return);
        QVERIFY(e.dialog.isVisible());
    }

    // The Chinese program names cards and pictures in Chinese and numbers the rows from
    // 1; the file keeps the card ID and the picture number.
    void chineseProgramShowsTheLanguageTextsAndFilesKeepTheCodes() {
        TestProgram program;
        // The language is loaded before the dialog is built, and its lists already show Chinese
        // after construction.
        program.language->Load("chinese");
        program.language->LoadNamedTexts();
        CCUSTOMSCHEDULEDLG dialog(program.Context());
        auto* cards = kov::test::RequireControl<QComboBox>(dialog, editor_ids::kCardList);
        auto* pictures = kov::test::RequireControl<QComboBox>(dialog, editor_ids::kPictureList);
        QCOMPARE(cards->itemText(0), QString("输入卡1"));
        QCOMPARE(cards->itemText(4), QString("输出卡1"));
        QCOMPARE(pictures->itemText(0), QString("画面1"));
        QCOMPARE(pictures->itemText(1), QString("画面2"));

        kov::test::RequireControl<QRadioButton>(dialog, editor_ids::kChannelSwitch)->click();
        // Index 1 is the second input card, ID 130, shown as 输入卡2.
        cards->setCurrentIndex(1);  // card 130
        pictures->setCurrentIndex(1);
        auto* sources = kov::test::RequireControl<QComboBox>(dialog, editor_ids::kSourceList);
        // Source code 8 is the one shown as VGA in the row text below.
        sources->setCurrentIndex(sources->findData(8));
        kov::test::RequireControl<QDateEdit>(dialog, editor_ids::kDate)->setDate(QDate(2024, 5, 1));
        kov::test::RequireControl<QTimeEdit>(dialog, editor_ids::kTime)->setTime(QTime(8, 30, 0));
        // Appending the same entry twice is accepted and gives rows numbered 1 and 2.
        kov::test::RequireControl<QPushButton>(dialog, editor_ids::kAppend)->click();
        kov::test::RequireControl<QPushButton>(dialog, editor_ids::kAppend)->click();
        auto* list = kov::test::RequireControl<QTreeWidget>(dialog, editor_ids::kScheduleList);
        QCOMPARE(list->topLevelItem(0)->text(0), QString("1"));
        QCOMPARE(list->topLevelItem(1)->text(0), QString("2"));
        // Column 5 joins the source, card and picture names with commas, in the loaded language.
        QCOMPARE(list->topLevelItem(1)->text(5), QString("VGA,输入卡2,画面2"));

        // The save dialog's answer has no extension; the dialog adds .smfx, so the file read back
        // is zh.smfx.
        program.dialogs.fileAnswers.push_back(
            QString::fromStdString((program.dir / "zh").string()));
        kov::test::RequireControl<QPushButton>(dialog, editor_ids::kSave)->click();
        // Both rows are the same entry, so the file holds this line twice. It starts with the date
        // and time and carries the source 8, card 130 and picture 2 as codes, not as the Chinese
        // names.
        const std::string line = "2024,5,1,8,30,0,1,0,0,0,0,0,0,0,1,8,130,2,,\r\n";
        // The file is the byte order mark followed by UTF-16 little-endian text with CRLF line
        // ends.
        QCOMPARE(program.dir.Read("zh.smfx"),
                 std::string(kov::kUtf16Bom) + kov::Utf8ToUtf16Le(line + line));
    }

    void refusesEntriesItCouldNotRun_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("key");
        // Each row names a setup the test builds and the message key the dialog must show when
        // asked to add it.
        QTest::newRow("weekly without a day") << "weekly"
                                              << "IDS_ONEDAY";
        QTest::newRow("script that does not exist") << "missing script"
                                                    << "IDS_SCRIPT";
        QTest::newRow("script path with a comma") << "comma"
                                                  << "IDS_SCHEDULE_BADPATH";
        // 250 characters plus .scpx plus the test directory's path take the script path past 260
        // bytes.
        QTest::newRow("script path over 260 bytes") << "long"
                                                    << "IDS_SCHEDULE_BADPATH";
        QTest::newRow("switch without a card") << "no card"
                                               << "IDS_SCHEDULE_NOCARD";
        QTest::newRow("switch without a source") << "no source"
                                                 << "IDS_SOURCE";
    }

    void refusesEntriesItCouldNotRun() {
        QFETCH(QString, what);
        QFETCH(QString, key);
        Editor e;
        // Weekly with no weekday ticked, since none is ticked in the reset state.
        if (what == "weekly") {
            e.Script("a.scpx", QTime(8, 0));
            e.Control<QRadioButton>(editor_ids::kWeekly)->click();
        } else if (what == "missing script") {
            // Script mode is the reset state, so only the path is set, to a file that is never
            // written.
            e.Control<QLineEdit>(editor_ids::kScriptPath)
                ->setText(QString::fromStdString((e.program.dir / "none.scpx").string()));
        } else if (what == "comma") {
            e.Script("a,b.scpx", QTime(8, 0));
        } else if (what == "long") {
            e.Script(std::string(250, 'p') + ".scpx", QTime(8, 0));
        } else {
            // A complete switch is built first, then only the card or only the source is cleared
            // with index -1.
            e.ChannelSwitch(0, 8, 2, QTime(8, 0));
            e.Control<QComboBox>(what == "no card" ? editor_ids::kCardList
                                                   : editor_ids::kSourceList)
                ->setCurrentIndex(-1);
        }
        // Both append and insert are tried; each must show the message once and add nothing.
        e.Click(editor_ids::kAppend);
        e.Click(editor_ids::kInsert);
        QCOMPARE(e.program.dialogs.messages, QStringList({e.Message(key.toUtf8().constData()),
                                                          e.Message(key.toUtf8().constData())}));
        // The refused entry leaves both the entries and the visible list empty.
        QVERIFY(e.dialog.Entries().empty());
        QCOMPARE(e.List()->topLevelItemCount(), 0);
    }

    // One click into a part of the time or the date box and typed digits replace that
    // part, as in any time field; a part typed full moves on to the next one.
    void timeAndDateBoxesTakeDigitsTypedAfterAClick_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<int>("clicked");  // the character of the box's text clicked
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        // Character 0 lies in the hours, so 08 replaces 12 and the rest of 12:34:56 stays.
        QTest::newRow("hours") << editor_ids::kTime << 0 << "08"
                               << "08:34:56";
        // A single digit fills the minutes as 07.
        QTest::newRow("one digit into the minutes") << editor_ids::kTime << 4 << "7"
                                                    << "12:07:56";
        QTest::newRow("seconds") << editor_ids::kTime << 6 << "59"
                                 << "12:34:59";
        // Character 1 is still inside the hours. 23 fills them and moves on, so 59 fills the
        // minutes.
        QTest::newRow("hours, then on into the minutes") << editor_ids::kTime << 1 << "2359"
                                                         << "23:59:56";
        // In 2026-12-13 character 5 is the first digit of the month, so 05 replaces 12.
        QTest::newRow("month") << editor_ids::kDate << 5 << "05"
                               << "2026-05-13";
        // Character 2 lies in the year. 2025 fills it and 03 then goes into the month.
        QTest::newRow("year, then on into the month") << editor_ids::kDate << 2 << "202503"
                                                      << "2025-03-13";
    }

    void timeAndDateBoxesTakeDigitsTypedAfterAClick() {
        QFETCH(int, box);
        QFETCH(int, clicked);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        Editor e;
        // A script entry at 12:34:56 so the parts left untouched show in the expected text.
        e.Script("a.scpx", QTime(12, 34, 56));
        e.Control<QRadioButton>(editor_ids::kOnce)->click();  // once: the date box takes part
        // A known date, 2026-12-13, for the date rows to edit.
        e.Control<QDateEdit>(editor_ids::kDate)->setDate(QDate(2026, 12, 13));
        e.dialog.show();
        // The box must be exposed on screen before the click so it lands on a laid-out field.
        QVERIFY(QTest::qWaitForWindowExposed(&e.dialog));

        // Both boxes are QDateTimeEdit subclasses, so one lookup serves either id.
        auto* target = e.Control<QDateTimeEdit>(box);
        kov::test::ClickAndType(*target, clicked, keys);
        // The text is formatted with the box's own display format, HH:mm:ss or yyyy-MM-dd as the
        // rows show.
        QCOMPARE(target->dateTime().toString(target->displayFormat()), shown);
        e.Click(editor_ids::kAppend);  // append: the entry has what the box shows
        QCOMPARE(e.dialog.Entries().size(), std::size_t(1));
        const ScheduleEntry& entry = e.dialog.Entries()[0];
        // The stored fields are formatted the same way, so matching the shown text proves the
        // entry took what the box displays.
        const QString stored =
            box == editor_ids::kTime
                ? QTime(entry.hour, entry.minute, entry.second).toString("HH:mm:ss")
                : QDate(entry.year, entry.month, entry.day).toString("yyyy-MM-dd");
        QCOMPARE(stored, shown);
    }

    // Named cards carry their names in the card list and the schedule list, in both
    // languages; the file keeps the card ID alone.
    void namedCardsShowTheirNamesAndFilesKeepTheCodes() {
        struct Case {
            const char* language;
            QString card129, card130, card1, row;
        };
        // The English and Chinese cases expect the same names, joined in the Chinese texts with a
        // full-width colon.
        const Case cases[] = {
            {"english", "Input card 1: Camera 1", "Input card 2", "Output card 1: Left top",
             "VGA,Input card 1: Camera 1,Picture 2"},
            {"chinese", "输入卡1：Camera 1", "输入卡2", "输出卡1：Left top",
             "VGA,输入卡1：Camera 1,画面2"},
        };
        for (const Case& c : cases) {
            TestProgram program;
            program.language->Load(c.language);
            program.language->LoadNamedTexts();
            // Names are set before the dialog is built: 129 is the first input card, 1 the first
            // output card.
            program.Context().names.SetCard(129, "Camera 1");
            program.Context().names.SetCard(1, "Left top");
            CCUSTOMSCHEDULEDLG dialog(program.Context());
            auto* cards = kov::test::RequireControl<QComboBox>(dialog, editor_ids::kCardList);
            QCOMPARE(cards->itemText(0), c.card129);
            // Card 130 has no name and shows its plain label.
            QCOMPARE(cards->itemText(1), c.card130);
            QCOMPARE(cards->itemText(4), c.card1);
            kov::test::RequireControl<QRadioButton>(dialog, editor_ids::kChannelSwitch)->click();
            kov::test::RequireControl<QComboBox>(dialog, editor_ids::kPictureList)
                ->setCurrentIndex(1);
            auto* sources = kov::test::RequireControl<QComboBox>(dialog, editor_ids::kSourceList);
            sources->setCurrentIndex(sources->findData(8));
            // The card is left at index 0, card 129, so the new row carries its name.
            kov::test::RequireControl<QPushButton>(dialog, editor_ids::kAppend)->click();
            auto* list = kov::test::RequireControl<QTreeWidget>(dialog, editor_ids::kScheduleList);
            QCOMPARE(list->topLevelItem(0)->text(5), c.row);
            // The entry keeps the card ID even though the row shows the name.
            QCOMPARE(dialog.Entries().at(0).cardKey, 129);
        }
    }

    void buildsInsertsMovesDeletesAndSavesTheExampleLine() {
        Editor e;
        // The date is set even in the reset daily mode, and the saved line below still starts with
        // 2024,5,1.
        e.Control<QDateEdit>(editor_ids::kDate)->setDate(QDate(2024, 5, 1));
        // First input card, source 8, picture 2 at 08:30:00.
        e.ChannelSwitch(0, 8, 2, QTime(8, 30, 0));
        e.Click(editor_ids::kAppend);
        QCOMPARE(e.List()->topLevelItem(0)->text(5), QString("VGA,Input card 1,Picture 2"));
        e.program.dialogs.fileAnswers.push_back(
            QString::fromStdString((e.program.dir / "plan").string()));
        e.Click(editor_ids::kSave);
        // The only message after a good save is the success text.
        QCOMPARE(e.program.dialogs.messages, QStringList{e.Message("IDS_SAVE_SUCCESS")});
        const std::string saved = e.program.dir.Read("plan.smfx");
        // The file holds card 129 where the row showed Input card 1.
        QCOMPARE(saved, std::string(kov::kUtf16Bom) +
                            kov::Utf8ToUtf16Le("2024,5,1,8,30,0,1,0,0,0,0,0,0,0,1,8,129,2,,\r\n"));
        // After saving, the file name box holds the full path with the added extension.
        QCOMPARE(e.Control<QLineEdit>(editor_ids::kFileName)->text().toStdString(),
                 (e.program.dir / "plan.smfx").string());
        // Saving clears the modified flag.
        QVERIFY(!e.dialog.Modified());

        // Append puts entries at the end; insert before the marked row, which keeps the mark.
        e.ChannelSwitch(1, 0, 1, QTime(8, 30, 1));
        e.Click(editor_ids::kAppend);
        e.Script("a.scpx", QTime(8, 30, 2));
        // Row 1 is the entry at second 1; inserting before it gives 0, 2, 1.
        e.Select(1);
        e.Click(editor_ids::kInsert);
        e.Script("b.scpx", QTime(8, 30, 3));
        // The mark has stayed on the second-1 row, so b.scpx is inserted before it, giving 0, 2,
        // 3, 1 with the marked row now last.
        e.Click(editor_ids::kInsert);
        QCOMPARE(e.Seconds(), std::vector<int>({0, 2, 3, 1}));
        // Row numbers are redone after inserts, so the last row reads 4.
        QCOMPARE(e.List()->topLevelItem(3)->text(0), QString("4"));
        QCOMPARE(e.List()->currentItem(), e.List()->topLevelItem(3));
        // A script entry stores no source and card key 0 whatever the card and source boxes hold.
        QCOMPARE(e.dialog.Entries()[1].method, kov::kMethodScript);
        QCOMPARE(e.dialog.Entries()[1].source, kov::kNoSource);
        QCOMPARE(e.dialog.Entries()[1].cardKey, 0);

        e.Select(0);
        // Moving row 0 down swaps it with row 1, and the mark follows the moved row.
        e.Click(editor_ids::kMoveDown);  // down
        QCOMPARE(e.Seconds(), std::vector<int>({2, 0, 3, 1}));
        QCOMPARE(e.List()->currentItem(), e.List()->topLevelItem(1));
        e.Select(0);
        // Moving up on the first row and down on the last row changes nothing.
        e.Click(editor_ids::kMoveUp);  // up on the first row
        e.Select(3);
        e.Click(editor_ids::kMoveDown);  // down on the last row
        QCOMPARE(e.Seconds(), std::vector<int>({2, 0, 3, 1}));
        e.Select(2);
        // Deleting row 2, the entry at second 3, leaves 2, 0, 1 renumbered 1 to 3.
        e.Click(editor_ids::kDelete);
        QCOMPARE(e.Seconds(), std::vector<int>({2, 0, 1}));
        QCOMPARE(e.List()->topLevelItem(2)->text(0), QString("3"));

        // The opened file is written back to the same path without a file dialog.
        e.program.dialogs.messages.clear();
        e.Click(editor_ids::kSave);
        // fileFilters records each file dialog shown. It still holds only the first save's, so
        // this save reused the opened path.
        QVERIFY(e.program.dialogs.fileFilters.size() == 1);
        kov::Schedule back;
        // Loading the file back yields exactly the entries the dialog holds.
        QVERIFY(kov::LoadSchedule(e.program.dir / "plan.smfx", back));
        QCOMPARE(back, e.dialog.Entries());
    }

    void deleteNeedsRowsAndAMark() {
        Editor e;
        // Delete on an empty list shows IDS_LST_NOCONTENT.
        e.Click(editor_ids::kDelete);
        e.Script("a.scpx", QTime(9, 0));
        e.Click(editor_ids::kAppend);
        // With a row but no mark, delete shows IDS_PLS_SELONE instead.
        e.List()->setCurrentItem(nullptr);
        e.Click(editor_ids::kDelete);
        QCOMPARE(e.program.dialogs.messages,
                 QStringList({e.Message("IDS_LST_NOCONTENT"), e.Message("IDS_PLS_SELONE")}));
        // Delete all asks first; Cancel keeps the list.
        e.program.dialogs.questionAnswers = {false, true};
        e.Click(editor_ids::kDeleteAll);
        QCOMPARE(e.dialog.Entries().size(), std::size_t(1));
        e.Click(editor_ids::kDeleteAll);
        QVERIFY(e.dialog.Entries().empty());
        QCOMPARE(e.program.dialogs.questions.front(), e.Message("IDS_SURE_DELALL"));
    }

    void saveKeepsAnUpperCaseExtensionAndReportsFailure() {
        Editor e;
        // Saving with no entries shows IDS_LST_NOCONTENT and opens no file dialog.
        e.Click(editor_ids::kSave);  // an empty list is not saved
        e.Script("a.scpx", QTime(9, 0));
        e.Click(editor_ids::kAppend);
        // The first answer lies in a directory that does not exist, so writing fails; the second
        // ends in an upper-case extension.
        e.program.dialogs.fileAnswers = {
            QString::fromStdString((e.program.dir / "missing/plan.smfx").string()),
            QString::fromStdString((e.program.dir / "plan.SMFX").string())};
        e.Click(editor_ids::kSave);
        // A failed save leaves the file name empty.
        QVERIFY(e.Control<QLineEdit>(editor_ids::kFileName)->text().isEmpty());
        e.Click(editor_ids::kSave);
        // The failure message puts the path on a new line after the text.
        QCOMPARE(
            e.program.dialogs.messages,
            QStringList({e.Message("IDS_LST_NOCONTENT"),
                         e.Message("IDS_SAVE_FAILED") + "\n" +
                             QString::fromStdString((e.program.dir / "missing/plan.smfx").string()),
                         e.Message("IDS_SAVE_SUCCESS")}));
        QVERIFY(std::filesystem::exists(e.program.dir / "plan.SMFX"));
        // An extension differing only in case is kept, and .smfx is not added again.
        QVERIFY(!std::filesystem::exists(e.program.dir / "plan.SMFX.smfx"));
    }

    void openReplacesTheListOrLeavesItOnFailure() {
        Editor e;
        // Two default entries, the second at hour 7, both given the same script path.
        kov::Schedule file(2);
        file[1].hour = 7;
        file[0].scriptPath = file[1].scriptPath = "/p.scpx";
        QVERIFY(kov::SaveSchedule(e.program.dir / "two.smfx", file));
        e.program.dialogs.fileAnswers = {
            QString::fromStdString((e.program.dir / "none.smfx").string()),
            QString::fromStdString((e.program.dir / "two.smfx").string())};
        e.Click(editor_ids::kOpen);
        // The missing file shows IDS_FILEOPEN_FAILED, and the next click still opens a file.
        QCOMPARE(e.program.dialogs.messages, QStringList{e.Message("IDS_FILEOPEN_FAILED")});
        e.Click(editor_ids::kOpen);
        // A successful open replaces the list with the file's entries.
        QCOMPARE(e.dialog.Entries(), file);
        // Column 3 shows the entry's time as HH:mm:ss.
        QCOMPARE(e.List()->topLevelItem(1)->text(3), QString("07:00:00"));
        QCOMPARE(e.Control<QLineEdit>(editor_ids::kFileName)->text().toStdString(),
                 (e.program.dir / "two.smfx").string());
        // The open dialog offers only schedule files.
        QCOMPARE(e.program.dialogs.fileFilters.front(), QString("KOV-Q730 Schedule File(*.smfx)"));
        // New empties the list and the file name.
        e.Click(editor_ids::kNew);
        QVERIFY(e.dialog.Entries().empty());
        QVERIFY(e.Control<QLineEdit>(editor_ids::kFileName)->text().isEmpty());
        QVERIFY(e.program.dialogs.questions.isEmpty());  // nothing was changed
    }

    void unsavedChangesAreNotLostSilently_data() {
        QTest::addColumn<int>("button");
        QTest::newRow("new") << editor_ids::kNew;
        QTest::newRow("open") << editor_ids::kOpen;
        QTest::newRow("close") << editor_ids::kClose;
    }

    void unsavedChangesAreNotLostSilently() {
        QFETCH(int, button);
        Editor e;
        e.dialog.show();
        e.Script("a.scpx", QTime(9, 0));
        e.Click(editor_ids::kAppend);
        // Answering no to the discard question keeps the entries, keeps the dialog open and opens
        // no file dialog.
        e.program.dialogs.questionAnswers = {false};
        e.Click(button);
        QCOMPARE(e.program.dialogs.questions, QStringList{e.Message("IDS_SCHEDULE_DISCARD")});
        QCOMPARE(e.dialog.Entries().size(), std::size_t(1));
        QVERIFY(e.dialog.isVisible());
        QVERIFY(e.program.dialogs.fileFilters.isEmpty());
        // Answering yes goes ahead: the question has been asked twice, and only Close hides the
        // dialog.
        e.program.dialogs.questionAnswers = {true};
        e.Click(button);
        QCOMPARE(e.program.dialogs.questions.size(), 2);
        QCOMPARE(e.dialog.isVisible(), button != editor_ids::kClose);
        if (button == editor_ids::kNew)
            QVERIFY(e.dialog.Entries().empty());
    }
};

QTEST_MAIN(ScheduleEditorDialogTest)
#include "schedule_editor_dialog_test.moc"
