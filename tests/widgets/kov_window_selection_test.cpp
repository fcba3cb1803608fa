// One current card: after every action that chooses a card, the card page, the tree
// selection, the highlighted diagram cell and the visible diagram tab name the same card.
// Undo and redo: after either, the pages, diagrams and records show the same values, and
// the device got the frames that bring it there.
// Names: the operator's names of cards and templates show in the tree, the template menus
// (with the time a template was stored) and the status area in both languages; the Names
// dialog writes them and everything shows them at once.

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/control_gate.h"
#include "app/templates.h"
#include "core/link/commands.h"
#include "core/store/names.h"
#include "fixtures/outcome_text.h"
#include "fixtures/started_window.h"
#include "ui/diagram/diagram_ctrl.h"
#include "ui/dialogs/names_dialog.h"
#include "ui/dialogs/names_ids.h"
#include "ui/input/input_field_host.h"
#include "ui/input/input_page.h"
#include "ui/output/output_field_host.h"
#include "ui/output/output_page.h"
#include "ui/output/output_page_ids.h"

using kov::test::FindControl;
using kov::test::Started;
using Frames = std::vector<std::vector<std::uint8_t>>;
namespace output_ids = kov::ui::ids::output_page;
namespace output_picture_ids = kov::ui::ids::output_picture;

constexpr int kUndo = 32827;
constexpr int kRedo = 32828;
using kov::test::OutcomeText;
namespace fs = std::filesystem;

namespace {

// Slots 1-4 hold output cards 1-4, slots 5-8 input cards 129-132.
constexpr char kNamesFile[] = "[Cards]\n3=Left top\n129=Camera 1\n[Templates]\n4=Morning\n";
constexpr int kRecallTemplate1 = 32778;
constexpr int kRecallTemplate4 = 32781;
constexpr int kStoreTemplate4 = 32788;
constexpr int kStoreTemplate5 = 32789;
constexpr int kNamesCommand = 32829;

// The tree item of the card in that slot, whatever its text.
QTreeWidgetItem* ItemOfSlot(const Started& s, int slot) {
    for (QTreeWidgetItemIterator it(s.window->Tree()); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toInt() == slot)
            return *it;
    }
    return nullptr;
}

QString SlotText(const Started& s, int slot) {
    QTreeWidgetItem* item = ItemOfSlot(s, slot);
    return item ? item->text(0) : QStringLiteral("(no item)");
}

// The text of a menu item after its menu was opened.
QString OpenedMenuText(const Started& s, int command) {
    QAction* action = s.window->MenuAction(command);
    for (QObject* object : action->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(object))
            emit menu->aboutToShow();
    }
    return action->text();
}

// Stores template n and dates its copy back to a known minute; the local time text of it.
QString StoreAt(Started& s, int n, std::time_t when) {
    s.window->StoreTemplate(n);
    fs::last_write_time(
        s.program.dir / kov::TemplateFileName(n),
        std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(when)));
    return QDateTime::fromSecsSinceEpoch(when).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Presses and releases the left button in the middle of a card's cell.
void ClickCell(kov::ui::DiagramCtrl& picture, int cardId) {
    const kov::diagram::CCell* cell = picture.Model().CellOfCard(cardId);
    QVERIFY(cell);
    const kov::diagram::Point centre{(cell->rect.left + cell->rect.right) / 2,
                                     (cell->rect.top + cell->rect.bottom) / 2};
    picture.HandlePress(centre);
    picture.HandleRelease(centre);
}

// Every view's idea of the current card, and the card they should agree on.
void ExpectOneCurrentCard(Started& s, int cardId, const char* action) {
    // A diagram's message reaches the window, whose message then reaches the page.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    const bool input = kov::IsInputCardId(cardId);
    kov::ui::CKovDlg& w = *s.window;
    const kov::ui::CardPageFrame* page =
        input ? static_cast<kov::ui::CardPageFrame*>(w.InputPage()) : w.OutputPage();
    const kov::ui::DiagramCtrl& picture =
        input ? static_cast<kov::ui::DiagramCtrl&>(w.InputDiagram()->Picture())
              : w.OutputDiagram()->Picture();
    QTreeWidgetItem* item = w.Tree()->currentItem();
    const std::string what = std::string(action) + " -> card " + std::to_string(cardId);
    QVERIFY2(page->isVisibleTo(&w), what.c_str());
    QVERIFY2(page->CurrentCardId() == cardId, what.c_str());
    QVERIFY2(w.Tabs()->currentIndex() == (input ? 0 : 1), what.c_str());
    QVERIFY2(picture.SelectedCardId() == cardId, what.c_str());
    QVERIFY2(item && item->data(0, Qt::UserRole).toInt() == s.program.config.SlotOf(cardId),
             what.c_str());
}

std::vector<std::uint8_t> Wire(kov::CommandFrame frame) {
    kov::CompleteChecksum(frame);
    return {frame.begin(), frame.end()};
}

// Lets the window's thread run what an undo posted: the relay, then the pages' messages.
void Settle() {
    for (int i = 0; i < 4; ++i)
        QCoreApplication::sendPostedEvents();
}

// A key pressed where the keyboard focus is, as the operator presses it.
void Press(Started& s, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : s.window.get(), key, modifiers);
    Settle();
}

bool Enabled(Started& s, int command) {
    return s.window->MenuAction(command)->isEnabled();
}

}  // namespace

class KovWindowSelectionTest : public QObject {
    Q_OBJECT

private slots:
    void everyViewShowsTheSameCard() {
        // Slots 1-4 hold output cards 1-4, slots 5-8 input cards 129-132.
        struct Case {
            const char* action;
            std::function<void(Started&)> act;
            int expected;
        };
        const std::vector<Case> cases = {
            {"single click on an output card", [](Started& s) { s.window->SelectCard(2); }, 2},
            {"single click on an input card", [](Started& s) { s.window->SelectCard(6); }, 130},
            {"double click on an output card, the page follows the tab",
             [](Started& s) { s.window->ToggleCard(3); }, 3},
            {"double click on an input card while the output page shows",
             [](Started& s) {
                 s.window->SelectCard(2);
                 s.window->ToggleCard(7);
             },
             131},
            {"click in the output diagram",
             [](Started& s) {
                 s.window->SelectCard(1);
                 QCoreApplication::sendPostedEvents();
                 ClickCell(s.window->OutputDiagram()->Picture(), 4);
             },
             4},
            {"drag in the input diagram",
             [](Started& s) {
                 kov::ui::DiagramCtrl& picture = s.window->InputDiagram()->Picture();
                 const kov::diagram::CCell* cell = picture.Model().CellOfCard(132);
                 const kov::diagram::Point from{cell->rect.left + 2, cell->rect.top + 2};
                 picture.HandlePress(from);
                 picture.HandleMove({from.x + 5, from.y + 3});
                 picture.HandleRelease({from.x + 5, from.y + 3});
             },
             132},
            {"choosing the input tab brings the input page's card",
             [](Started& s) {
                 s.window->SelectCard(6);
                 s.window->SelectCard(3);
                 QCoreApplication::sendPostedEvents();
                 emit s.window->Tabs()->tabBarClicked(0);
             },
             130},
            {"opening a project with the output page showing",
             [](Started& s) {
                 s.window->SelectCard(3);
                 const auto path = s.program.dir / "wall.scpx";
                 kov::WriteProjectFile(path, s.program.records.Snapshot());
                 s.program.dialogs.fileAnswers = {QString::fromStdString(path.string())};
                 s.window->OpenProject(false);
             },
             1},
            {"recalling a template",
             [](Started& s) {
                 s.window->SelectCard(8);
                 s.window->StoreTemplate(2);
                 s.window->RecallTemplate(2);
             },
             129},
            {"factory reset",
             [](Started& s) {
                 s.window->SelectCard(4);
                 QCoreApplication::sendPostedEvents();
                 s.window->FactoryReset();
             },
             1},
            {"language switch",
             [](Started& s) {
                 s.window->SelectCard(7);
                 QCoreApplication::sendPostedEvents();
                 s.window->SwitchLanguage("chinese");
             },
             131},
        };
        for (const Case& c : cases) {
            Started s;
            c.act(s);
            ExpectOneCurrentCard(s, c.expected, c.action);
        }
    }

    // A cell dragged in the output diagram: Ctrl+Z puts the record, the page's splice box
    // and the cell back and sends the old splices; Ctrl+Y and Ctrl+Shift+Z make it again.
    void undoAndRedoADiagramDrag() {
        Started s;
        s.Show();
        s.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s.window.get()));
        s.window->Tabs()->setCurrentIndex(1);
        kov::ui::COutputPicCtrl& picture = s.window->OutputDiagram()->Picture();
        for (int card : {1, 2, 3, 4}) {
            if (picture.IsCardHidden(card) == (card == 2))
                s.window->ToggleCard(card);  // only card 2 on the wall
        }
        Settle();
        // Showing and hiding cards are steps too; the drag is the one to undo here.
        s.program.Context().editor.History().Clear();
        s.program.TakeFrames();
        Settle();
        QVERIFY(!Enabled(s, kUndo));
        QVERIFY(!Enabled(s, kRedo));

        const kov::OutputCardRecord old = *s.program.records.OutputCopy(2);
        const kov::diagram::Rect oldCell = picture.Model().CellOfCard(2)->rect;
        const kov::diagram::Point centre{(oldCell.left + oldCell.right) / 2,
                                         (oldCell.top + oldCell.bottom) / 2};
        picture.HandlePress(centre);
        picture.HandleMove({centre.x + 40, centre.y + 10});
        picture.HandleRelease({centre.x + 40, centre.y + 10});
        Settle();
        const kov::OutputCardRecord moved = *s.program.records.OutputCopy(2);
        QVERIFY(moved.spliceHLocation != old.spliceHLocation);
        QVERIFY(Enabled(s, kUndo));
        QVERIFY(!Enabled(s, kRedo));
        s.program.TakeFrames();
        auto* box = FindControl<QLineEdit>(*s.window->OutputPage(), output_ids::kSpliceHLocation);

        s.window->Tree()->setFocus();
        Press(s, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(*s.program.records.OutputCopy(2), old);
        QCOMPARE(s.program.TakeFrames(),
                 (Frames{Wire(kov::HorizontalSpliceFrame(2, kov::HorizontalSpliceOf(old))),
                         Wire(kov::VerticalSpliceFrame(2, kov::VerticalSpliceOf(old)))}));
        QCOMPARE(picture.Model().CellOfCard(2)->rect, oldCell);
        QCOMPARE(s.window->OutputPage()->CurrentCardId(), 2);  // the operator stays on the card
        s.window->ShowCurrentCard(2);
        Settle();
        QCOMPARE(box->text(), QString::number(old.spliceHLocation));
        QVERIFY(!Enabled(s, kUndo));
        QVERIFY(Enabled(s, kRedo));

        Press(s, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(*s.program.records.OutputCopy(2), moved);
        QCOMPARE(s.program.TakeFrames(),
                 (Frames{Wire(kov::HorizontalSpliceFrame(2, kov::HorizontalSpliceOf(moved))),
                         Wire(kov::VerticalSpliceFrame(2, kov::VerticalSpliceOf(moved)))}));
        QVERIFY(picture.Model().CellOfCard(2)->rect != oldCell);
        s.window->MenuAction(kUndo)->trigger();
        Settle();
        QCOMPARE(*s.program.records.OutputCopy(2), old);
        Press(s, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(*s.program.records.OutputCopy(2), moved);
        s.window->ShowCurrentCard(2);
        Settle();
        QCOMPARE(box->text(), QString::number(moved.spliceHLocation));
    }

    // A brightness slider dragged is one step: Undo puts the slider, its box and the record
    // back and sends the old value once.
    void undoABrightnessDrag() {
        Started s;
        s.Show();
        s.window->ShowCurrentCard(3);
        Settle();
        auto* slider =
            FindControl<QSlider>(*s.window->OutputPage(), output_picture_ids::kBrightnessSlider);
        QVERIFY(slider);
        const int old = s.program.records.OutputCopy(3)->outputFrameLight;
        for (int v = old + 1; v <= old + 20; ++v)
            slider->setValue(v);
        QCoreApplication::processEvents();
        QCOMPARE(s.program.records.OutputCopy(3)->outputFrameLight, old + 20);
        QCOMPARE(s.program.Context().editor.History().UndoCount(), std::size_t(1));
        s.program.TakeFrames();
        s.window->Undo();
        Settle();
        QCOMPARE(s.program.records.OutputCopy(3)->outputFrameLight, old);
        const Frames frames = s.program.TakeFrames();
        QVERIFY(!frames.empty());
        QCOMPARE(frames.back(), Wire(kov::PictureQualityFrame(3, kov::CardKind::kOutput,
                                                              kov::PictureItem::kBrightness, old)));
        s.window->ShowCurrentCard(3);
        Settle();
        QCOMPARE(slider->value(), old);
        s.window->Redo();
        Settle();
        QCOMPARE(s.program.records.OutputCopy(3)->outputFrameLight, old + 20);
        QCOMPARE(s.program.TakeFrames(),
                 Frames{Wire(kov::PictureQualityFrame(3, kov::CardKind::kOutput,
                                                      kov::PictureItem::kBrightness, old + 20))});
    }

    // A value box with nothing typed leaves Ctrl+Z to the window; with digits typed and
    // not applied, Ctrl+Z undoes the typing only.
    void ctrlZInAValueBox() {
        Started s;
        s.Show();
        s.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s.window.get()));
        s.window->ShowCurrentCard(1);  // the output page, where the whole-screen boxes are
        Settle();
        auto* box = FindControl<QLineEdit>(*s.window->OutputPage(), output_ids::kWholeScreenH);
        const std::int32_t width = s.program.records.ScreenCopy().width;
        box->setFocus();
        box->setText("1920");
        QTest::keyClick(box, Qt::Key_Return);
        Settle();
        QCOMPARE(s.program.records.ScreenCopy().width, 1920);
        QTest::keyClick(box, Qt::Key_5);  // typed, not applied
        QCOMPARE(box->text(), QString("19205"));
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        Settle();
        QCOMPARE(box->text(), QString("1920"));
        QCOMPARE(s.program.records.ScreenCopy().width, 1920);
        box->setModified(false);
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        Settle();
        QCOMPARE(s.program.records.ScreenCopy().width, width);
    }

    void editMenuInBothLanguages() {
        Started s;
        struct Texts {
            const char* language;
            QString edit, undo, redo;
        };
        const Texts cases[] = {{"english", "Edit", "Undo", "Redo"},
                               {"chinese", QString::fromUtf8("编辑"), QString::fromUtf8("撤销"),
                                QString::fromUtf8("重做")}};
        for (const Texts& c : cases) {
            s.window->SwitchLanguage(c.language);
            QCOMPARE(s.window->menuBar()->actions().at(1)->text(), c.edit);
            QCOMPARE(s.window->MenuAction(kUndo)->text(), c.undo);
            QCOMPARE(s.window->MenuAction(kRedo)->text(), c.redo);
        }
        QCOMPARE(s.window->MenuAction(kUndo)->shortcut(), QKeySequence(QKeySequence::Undo));
        QVERIFY(s.window->MenuAction(kRedo)->shortcuts().contains(QKeySequence("Ctrl+Y")));
        QVERIFY(s.window->MenuAction(kRedo)->shortcuts().contains(QKeySequence("Ctrl+Shift+Z")));
    }

    // The factory reset forgets the history; a card reset is undone in one step and the
    // card comes back on the wall.
    void cardResetUndoneAndFactoryResetForgets() {
        Started s;
        s.Show();
        s.window->ShowCurrentCard(3);
        Settle();
        QCOMPARE(s.SlotItem(3)->checkState(0), Qt::Checked);
        s.program.dialogs.dialogAnswers = {QDialog::Accepted};
        FindControl<QPushButton>(*s.window->OutputPage(), output_ids::kResetCard)->click();
        Settle();
        QCOMPARE(s.SlotItem(3)->checkState(0), Qt::Unchecked);  // reset cards are hidden
        QVERIFY(s.window->OutputDiagram()->Picture().IsCardHidden(3));
        s.program.TakeFrames();
        s.window->Undo();
        Settle();
        QCOMPARE(s.SlotItem(3)->checkState(0), Qt::Checked);
        QVERIFY(!s.window->OutputDiagram()->Picture().IsCardHidden(3));
        const Frames frames = s.program.TakeFrames();
        QVERIFY(frames.size() >= 3);  // shown again, with its splices
        QVERIFY(std::find(frames.begin(), frames.end(),
                          Wire(kov::ShowOutputPictureFrame(3, true))) != frames.end());
        s.window->Redo();
        Settle();
        QCOMPARE(s.program.TakeFrames().front(), Wire(kov::ResetFrame(3)));
        QCOMPARE(s.SlotItem(3)->checkState(0), Qt::Unchecked);
        QVERIFY(Enabled(s, kUndo));
        s.program.dialogs.dialogAnswers = {QDialog::Accepted};
        s.window->FactoryReset();
        Settle();
        QVERIFY(!Enabled(s, kUndo));
        QVERIFY(!Enabled(s, kRedo));
    }

    // The names of "names.ini" in the tree, the template menus and the status area, in each
    // language; what has no name reads exactly as before.
    void namesShowWhereCardsAndTemplatesAreListed() {
        struct Case {
            const char* language;
            QString slot3, slot5, slot1;
            QString template4;  // before " (stored ...)"
            QString stored;     // the stored mark around the time
            QString template1, recalled, remote;
        };
        const Case cases[] = {
            {"english", "Slot #3: Left top", "Slot #5: Camera 1", "Slot #1", "Template 4: Morning",
             "Template 4: Morning (stored %1)", "Template 1",
             "Template 4 \u201CMorning\u201D recalled",
             "Template 4 \u201CMorning\u201D recalled by 192.0.2.7"},
            {"chinese", "槽位3：Left top", "槽位5：Camera 1", "槽位1", "模板4：Morning",
             "模板4：Morning（保存于 %1）", "模板1", "模板 4\u201CMorning\u201D 已调用",
             "模板 4\u201CMorning\u201D 已由 192.0.2.7 调用"},
        };
        Started s(1, [](kov::test::TestProgram& p) { p.dir.Write("names.ini", kNamesFile); });
        QCOMPARE(OpenedMenuText(s, kRecallTemplate4), QStringLiteral("Template 4: Morning"));
        const QString when = StoreAt(s, 4, 1797153299);  // 2026-12-13 09:14:59 UTC
        for (const Case& c : cases) {
            s.window->SwitchLanguage(c.language);
            QCOMPARE(SlotText(s, 3), c.slot3);
            QCOMPARE(SlotText(s, 5), c.slot5);
            QCOMPARE(SlotText(s, 1), c.slot1);
            QCOMPARE(OpenedMenuText(s, kRecallTemplate4), c.stored.arg(when));
            QCOMPARE(OpenedMenuText(s, kStoreTemplate4), c.stored.arg(when));
            QCOMPARE(OpenedMenuText(s, kRecallTemplate1), c.template1);
            s.window->RecallTemplate(4);
            QCOMPARE(OutcomeText(*s.window), c.recalled);
            const kov::ControlClient client{"192.0.2.7", false};
            QVERIFY(s.program.Context().gate.Run("RECALL 4", client).ok);
            QTRY_COMPARE(OutcomeText(*s.window), c.remote);
        }
        // Selecting, hiding and showing a named card find its item as before.
        s.window->SelectCard(3);
        QCOMPARE(s.window->Tree()->currentItem(), ItemOfSlot(s, 3));
        const Qt::CheckState shown = ItemOfSlot(s, 3)->checkState(0);
        s.window->ToggleCard(3);
        QVERIFY(ItemOfSlot(s, 3)->checkState(0) != shown);
        s.window->ToggleCard(3);
        QCOMPARE(ItemOfSlot(s, 3)->checkState(0), shown);
    }

    // Storing a template marks it in both menus at once, without the menus being opened.
    void storingATemplateMarksItInTheMenus() {
        Started s;
        QCOMPARE(s.window->MenuAction(kStoreTemplate5)->text(), QStringLiteral("Template 5"));
        s.window->StoreTemplate(5);
        const QString now =
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        for (const int command : {32782, kStoreTemplate5}) {
            const QString text = s.window->MenuAction(command)->text();
            QVERIFY2(text.startsWith(QStringLiteral("Template 5 (stored 20")), qPrintable(text));
            QVERIFY2(text.size() == now.size() + 20, qPrintable(text));
        }
    }

    // The Names dialog: OK writes "names.ini" and shows the names at once, keeping a
    // name of a card that is not in the rack; Cancel and a refused name change nothing.
    void namesDialogWritesTheFileAndEverythingShowsTheNames() {
        Started s(1, [](kov::test::TestProgram& p) {
            p.dir.Write("names.ini", "[Cards]\n9=Spare card\n3=Left top\n");
        });
        const std::string before = s.program.dir.Read("names.ini");
        namespace names_ids = kov::ui::ids::names;
        const auto setName = [](QDialog& dialog, int table, int row, const QString& text) {
            auto* widget = kov::test::RequireControl<QTableWidget>(dialog, table);
            widget->item(row, widget->columnCount() - 1)->setText(text);
        };

        // Cancel: nothing written, nothing shown.
        s.program.dialogs.dialogAnswers = {QDialog::Rejected};
        s.program.dialogs.onDialog = [&](QDialog& d) {
            setName(d, names_ids::kCardTable, 0, "Changed");
        };
        s.window->MenuAction(kNamesCommand)->trigger();
        QCOMPARE(s.program.dir.Read("names.ini"), before);
        QCOMPARE(SlotText(s, 1), QStringLiteral("Slot #1"));

        // A name with a line break is refused: the dialog stays open, nothing is written.
        s.program.dialogs.dialogAnswers = {QDialog::Accepted};
        s.program.dialogs.onDialog = [&](QDialog& d) {
            setName(d, names_ids::kTemplateTable, 1, "Two\nlines");
        };
        s.program.dialogs.messages.clear();
        s.window->MenuAction(kNamesCommand)->trigger();
        QCOMPARE(s.program.dialogs.messages.size(), qsizetype(1));
        QVERIFY(s.program.dialogs.messages.front().contains("Two\nlines"));
        QCOMPARE(s.program.dir.Read("names.ini"), before);

        // OK: the table's rows are the cards by slot, then the names everywhere.
        s.program.dialogs.dialogAnswers = {QDialog::Accepted};
        s.program.dialogs.onDialog = [&](QDialog& d) {
            auto* cards = kov::test::RequireControl<QTableWidget>(d, names_ids::kCardTable);
            QCOMPARE(cards->rowCount(), 8);
            QCOMPARE(cards->item(2, 0)->text(), QStringLiteral("3"));
            QCOMPARE(cards->item(2, 3)->text(), QStringLiteral("Left top"));
            QCOMPARE(cards->item(4, 2)->text(), QStringLiteral("1"));  // card 129
            setName(d, names_ids::kCardTable, 0, "  Stage left ");
            setName(d, names_ids::kCardTable, 2, "");
            setName(d, names_ids::kTemplateTable, 6, "Event & show");
        };
        s.window->MenuAction(kNamesCommand)->trigger();
        const kov::Names written = kov::ReadNames(s.program.dir / "names.ini");
        QCOMPARE(written.Card(1), std::string("Stage left"));
        QCOMPARE(written.Card(3), std::string());
        QCOMPARE(written.Card(9), std::string("Spare card"));
        QCOMPARE(written.Template(7), std::string("Event & show"));
        QCOMPARE(SlotText(s, 1), QStringLiteral("Slot #1: Stage left"));
        QCOMPARE(SlotText(s, 3), QStringLiteral("Slot #3"));
        QCOMPARE(s.window->MenuAction(32784)->text(), QStringLiteral("Template 7: Event && show"));
    }

    // F2 on a card of the tree opens the Names dialog on that card's name.
    void f2InTheTreeNamesTheCurrentCard() {
        Started s;
        s.window->SelectCard(6);
        int current = -1;
        s.program.dialogs.dialogAnswers = {QDialog::Rejected};
        s.program.dialogs.onDialog = [&](QDialog& d) {
            auto* cards =
                kov::test::RequireControl<QTableWidget>(d, kov::ui::ids::names::kCardTable);
            current = cards->currentRow();
        };
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
        QApplication::sendEvent(s.window->Tree(), &press);
        QCOMPARE(s.program.dialogs.modalDialogs, QStringList{"kov::ui::CNamesDlg"});
        QCOMPARE(current, 5);  // slot 6 is the sixth row
    }
};

QTEST_MAIN(KovWindowSelectionTest)
#include "kov_window_selection_test.moc"
