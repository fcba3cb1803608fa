// The double picture tab of the output card page: its two switches and what they enable,
// the second picture's source, window and transparency, and its own splice.

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "fixtures/frames.h"
#include "fixtures/output_page_fixture.h"
#include "ui/kit/digits_box.h"
#include "ui/output/double_picture_page.h"
#include "ui/output/output_page_ids.h"

using kov::OutputCardRecord;
using kov::test::Frame;
using kov::test::OutputPage;
using kov::test::PaddedFrame;
using kov::ui::DigitsBox;
using Frames = std::vector<std::vector<std::uint8_t>>;
namespace page_ids = kov::ui::ids::output_page;
namespace double_ids = kov::ui::ids::double_picture;

namespace {

// Every test but the last works on this one card; the last shows no card at all and reads record 1
// instead.
constexpr int kCard = 2;

// Adds typed lookups for the three controls these tests touch most, on top of the page fixture's
// Control, Edit, Show, Record and program.
struct DoublePicture : OutputPage {
    QCheckBox* Picture2Switch() { return Control<QCheckBox>(double_ids::kDoublePictureOn); }
    QCheckBox* SpliceSwitch() { return Control<QCheckBox>(double_ids::kSpliceOn); }
    QComboBox* Transparency() { return Control<QComboBox>(double_ids::kTransparency); }

    // Enters text as a user would: the box is filled, then Return is pressed, so the page's
    // handling of a finished entry runs and may rewrite the text, as the table's shown column
    // expects.
    void Type(int boxId, const QString& text) {
        auto* box = Control<DigitsBox>(boxId);
        box->setText(text);
        QTest::keyClick(box, Qt::Key_Return);
    }
};

}  // namespace

class DoublePicturePageTest : public QObject {
    Q_OBJECT

private slots:
    void switchesFollowTheRecordAndEnableTheirGroups() {
        DoublePicture p;
        // The record is edited before Show, so both switch states must come from the record;
        // picture 2 off with splice on cannot come from the switches alone, because turning
        // picture 2 off also turns splice off.
        p.Edit(kCard, [](OutputCardRecord& r) {
            r.isOn = 0;
            r.isSpliceDouble = 1;
        });
        p.Show(kCard);
        // The two groups follow their own switches: splice boxes usable, picture 2 not.
        QVERIFY(!p.Picture2Switch()->isChecked());
        QVERIFY(p.Picture2Switch()->isEnabled());
        QVERIFY(p.SpliceSwitch()->isChecked());
        // The splice switch keeps the record's checked state but cannot be changed while picture 2
        // is off.
        QVERIFY(!p.SpliceSwitch()->isEnabled());
        QVERIFY(!p.Control<DigitsBox>(double_ids::kPictureHLocation)->isEnabled());
        QVERIFY(p.Control<DigitsBox>(double_ids::kSpliceTotalH)->isEnabled());
        QVERIFY(p.Control<DigitsBox>(double_ids::kSpliceVHeight)->isEnabled());
        // Showing a card only reads its record; nothing goes to the card.
        QVERIFY(p.program.TakeFrames().empty());
    }

    void turningPicture2OffTurnsItsSpliceOffFirst() {
        DoublePicture p;
        p.Edit(kCard, [](OutputCardRecord& r) {
            r.isOn = 1;
            r.isSpliceDouble = 1;
            r.doublePictranspy = 2;
        });
        p.Show(kCard);
        // Drains whatever Show sent, so the comparison below holds only the click's frames.
        p.program.TakeFrames();
        p.Picture2Switch()->click();
        // Order matters: the splice-off frame comes before the picture frame, and the picture
        // frame carries the record's transparency 2 along with the off state.
        QCOMPARE(p.program.TakeFrames(), (Frames{PaddedFrame({kCard, 0x1E, 0x00}),
                                                 PaddedFrame({kCard, 0x06, 0x00, 2, 0})}));
        QVERIFY(!p.SpliceSwitch()->isChecked());
        QVERIFY(!p.SpliceSwitch()->isEnabled());
        QVERIFY(!p.Control<DigitsBox>(double_ids::kSpliceHLocation)->isEnabled());
        const OutputCardRecord r = p.Record(kCard);
        QCOMPARE(r.isOn, std::uint8_t(0));
        QCOMPARE(r.isSpliceDouble, std::uint8_t(0));
    }

    void transparencyWhileOffWaitsForTheSwitch() {
        DoublePicture p;
        p.Show(kCard);
        p.program.TakeFrames();
        // With picture 2 off, the index is only stored in the record and nothing is sent.
        p.Transparency()->setCurrentIndex(3);
        QVERIFY(p.program.TakeFrames().empty());
        QCOMPARE(p.Record(kCard).doublePictranspy, std::uint16_t(3));
        // Turning picture 2 on sends the stored transparency 3 in the same frame; later changes go
        // out at once.
        p.Picture2Switch()->click();
        QCOMPARE(p.program.TakeFrames(), Frames{PaddedFrame({kCard, 0x06, 0x01, 3, 0})});
        p.Transparency()->setCurrentIndex(1);
        QCOMPARE(p.program.TakeFrames(), Frames{PaddedFrame({kCard, 0x06, 0x01, 1, 0})});
    }

    void spliceSwitchAndSourceGoToTheCard() {
        DoublePicture p;
        p.Show(kCard);
        // Picture 2 must be on first, or the splice switch is disabled; its frames are drained
        // before the splice switch is clicked.
        p.Picture2Switch()->click();
        p.program.TakeFrames();
        p.SpliceSwitch()->click();
        auto* source = p.Control<QComboBox>(double_ids::kSource);
        source->setCurrentIndex(2);
        // The frame carries the combo item's data, not its index, so the expected code is read
        // back from the box instead of being written as a number.
        const int code = source->currentData().toInt();
        QCOMPARE(p.program.TakeFrames(), (Frames{PaddedFrame({kCard, 0x1E, 0x01}),
                                                 PaddedFrame({kCard, 0x11, 0x01, code})}));
        QCOMPARE(p.Record(kCard).DoublePicinputSrc, code);
        QVERIFY(p.Control<DigitsBox>(double_ids::kSpliceHWidth)->isEnabled());
    }

    // Each row types into one box on a card with both groups on, then checks the text the box ends
    // up showing and the single frame sent.
    void boxesFitAndSend_data() {
        QTest::addColumn<int>("boxId");
        QTest::addColumn<int>("total");  // horizontal and vertical splice total
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QList<int>>("sent");  // bytes 2 to 11
        // Window: positions and sizes in the card's 1920 x 1080 output, sent H, V, W, H.
        QTest::newRow("window height below 48")
            << double_ids::kPictureVHeight << 1920 << "10"
            << "48" << QList{kCard, 0x05, 0, 0, 0, 0, 0x03, 0xC0, 0, 48};
        // The expected frame shows a 960 x 540 window, so 1500 would put its right edge at 2460;
        // 960 is the largest H location that keeps 960 + 960 within 1920. Sizes go out high byte
        // first: 960 is 0x03, 0xC0 and 540 is 0x02, 0x1C.
        QTest::newRow("window position past the edge")
            << double_ids::kPictureHLocation << 1920 << "1500"
            << "960" << QList{kCard, 0x05, 0x03, 0xC0, 0, 0, 0x03, 0xC0, 0x02, 0x1C};
        // Splice: sizes at least 64, or the total when that is smaller.
        QTest::newRow("splice width below 64")
            << double_ids::kSpliceHWidth << 1920 << "10"
            << "64" << QList{kCard, 0x1C, 0x07, 0x80, 0, 0, 0, 64, 0x55, 0x55};
        // With a total of 50 the 64 minimum cannot fit, so the width becomes the total: both go
        // out as 0, 50.
        QTest::newRow("splice width on a 50 point total")
            << double_ids::kSpliceHWidth << 50 << "10"
            << "50" << QList{kCard, 0x1C, 0, 50, 0, 0, 0, 50, 0x55, 0x55};
        // Vertical splice has its own frame; the total 1080 goes out as 0x04, 0x38 ahead of the
        // fitted height 64.
        QTest::newRow("splice height below 64")
            << double_ids::kSpliceVHeight << 1080 << "10"
            << "64" << QList{kCard, 0x1D, 0x04, 0x38, 0, 0, 0, 64, 0x55, 0x55};
        // Total: at least 128, and a width box past the new total is cut to it.
        QTest::newRow("total below 128")
            << double_ids::kSpliceTotalH << 1920 << "100"
            << "128" << QList{kCard, 0x1C, 0, 128, 0, 0, 0, 128, 0x55, 0x55};
        // On this row the record's vertical total and height are both 1080; typing 2160 raises the
        // total to 0x08, 0x70, and the height 1080 still fits, so it is sent unchanged as 0x04,
        // 0x38.
        QTest::newRow("vertical total keeps a fitting height")
            << double_ids::kSpliceTotalV << 1080 << "2160"
            << "2160" << QList{kCard, 0x1D, 0x08, 0x70, 0, 0, 0x04, 0x38, 0x55, 0x55};
    }

    void boxesFitAndSend() {
        QFETCH(int, boxId);
        QFETCH(int, total);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QList<int>, sent);
        DoublePicture p;
        // Only the 1920 rows get a 1080 vertical total; other rows use the same total both ways.
        // Widths and heights start at the largest that fit, so 1920 gives 1920 x 1080 and 50 gives
        // 50 x 50.
        p.Edit(kCard, [total](OutputCardRecord& r) {
            r.isOn = 1;  // both groups usable
            r.isSpliceDouble = 1;
            r.doubleSpliceHparam = total;
            r.doubleSpliceVparam = total == 1920 ? 1080 : total;
            r.doubleSpliceHWidth = std::min(total, 1920);
            r.doubleSpliceVHeight = std::min(total, 1080);
        });
        p.Show(kCard);
        p.program.TakeFrames();
        p.Type(boxId, typed);
        QCOMPARE(p.Control<DigitsBox>(boxId)->text(), shown);
        // Exactly one frame per entry, built from the row's listed bytes.
        QCOMPARE(p.program.TakeFrames(), Frames{Frame(std::vector<int>(sent.begin(), sent.end()))});
    }

    // Checks that a total raised to its 128 minimum leaves the width box and both record fields at
    // 128.
    void totalCutsTheWidthBox() {
        DoublePicture p;
        p.Edit(kCard, [](OutputCardRecord& r) {
            r.isOn = 1;
            r.isSpliceDouble = 1;
        });
        p.Show(kCard);
        p.Type(double_ids::kSpliceTotalH, "100");
        QCOMPARE(p.Control<DigitsBox>(double_ids::kSpliceHWidth)->text(), QString("128"));
        const OutputCardRecord r = p.Record(kCard);
        QCOMPARE(r.doubleSpliceHparam, 128);
        QCOMPARE(r.doubleSpliceHWidth, 128);
    }

    void resetLeavesThePicture2SwitchUsable() {
        DoublePicture p;
        p.Edit(kCard, [](OutputCardRecord& r) {
            r.isOn = 1;
            r.isSpliceDouble = 1;
        });
        p.Show(kCard);
        QVERIFY(p.Picture2Switch()->isChecked());
        // Reset is a button of the output page, not of the double picture tab.
        p.OwnControl<QPushButton>(page_ids::kResetCard)->click();
        QVERIFY(!p.Picture2Switch()->isChecked());
        QVERIFY(p.Picture2Switch()->isEnabled());
        QVERIFY(!p.SpliceSwitch()->isChecked());
        QVERIFY(!p.SpliceSwitch()->isEnabled());
        QVERIFY(!p.Control<DigitsBox>(double_ids::kSpliceTotalH)->isEnabled());
        // The view is reset; the record and the device keep the second picture.
        QCOMPARE(p.Record(kCard).isOn, std::uint8_t(1));
        // Clicking the switch again re-enables the window boxes, so after a reset the group can be
        // turned back on by hand.
        p.Picture2Switch()->click();
        QVERIFY(p.Control<DigitsBox>(double_ids::kPictureHLocation)->isEnabled());
    }

    void aResolutionChangeKeepsTheShownCardsWindow() {
        DoublePicture p;
        p.Edit(kCard, [](OutputCardRecord& r) { r.doublePicHWidth = 500; });
        p.Show(kCard);
        // Show(0) refreshes the page after card 2 is shown; the width box must still hold the 500
        // stored only in card 2's record.
        p.Show(0);
        QCOMPARE(p.Control<DigitsBox>(double_ids::kPictureHWidth)->text(), QString("500"));
    }

    void withoutACardSwitchesStoreAndSendNothing() {
        DoublePicture p;
        // No card has been shown; record 1 stands for any record the page could have written.
        const OutputCardRecord before = p.Record(1);
        p.Picture2Switch()->click();
        // The switches still enable and disable their groups with no card.
        QVERIFY(p.Control<DigitsBox>(double_ids::kPictureHLocation)->isEnabled());
        p.SpliceSwitch()->click();
        p.Type(double_ids::kSpliceHWidth, "10");
        p.Transparency()->setCurrentIndex(2);
        QVERIFY(p.program.TakeFrames().empty());
        // Compares the whole record, so no field changed.
        QCOMPARE(p.Record(1), before);
    }
};

QTEST_MAIN(DoublePicturePageTest)
#include "double_picture_page_test.moc"
