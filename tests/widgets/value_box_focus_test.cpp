// Value boxes apply what the operator typed and nothing else: Enter applies, a loss of the
// focus applies only edited text, and a box the program wrote never resends its value,
// whatever takes the focus (a dialog, a message box, a drag in the diagram) and on every
// start-up path.

#include <QDialog>
#include <QFocusEvent>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "core/store/project_file.h"
#include "fixtures/started_window.h"
#include "ui/kit/digits_box.h"
#include "ui/output/output_field_host.h"
#include "ui/output/output_page.h"
#include "ui/output/output_page_ids.h"

using kov::test::FindControl;
using kov::test::Started;
namespace output_ids = kov::ui::ids::output_page;
using kov::test::TestProgram;
using kov::ui::DigitsBox;
using Frames = std::vector<std::vector<std::uint8_t>>;

namespace {

void LoseFocus(DigitsBox& box) {
    QFocusEvent out(QEvent::FocusOut, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(&box, &out);
}

// The output page's own control with that id (a tab may use the same id for another one).
DigitsBox* OutputBox(Started& s, int id) {
    kov::ui::CPageDlg& page = *s.window->OutputPage();
    for (DigitsBox* box : page.findChildren<DigitsBox*>()) {
        if (kov::ui::ControlId(box) == id && !page.SubPages()->isAncestorOf(box))
            return box;
    }
    return nullptr;
}

// Makes output card `card` the only one on the wall and the current one, with the focus in
// its horizontal splice position box.
DigitsBox* FocusSpliceBox(Started& s, int card) {
    s.Show();
    kov::ui::COutputPicCtrl& picture = s.window->OutputDiagram()->Picture();
    for (int c : {1, 2, 3, 4}) {
        if (picture.IsCardHidden(c) == (c == card))
            s.window->ToggleCard(c);
    }
    s.window->ShowCurrentCard(card);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    DigitsBox* box = OutputBox(s, output_ids::kSpliceHLocation);
    box->setFocus();
    if (!QTest::qWaitFor([box] { return box->hasFocus(); }))
        qFatal("the splice box did not take the focus");
    s.program.TakeFrames();
    return box;
}

}  // namespace

class ValueBoxFocusTest : public QObject {
    Q_OBJECT

private slots:
    // The rule on one box: what applies and what does not.
    void focusLossAppliesOnlyEditedText() {
        kov::test::ScriptedDialogs dialogs;
        DigitsBox box(dialogs, output_ids::kSpliceHLocation);
        QSignalSpy applied(&box, &DigitsBox::applied);

        box.SetValue(1920);  // written by the program
        LoseFocus(box);
        QCOMPARE(applied.count(), 0);

        QTest::keyClicks(&box, "5");  // typed
        LoseFocus(box);
        QCOMPARE(applied.count(), 1);
        LoseFocus(box);  // nothing typed since it applied
        QCOMPARE(applied.count(), 1);

        QTest::keyClick(&box, Qt::Key_Backspace);  // a deletion is an edit too
        box.SetValue(64);                          // but the program wrote the box since
        LoseFocus(box);
        QCOMPARE(applied.count(), 1);

        QTest::keyClick(&box, Qt::Key_Return);  // Enter always applies
        QCOMPARE(applied.count(), 2);
    }

    // A dialog or a message box that takes the focus from a splice box sends nothing.
    void aDialogOrMessageBoxTakingTheFocusSendsNothing_data() {
        QTest::addColumn<bool>("messageBox");
        QTest::newRow("dialog") << false;
        QTest::newRow("message box") << true;
    }

    void aDialogOrMessageBoxTakingTheFocusSendsNothing() {
        QFETCH(bool, messageBox);
        Started s;
        DigitsBox* box = FocusSpliceBox(s, 2);
        std::unique_ptr<QDialog> other;
        if (messageBox) {
            other = std::make_unique<QMessageBox>(QMessageBox::Information, "KOV-Q730", "text",
                                                  QMessageBox::Ok, s.window.get());
        } else {
            other = std::make_unique<QDialog>(s.window.get());
        }
        other->show();
        other->activateWindow();
        QTRY_VERIFY(!box->hasFocus());
        QCoreApplication::sendPostedEvents();
        QCOMPARE(s.program.TakeFrames(), Frames{});
    }

    // A recalled template is not overwritten by the splice box that had the focus before.
    void aRecallWhileABoxHasTheFocusKeepsTheRecalledSplices() {
        Started s;
        DigitsBox* box = FocusSpliceBox(s, 2);
        s.window->StoreTemplate(3);
        s.program.records.EditOutput(2, [](kov::OutputCardRecord& r) { r.spliceHLocation = 7; });
        s.window->RecallTemplate(3);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        const int recalled = s.program.records.OutputCopy(2)->spliceHLocation;
        QVERIFY(recalled != 7);
        s.program.TakeFrames();
        box->clearFocus();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(s.program.TakeFrames(), Frames{});
        QCOMPARE(s.program.records.OutputCopy(2)->spliceHLocation, recalled);
    }

    // A drag in the output diagram takes the focus from a splice box of the dragged card:
    // the dragged splice stays in the record and on the device.
    void aDragWithAFocusedSpliceBoxKeepsTheDraggedSplice() {
        Started s;
        DigitsBox* box = FocusSpliceBox(s, 2);
        s.window->Tabs()->setCurrentIndex(1);
        kov::ui::COutputPicCtrl& picture = s.window->OutputDiagram()->Picture();
        const kov::diagram::Rect cell = picture.Model().CellOfCard(2)->rect;
        const kov::diagram::Point centre{(cell.left + cell.right) / 2,
                                         (cell.top + cell.bottom) / 2};
        picture.HandlePress(centre);
        picture.HandleMove({centre.x + 40, centre.y});
        picture.HandleRelease({centre.x + 40, centre.y});
        QTRY_VERIFY(!box->hasFocus());  // the diagram's host took it after the release
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        const Frames frames = s.program.TakeFrames();
        QCOMPARE(frames.size(), std::size_t(2));  // the dragged card's two splice commands
        const int moved = s.program.records.OutputCopy(2)->spliceHLocation;
        QVERIFY(moved > 0);
        QCOMPARE(frames[0][6] * 256 + frames[0][7], moved);  // the splice position
        QCOMPARE(box->text(), QString::number(moved));
    }

    // After a crash, "restore?" answered Cancel: the output page shows the records, and
    // Enter in a box nobody touched sends nothing.
    void aDeclinedRestoreStillFillsThePages() {
        Started s(0, [](TestProgram& program) {
            kov::CardRecords saved;
            saved.Load(program.config, program.dir.Path());
            kov::RecordsSnapshot edited = saved.Snapshot();
            edited.outputs.at(1).spliceHLocation = 1920;
            kov::WriteProjectFile(program.dir / kov::kStateFileName, edited);
            program.dialogs.questionAnswers = {false};
        });
        QCOMPARE(s.program.dialogs.questions.size(), 1);
        const kov::OutputCardRecord first = s.program.records.Snapshot().outputs.at(0);
        QCOMPARE(first.spliceHLocation, 0);  // the state file was not read
        const kov::WholeScreen screen = s.program.records.ScreenCopy();
        QVERIFY(screen.width > 0);
        QCOMPARE(OutputBox(s, output_ids::kWholeScreenH)->text(), QString::number(screen.width));
        QCOMPARE(OutputBox(s, output_ids::kWholeScreenV)->text(), QString::number(screen.height));
        QCOMPARE(OutputBox(s, output_ids::kSpliceHLocation)->text(),
                 QString::number(first.spliceHLocation));
        QCOMPARE(OutputBox(s, output_ids::kSpliceHWidth)->text(),
                 QString::number(first.spliceHWidth));
        QCOMPARE(s.window->OutputPage()->CurrentCardId(), first.cardId);
        s.window->ShowCurrentCard(first.cardId);  // the operator turns to the output page
        QCoreApplication::sendPostedEvents();
        s.program.TakeFrames();
        QTest::keyClick(OutputBox(s, output_ids::kWholeScreenH), Qt::Key_Return);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(s.program.TakeFrames(), Frames{});
        QCOMPARE(s.program.records.ScreenCopy(), screen);
    }
};

QTEST_MAIN(ValueBoxFocusTest)
#include "value_box_focus_test.moc"
