// The output card page: whole screen, source, splice, reset and auto adjust, and its
// output window and picture and gamma tabs: what each edit stores, sends and posts.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <chrono>

#include "fixtures/frames.h"
#include "fixtures/output_page_fixture.h"
#include "ui/kit/digits_box.h"
#include "ui/kit/window_messages.h"
#include "ui/output/double_picture_page.h"
#include "ui/output/output_page_ids.h"
#include "ui/output/output_picture_page.h"
#include "ui/output/output_window_page.h"

using kov::OutputCardRecord;
using kov::test::FindControl;
using kov::test::Frame;
using kov::test::PaddedFrame;
using kov::ui::DigitsBox;
using Frames = std::vector<std::vector<std::uint8_t>>;
using namespace std::chrono_literals;
namespace page_ids = kov::ui::ids::output_page;
namespace window_ids = kov::ui::ids::output_window;
namespace picture_ids = kov::ui::ids::output_picture;
namespace double_ids = kov::ui::ids::double_picture;

namespace {

// Card number used by the output window and picture tab tests.
constexpr int kCard = 1;

// Card number used by the page's own boxes. Showing it puts "Output card:2" in the page's number
// box.
constexpr int kCard2 = 2;
using kov::test::OutputPage;
using kov::ui::WM_CARD_RESET;
using kov::ui::WM_OUTPUT_LAYOUT_CHANGED;

}  // namespace

class OutputPageTest : public QObject {
    Q_OBJECT

private slots:
    // Checks that every sub-page and control can be found by name or id. The source box has 9
    // entries. The resolution box has 21 entries and starts disabled. Gamma entry 0 is "Off" and
    // entry 4 is "2.2".
    void namesThePageAndItsControls() {
        OutputPage p;
        QVERIFY(p.page.findChild<kov::ui::COPPageOne*>("COPPageOne"));
        QVERIFY(p.page.findChild<kov::ui::COPPageTwo*>("COPPageTwo"));
        for (int id : {window_ids::kHLocation, window_ids::kHWidth, window_ids::kVLocation,
                       window_ids::kVHeight})
            QVERIFY(FindControl<DigitsBox>(p.page, id));
        QVERIFY(FindControl<QTabWidget>(p.page, page_ids::kSubPageTabs));
        for (int id : {picture_ids::kBrightnessBox, picture_ids::kContrastBox,
                       picture_ids::kSaturationBox, picture_ids::kDefinitionBox})
            QVERIFY(FindControl<DigitsBox>(p.page, id));
        for (int id : {picture_ids::kColourTemperature, picture_ids::kGamma})
            QVERIFY(FindControl<QComboBox>(p.page, id));
        QCOMPARE(p.Control<QComboBox>(picture_ids::kGamma)->itemText(0), QString("Off"));
        QCOMPARE(p.Control<QComboBox>(picture_ids::kGamma)->itemText(4), QString("2.2"));
        for (int id :
             {page_ids::kWholeScreenH, page_ids::kWholeScreenV, page_ids::kSpliceHLocation,
              page_ids::kSpliceHWidth, page_ids::kSpliceVLocation, page_ids::kSpliceVHeight})
            QVERIFY(p.OwnControl<DigitsBox>(id));
        for (int id :
             {page_ids::kWholeScreenGroup, page_ids::kResolutionGroup, page_ids::kSpliceGroup})
            QVERIFY(p.OwnControl<QGroupBox>(id));
        for (int id : {page_ids::kResetCard, page_ids::kAutoAdjust})
            QVERIFY(p.OwnControl<QPushButton>(id));
        QCOMPARE(p.OwnControl<QComboBox>(page_ids::kSource)->count(), 9);
        QVERIFY(!p.OwnControl<QComboBox>(page_ids::kResolution)->isEnabled());
        QCOMPARE(p.OwnControl<QComboBox>(page_ids::kResolution)->count(), 21);
        QVERIFY(p.page.findChild<kov::ui::COPPageThree*>("COPPageThree"));
    }

    // Showing a card only fills the boxes from its record and sets stateChanged; it sends no
    // frame. The resolution code 11 comes from the record's default, since the edit does not touch
    // it.
    void showingACardFillsThePage() {
        OutputPage p;
        p.Edit(kCard2, [](OutputCardRecord& r) {
            r.spliceHLocation = 1920;
            r.outputHparam = 3000;
            r.OutPutinputSrc = 3;
        });
        p.Show(kCard2);
        QCOMPARE(p.page.NumberBox()->text(), QString("Output card:2"));
        QCOMPARE(p.OwnControl<DigitsBox>(page_ids::kSpliceHLocation)->text(), QString("1920"));
        QCOMPARE(p.OwnControl<DigitsBox>(page_ids::kWholeScreenH)->text(), QString("3000"));
        QCOMPARE(p.OwnControl<QComboBox>(page_ids::kSource)->currentData().toInt(), 3);
        QCOMPARE(p.OwnControl<QComboBox>(page_ids::kResolution)->currentData().toInt(), 11);
        QVERIFY(p.program.stateChanged.IsSet());
        QVERIFY(p.program.TakeFrames().empty());
    }

    void spliceBoxesFitTheWholeScreen_data() {
        QTest::addColumn<int>("boxId");
        // The card's splice before the edit. With SetScreen(screenWidth, 2160), the screen is 2160
        // high in every row.
        QTest::addColumn<QList<int>>("before");  // h position, width, v position, height
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QList<int>>("after");
        // Position plus width must fit the screen width: 1920 + 1920 = 3840, so a typed position
        // of 2000 is cut back to 1920.
        QTest::newRow("position past the edge")
            << page_ids::kSpliceHLocation << QList{1920, 1920, 0, 1080} << 3840 << "2000"
            << "1920" << QList{1920, 1920, 0, 1080};
        QTest::newRow("width cut at the edge")
            << page_ids::kSpliceHWidth << QList{1920, 1920, 0, 1080} << 3840 << "3000"
            << "1920" << QList{1920, 1920, 0, 1080};
        // 64 is the smallest splice width accepted.
        QTest::newRow("width below the minimum")
            << page_ids::kSpliceHWidth << QList{0, 1920, 0, 1080} << 3840 << "10"
            << "64" << QList{0, 64, 0, 1080};
        // When the screen is only 50 wide, the width is capped at 50 even though that is below the
        // 64 minimum.
        QTest::newRow("whole screen narrower than the minimum")
            << page_ids::kSpliceHWidth << QList{0, 50, 0, 1080} << 50 << "10"
            << "50" << QList{0, 50, 0, 1080};
        QTest::newRow("height minimum is 64")
            << page_ids::kSpliceVHeight << QList{0, 1920, 0, 1080} << 3840 << "10"
            << "64" << QList{0, 1920, 0, 64};
        // 1080 + 1080 = 2160 fills the screen height exactly, so the value is kept.
        QTest::newRow("vertical position inside")
            << page_ids::kSpliceVLocation << QList{0, 1920, 0, 1080} << 3840 << "1080"
            << "1080" << QList{0, 1920, 1080, 1080};
    }

    void spliceBoxesFitTheWholeScreen() {
        QFETCH(int, boxId);
        QFETCH(QList<int>, before);
        QFETCH(int, screenWidth);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QList<int>, after);
        OutputPage p;
        p.SetScreen(screenWidth, 2160);
        p.Edit(kCard2, [&](OutputCardRecord& r) {
            r.spliceHLocation = before[0];
            r.spliceHWidth = before[1];
            r.spliceVLocation = before[2];
            r.spliceVHeight = before[3];
        });
        p.Show(kCard2);
        // Messages from Show are cleared, so Saw only sees what this edit posted.
        p.spy.messages.clear();
        auto* box = p.OwnControl<DigitsBox>(boxId);
        box->setText(typed);
        QTest::keyClick(box, Qt::Key_Return);
        // The layout message is posted, so it has to be delivered before Saw can see it.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(box->text(), shown);
        const OutputCardRecord r = p.Record(kCard2);
        QCOMPARE(
            (QList<int>{r.spliceHLocation, r.spliceHWidth, r.spliceVLocation, r.spliceVHeight}),
            after);
        // The main window sends the splices of every shown card; the page sends nothing.
        QVERIFY(p.program.TakeFrames().empty());
        QVERIFY(p.spy.Saw(WM_OUTPUT_LAYOUT_CHANGED));
    }

    // With no card shown, an edit leaves card 1's default width of 1920 unchanged and posts
    // nothing.
    void spliceWithoutACardChangesNothing() {
        OutputPage p;
        auto* box = p.OwnControl<DigitsBox>(page_ids::kSpliceHWidth);
        box->setText("10");
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(p.Record(kCard).spliceHWidth, 1920);
        QVERIFY(!p.spy.Saw(WM_OUTPUT_LAYOUT_CHANGED));
    }

    void wholeScreenRescalesEveryCard_data() {
        QTest::addColumn<int>("boxId");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Card 2 starts at position 1920 and 1080, and the splice scales by new total / old total.
        QTest::addColumn<QList<int>>("card2");  // h position, width, v position, height
        QTest::newRow("width halved") << page_ids::kWholeScreenH << "1920"
                                      << "1920" << QList{960, 960, 1080, 1080};
        // 128 is the smallest whole-screen width. The scale is 128/3840 = 1/30, so 1920 becomes 64
        // for both position and width.
        QTest::newRow("width below 128") << page_ids::kWholeScreenH << "100"
                                         << "128" << QList{64, 64, 1080, 1080};
        // The height goes from 2160 to 1080, so the vertical position and height 1080 both become
        // 540.
        QTest::newRow("height halved") << page_ids::kWholeScreenV << "1080"
                                       << "1080" << QList{1920, 1920, 540, 540};
    }

    void wholeScreenRescalesEveryCard() {
        QFETCH(int, boxId);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QList<int>, card2);
        OutputPage p;
        p.Edit(kCard2, [](OutputCardRecord& r) {
            r.spliceHLocation = 1920;
            r.spliceVLocation = 1080;
        });
        p.Show(kCard2);
        p.spy.messages.clear();
        auto* box = p.OwnControl<DigitsBox>(boxId);
        box->setText(typed);
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(box->text(), shown);
        const bool horizontal = boxId == page_ids::kWholeScreenH;
        const int total = shown.toInt();
        {
            // Both the screen record and every output record's width or height parameter take the
            // new total.
            const kov::RecordsSnapshot records = p.program.records.Snapshot();
            QCOMPARE(horizontal ? records.screen.width : records.screen.height, total);
            for (const auto& r : records.outputs)
                QCOMPARE(horizontal ? r.outputHparam : r.outputVparam, total);
        }
        const OutputCardRecord r = p.Record(kCard2);
        QCOMPARE(
            (QList<int>{r.spliceHLocation, r.spliceHWidth, r.spliceVLocation, r.spliceVHeight}),
            card2);
        // The boxes show the card's rescaled splice.
        QCOMPARE(p.OwnControl<DigitsBox>(page_ids::kSpliceHWidth)->text(),
                 QString::number(card2[1]));
        QCOMPARE(p.OwnControl<DigitsBox>(page_ids::kSpliceVHeight)->text(),
                 QString::number(card2[3]));
        QVERIFY(p.program.TakeFrames().empty());
        QVERIFY(p.spy.Saw(WM_OUTPUT_LAYOUT_CHANGED));
    }

    // A source change sends one padded frame carrying the combo's data code, and stores that code
    // in the record, but only while a card is shown.
    void sourceGoesToPictureOne() {
        OutputPage p;
        auto* source = p.OwnControl<QComboBox>(page_ids::kSource);
        source->setCurrentIndex(2);  // no card yet: nothing
        QVERIFY(p.program.TakeFrames().empty());
        p.Show(kCard2);
        source->setCurrentIndex(1);
        const int code = source->currentData().toInt();
        QCOMPARE(p.program.TakeFrames(), Frames{PaddedFrame({kCard2, 0x11, 0x00, code})});
        QCOMPARE(p.Record(kCard2).OutPutinputSrc, code);
    }

    // Four cases: reset confirmed, cancelled, no card shown, or a stored resolution code that is
    // not in the table.
    void resetCard_data() {
        QTest::addColumn<bool>("withCard");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("withResolution");
        QTest::newRow("confirmed") << true << int(QDialog::Accepted) << true;
        QTest::newRow("cancelled") << true << int(QDialog::Rejected) << true;
        QTest::newRow("no card") << false << int(QDialog::Accepted) << true;
        QTest::newRow("no resolution selected") << true << int(QDialog::Accepted) << false;
    }

    void resetCard() {
        QFETCH(bool, withCard);
        QFETCH(int, answer);
        QFETCH(bool, withResolution);
        OutputPage p;
        p.Edit(kCard2, [&](OutputCardRecord& r) {
            r.OutPutinputSrc = 3;
            r.spliceHLocation = 1920;
            r.outputFrameGamma = 4;
            r.outputHLocation = 10;
            r.isOn = 1;
            if (!withResolution)
                r.outputReso.code = 99;  // not in the table, as from a damaged file
        });
        if (withCard)
            p.Show(kCard2);
        // brightness 80 on the picture tab
        p.Control<DigitsBox>(picture_ids::kBrightnessBox)->setText("80");
        // Lets the brightness change settle before the record is captured as the before state.
        p.Idle();
        const OutputCardRecord before = p.Record(kCard2);
        p.program.TakeFrames();
        p.spy.messages.clear();
        p.program.dialogs.dialogAnswers = {answer};
        p.OwnControl<QPushButton>(page_ids::kResetCard)->click();
        QCoreApplication::sendPostedEvents();
        // The confirmation dialog appears in every case, even with no card shown. Its answer
        // decides what happens next.
        QCOMPARE(p.program.dialogs.modalDialogs, QStringList{"kov::ui::CCardDefaultDlg"});
        const Frames frames = p.program.TakeFrames();
        const OutputCardRecord after = p.Record(kCard2);
        // Cancelling, or having no card, must send nothing and leave the record exactly as it was.
        if (!withCard || answer != QDialog::Accepted) {
            QVERIFY(frames.empty());
            QCOMPARE(after, before);
            return;
        }
        // The picture tab back to its initial values, then reset, then the resolution.
        Frames expected = {Frame({kCard2, 0x03, 0x00, 0x00, 50, 0x55, 0x55, 0x55, 0x55, 0x55}),
                           PaddedFrame({kCard2, 0x13})};
        // The resolution frame is sent only when the stored code is in the table. Code 11 goes
        // out, while 99 is left unsent and kept.
        if (withResolution)
            expected.push_back(PaddedFrame({kCard2, 0x02, 11}));
        QCOMPARE(frames, expected);
        // Source, splice, gamma and brightness go back to their defaults.
        QCOMPARE(after.OutPutinputSrc, 13);
        QCOMPARE(after.spliceHLocation, 0);
        QCOMPARE(after.outputFrameGamma, std::uint8_t(0));
        QCOMPARE(after.outputFrameLight, 50);
        // What the reset does not cover stays.
        QCOMPARE(after.outputHLocation, 10);
        QCOMPARE(after.isOn, std::uint8_t(1));
        QCOMPARE(int(after.outputReso.code), withResolution ? 11 : 99);
        QCOMPARE(p.OwnControl<DigitsBox>(page_ids::kSpliceHLocation)->text(), QString("0"));
        QCOMPARE(p.OwnControl<QComboBox>(page_ids::kSource)->currentData().toInt(), 13);
        QVERIFY(p.spy.Saw(WM_CARD_RESET));
    }

    // The answers are used in order: the first click is rejected and sends nothing, the second is
    // accepted and sends one frame.
    void autoAdjustAsksFirst() {
        OutputPage p;
        p.Show(kCard2);
        p.program.TakeFrames();
        p.program.dialogs.dialogAnswers = {QDialog::Rejected, QDialog::Accepted};
        p.OwnControl<QPushButton>(page_ids::kAutoAdjust)->click();
        QVERIFY(p.program.TakeFrames().empty());
        p.OwnControl<QPushButton>(page_ids::kAutoAdjust)->click();
        QCOMPARE(p.program.TakeFrames(), Frames{PaddedFrame({kCard2, 0x12})});
    }

    // Builds the page from records without any output card. Its card boxes stay empty, and typing
    // into them, toggling double picture or calling RefreshAll send nothing. The whole-screen
    // width still comes from the screen record, which is 3840.
    void withoutOutputCardsThePageStaysEmpty() {
        kov::test::TestProgram program;
        kov::RecordsSnapshot inputsOnly = program.records.Snapshot();
        inputsOnly.outputs.clear();
        program.records.Restore(inputsOnly);
        kov::ui::CPageDlg page(program.Context());
        program.TakeFrames();
        for (int id : {page_ids::kSpliceHLocation, page_ids::kSpliceVHeight, window_ids::kHLocation,
                       double_ids::kPictureHLocation, double_ids::kSpliceTotalH})
            QVERIFY(FindControl<DigitsBox>(page, id)->text().isEmpty());
        auto* box = FindControl<DigitsBox>(page, page_ids::kSpliceHLocation);
        box->setText("10");
        QTest::keyClick(box, Qt::Key_Return);
        FindControl<QCheckBox>(page, double_ids::kDoublePictureOn)->click();
        page.RefreshAll(0);
        QVERIFY(program.TakeFrames().empty());
        QCOMPARE(FindControl<DigitsBox>(page, page_ids::kWholeScreenH)->text(), QString("3840"));
    }

    void outputWindowBoxesFitTheResolution_data() {
        QTest::addColumn<int>("boxId");
        QTest::addColumn<QList<int>>("before");  // h position, width, v position, height
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Pairs of high and low bytes for horizontal position, vertical position, width and
        // height. In the byte order row these are 100, 50, 800 and 600.
        QTest::addColumn<QList<int>>("sent");  // bytes 4 to 11
        // Width 1920 already fills the 1920 frame, so the only horizontal position that fits is 0.
        QTest::newRow("position past the edge")
            << window_ids::kHLocation << QList{0, 1920, 0, 1080} << "100"
            << "0" << QList{0, 0, 0, 0, 7, 128, 4, 56};
        // The smallest width is 64 and the smallest height is 48.
        QTest::newRow("width below minimum")
            << window_ids::kHWidth << QList{0, 1920, 0, 1080} << "10"
            << "64" << QList{0, 0, 0, 0, 0, 64, 4, 56};
        QTest::newRow("height below minimum")
            << window_ids::kVHeight << QList{0, 1920, 0, 1080} << "10"
            << "48" << QList{0, 0, 0, 0, 7, 128, 0, 48};
        // The minimum height of 48 wins over the frame: the vertical position stays at 1060 even
        // though 1060 + 48 is more than 1080.
        QTest::newRow("minimum reaches past the frame")
            << window_ids::kVHeight << QList{0, 1920, 1060, 20} << "30"
            << "48" << QList{0, 0, 4, 36, 7, 128, 0, 48};
        QTest::newRow("byte order")
            << window_ids::kVLocation << QList{100, 800, 0, 600} << "50"
            << "50" << QList{0x00, 0x64, 0x00, 0x32, 0x03, 0x20, 0x02, 0x58};
    }

    void outputWindowBoxesFitTheResolution() {
        QFETCH(int, boxId);
        QFETCH(QList<int>, before);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QList<int>, sent);
        OutputPage p;
        p.program.records.EditOutput(kCard, [&](OutputCardRecord& r) {
            r.outputHLocation = before[0];
            r.outputHWidth = before[1];
            r.outputVLocation = before[2];
            r.outputVHeight = before[3];
        });
        p.Show(kCard);
        p.program.TakeFrames();
        auto* box = p.Control<DigitsBox>(boxId);
        box->setText(typed);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->text(), shown);
        // Each accepted edit sends exactly one frame holding the whole window after it has been
        // fitted.
        QCOMPARE(p.program.TakeFrames(),
                 Frames{Frame({kCard, 0x04, sent[0], sent[1], sent[2], sent[3], sent[4], sent[5],
                               sent[6], sent[7]})});
    }

    void outputWindowWithoutACardSendsNothing() {
        OutputPage p;
        auto* box = p.Control<DigitsBox>(window_ids::kHWidth);
        box->setText("10");
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(p.program.TakeFrames().empty());
    }

    // Each edit sends its own frame, in the order the edits were made. A preset colour temperature
    // leaves colorTemperatureText empty.
    void valuesGammaAndColourTemperatureGoToTheCard() {
        OutputPage p;
        p.Show(kCard);
        p.Control<DigitsBox>(picture_ids::kBrightnessBox)->setText("70");
        // The test clock is moved on between the brightness edit and the combo changes; the
        // expected frames still list all three edits.
        p.program.clock.now += 20ms;
        p.Control<QComboBox>(picture_ids::kGamma)->setCurrentIndex(4);
        p.Control<QComboBox>(picture_ids::kColourTemperature)->setCurrentIndex(1);
        const Frames expected = {
            Frame({kCard, 0x03, 0x00, 0x00, 70, 0x55, 0x55, 0x55, 0x55, 0x55}),
            Frame({kCard, 0x03, 0x0B, 0x55, 0x04, 0x55, 0x55, 0x55, 0x55, 0x55}),
            Frame({kCard, 0x03, 0x08, 0x00, 1, 0, 0, 0, 0x55, 0x55})};
        QCOMPARE(p.program.TakeFrames(), expected);
        const OutputCardRecord r = p.Record(kCard);
        QCOMPARE(r.outputFrameLight, 70);
        QCOMPARE(r.outputFrameGamma, std::uint8_t(4));
        QCOMPARE(r.outputFrameColorTemperation, std::uint8_t(1));
        QVERIFY(r.colorTemperatureText.empty());
    }

    // The picture reset sends the values first, then colour temperature, then gamma. Definition
    // returns to 12 and gamma returns to entry 0 in both the box and the record.
    void resetSendsValuesThenColourTemperatureThenGamma() {
        OutputPage p;
        p.Show(kCard);
        p.Control<DigitsBox>(picture_ids::kDefinitionBox)->setText("20");
        p.Control<QComboBox>(picture_ids::kGamma)->setCurrentIndex(6);
        p.program.clock.now += 20ms;
        // Frames from the edits above are taken away, so only the reset's frames remain.
        p.program.TakeFrames();
        p.Control<QPushButton>(picture_ids::kPictureReset)->click();
        const Frames expected = {Frame({kCard, 0x03, 0x03, 0x00, 12, 0x55, 0x55, 0x55, 0x55, 0x55}),
                                 Frame({kCard, 0x03, 0x08, 0x00, 0, 0, 0, 0, 0x55, 0x55}),
                                 Frame({kCard, 0x03, 0x0B, 0x55, 0, 0x55, 0x55, 0x55, 0x55, 0x55})};
        QCOMPARE(p.program.TakeFrames(), expected);
        QCOMPARE(p.Control<QComboBox>(picture_ids::kGamma)->currentIndex(), 0);
        QCOMPARE(p.Record(kCard).outputFrameGamma, std::uint8_t(0));
        QCOMPARE(p.Record(kCard).outputFrameDefinition, 12);
    }

    // Without a card, the reset still puts the boxes back to their initial values, brightness 50,
    // but sends no frame.
    void resetWithoutACardSendsNothing() {
        OutputPage p;
        p.Control<DigitsBox>(picture_ids::kBrightnessBox)->setText("70");
        p.Control<QPushButton>(picture_ids::kPictureReset)->click();
        QVERIFY(p.program.TakeFrames().empty());
        QCOMPARE(p.Control<DigitsBox>(picture_ids::kBrightnessBox)->text(), QString("50"));
    }
};

QTEST_MAIN(OutputPageTest)
#include "output_page_test.moc"
