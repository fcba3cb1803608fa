// The input card page and its three tabs: what each edit stores and sends.

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

#include <chrono>

#include "core/link/latest_frames.h"
#include "core/store/tables.h"
#include "fixtures/frames.h"
#include "fixtures/page_fixture.h"
#include "ui/input/base_map_page.h"
#include "ui/input/input_page.h"
#include "ui/input/input_page_ids.h"
#include "ui/input/input_picture_page.h"
#include "ui/input/picture_word_page.h"
#include "ui/kit/digits_box.h"
#include "ui/kit/relabel.h"
#include "ui/kit/window_messages.h"

using kov::InputCardRecord;
using kov::test::FindControl;
using kov::test::Frame;
using kov::ui::DigitsBox;
using Frames = std::vector<std::vector<std::uint8_t>>;
using namespace std::chrono_literals;
namespace page_ids = kov::ui::ids::input_page;
namespace picture_ids = kov::ui::ids::input_picture;
namespace word_ids = kov::ui::ids::picture_word;
namespace base_map_ids = kov::ui::ids::base_map;

namespace {

constexpr int kCard1 = 0x81;  // input card 1, slot 5
constexpr int kCard2 = 0x82;

// Bytes 2 to 11 of a window frame (0x05 capture, 0x04 base map).
std::vector<std::uint8_t> WindowFrame(int card, int command, int h, int v, int width, int height) {
    // Each 16-bit value goes out high byte first, so a width of 1024 becomes 1024 >> 8 = 0x04
    // followed by 1024 & 0xFF = 0x00.
    return Frame({card, command, h >> 8, h & 0xFF, v >> 8, v & 0xFF, width >> 8, width & 0xFF,
                  height >> 8, height & 0xFF});
}

// The item byte picks the picture value, as the tests use it: 0x00 is brightness, 0x01 contrast,
// 0x02 saturation and 0x03 definition.
std::vector<std::uint8_t> PictureFrame(int card, int item, int value) {
    return Frame({card, 0x03, item, 0x01, value, 0x55, 0x55, 0x55, 0x55, 0x55});
}

// The page on a program whose line is idle again before every key.
struct InputPage : kov::test::PageOnProgram<kov::ui::CInPutPage> {
    // Delivers the show message for card, which makes it the page's current card; until then the
    // page has no card to store into or send to.
    void Show(int card) { Deliver(kov::ui::WM_INPUT_CARD_SHOW, card); }

    // Returns a copy of the record as the store holds it and dereferences the lookup unchecked, so
    // card must be one the store knows.
    InputCardRecord Record(int card) { return *program.records.InputCopy(card); }

    // Changes the record in the program's store, not through the page's controls; the tests do
    // this before Show so that showing fills the page from the changed record.
    void Edit(int card, const std::function<void(InputCardRecord&)>& change) {
        program.records.EditInput(card, change);
    }

    void SetResolution(int card, int code) {
        // FindResolution is dereferenced unchecked, so code must be a known resolution; the rows
        // below use code 1 for a 1024x768 card and 11 for 1920x1080.
        Edit(card, [code](InputCardRecord& r) { r.inputResolution = *kov::FindResolution(code); });
    }

    // Types text key by key, each key once the previous frame has left the line.
    void Type(QWidget* box, const QString& text) {
        for (const QChar c : text) {
            QTest::keyClick(box, c.toLatin1());
            // Advancing the fake clock by one frame time after each key lets every key's frame
            // leave on its own; without it a later frame would replace the one still waiting, as
            // fastChangesReplaceTheFrameWaitingForTheLine shows.
            program.clock.now += 20ms;
        }
    }

    // Lets one frame time pass so the next change goes out at once instead of replacing a frame
    // that waits for the line.
    void Idle() { program.clock.now += 20ms; }

    // Lets every frame still waiting for the line go out.
    Frames Drain() {
        // Frames held back for the line are pushed out first, because TakeFrames alone returns
        // only what has already been sent.
        kov::FlushLatest(program.link);
        // TakeFrames hands over the frames sent so far; the tests also call it just to discard
        // frames, and later counts rely on none being left behind.
        return program.TakeFrames();
    }
};

}  // namespace

// Every slot builds its own InputPage, so no record, frame, clock or beep count carries over from
// one test to the next.
class InputPageTest : public QObject {
    Q_OBJECT

private slots:
    // A failing lookup prints the id it failed on, and each id must resolve to a control of the
    // stated widget kind, not merely to any widget.
    void namesEveryPageAndControl() {
        InputPage p;
        QCOMPARE(p.page.objectName(), QString("CInPutPage"));
        QVERIFY(p.page.findChild<kov::ui::CIPPageOne*>("CIPPageOne"));
        QVERIFY(p.page.findChild<kov::ui::CIPPageTwo*>("CIPPageTwo"));
        QVERIFY(p.page.findChild<kov::ui::CIPPageThree*>("CIPPageThree"));
        for (int id :
             {page_ids::kCardNumber, page_ids::kHLocation, page_ids::kHWidth, page_ids::kVLocation,
              page_ids::kVHeight, picture_ids::kBrightnessBox, picture_ids::kContrastBox,
              picture_ids::kSaturationBox, picture_ids::kDefinitionBox, word_ids::kRedBox,
              word_ids::kGreenBox, word_ids::kBlueBox, base_map_ids::kHLocation,
              base_map_ids::kVLocation, base_map_ids::kHWidth, base_map_ids::kVHeight}) {
            QVERIFY2(FindControl<QLineEdit>(p.page, id), qPrintable(QString::number(id)));
        }
        for (int id : {page_ids::kSource, page_ids::kResolution, page_ids::kTransparency,
                       picture_ids::kColourTemperature, base_map_ids::kSource})
            QVERIFY2(FindControl<QComboBox>(p.page, id), qPrintable(QString::number(id)));
        for (int id : {picture_ids::kBrightnessSlider, picture_ids::kContrastSlider,
                       picture_ids::kSaturationSlider, picture_ids::kDefinitionSlider,
                       word_ids::kRedSlider, word_ids::kGreenSlider, word_ids::kBlueSlider})
            QVERIFY2(FindControl<QSlider>(p.page, id), qPrintable(QString::number(id)));
        for (int id : {word_ids::kStateOff, word_ids::kStateOn, word_ids::kMode1, word_ids::kMode2,
                       word_ids::kCompareBelow, word_ids::kCompareAbove, word_ids::kConditionAnd,
                       word_ids::kConditionOr})
            QVERIFY2(FindControl<QRadioButton>(p.page, id), qPrintable(QString::number(id)));
        for (int id : {page_ids::kResetCard, page_ids::kAutoAdjust, picture_ids::kPictureReset})
            QVERIFY2(FindControl<QPushButton>(p.page, id), qPrintable(QString::number(id)));
        QVERIFY(FindControl<QTabWidget>(p.page, page_ids::kSubPageTabs));
        // Right after construction, with no card shown, the resolution list is disabled.
        QVERIFY(!p.Control<QComboBox>(page_ids::kResolution)->isEnabled());
    }

    // Edits on all three tabs, a Return in a window box and the reset button are all tried before
    // any card is shown, and none may send a frame or touch card 1's record.
    void withoutACardNothingIsStoredOrSent() {
        InputPage p;
        const InputCardRecord before = p.Record(kCard1);
        p.Control<DigitsBox>(page_ids::kHLocation)->setText("10");
        QTest::keyClick(p.Control<DigitsBox>(page_ids::kHLocation), Qt::Key_Return);
        p.Control<QComboBox>(page_ids::kSource)->setCurrentIndex(3);
        p.Control<DigitsBox>(picture_ids::kBrightnessBox)->setText("70");
        p.Control<QRadioButton>(word_ids::kStateOn)->click();
        p.Control<QComboBox>(base_map_ids::kSource)->setCurrentIndex(3);
        p.Control<QPushButton>(page_ids::kResetCard)->click();
        QVERIFY(p.program.TakeFrames().empty());
        QCOMPARE(p.Record(kCard1), before);
        // The card number box stays empty, since no card was ever shown.
        QVERIFY(p.page.NumberBox()->text().isEmpty());
    }

    void showingACardFillsThePage() {
        InputPage p;
        p.Edit(kCard2, [](InputCardRecord& r) {
            r.inputSrc = 8;
            r.inputtranspy = 2;
            r.inputHLocation = 11;
            r.inputHWidth = 900;
            r.inputFrameLight = 70;
            r.picWordOnoff = 1;
            r.picWordRed = 9;
            r.baseMapinputSrc = 10;
        });
        p.Show(kCard2);
        QCOMPARE(p.page.CurrentCardId(), kCard2);
        // Card 0x82 is shown as input card 2 in the number box.
        QCOMPARE(p.page.NumberBox()->text(), QString("Input card:2"));
        QCOMPARE(p.Control<DigitsBox>(page_ids::kHLocation)->text(), QString("11"));
        QCOMPARE(p.Control<DigitsBox>(page_ids::kHWidth)->text(), QString("900"));
        QCOMPARE(p.Control<QComboBox>(page_ids::kSource)->currentData().toInt(), 8);
        QCOMPARE(p.Control<QComboBox>(page_ids::kTransparency)->currentData().toInt(), 2);
        // The resolution was not edited here, so 11 is what card 2's record holds from the start.
        QCOMPARE(p.Control<QComboBox>(page_ids::kResolution)->currentData().toInt(), 11);
        QCOMPARE(p.Control<DigitsBox>(picture_ids::kBrightnessBox)->text(), QString("70"));
        QVERIFY(p.Control<QRadioButton>(word_ids::kStateOn)->isChecked());
        QCOMPARE(p.Control<DigitsBox>(word_ids::kRedBox)->text(), QString("9"));
        QCOMPARE(p.Control<QComboBox>(base_map_ids::kSource)->currentData().toInt(), 10);
        // Values that differ from those shown before go to the card: brightness, and the
        // picture word (it is on) with its red value.
        const Frames frames = p.Drain();
        // Only two frames are expected because Show sends just the values that differ from those
        // the page showed before; the other edited values produce no frame.
        QCOMPARE(frames.size(), std::size_t(2));
        QCOMPARE(frames[0], PictureFrame(kCard2, 0x00, 70));
        // The word frame carries, in order, on/off, mode, compare, condition, red, green and blue,
        // so the red value 9 sits in the fifth byte after the command.
        QCOMPARE(frames[1], Frame({kCard2, 0x15, 1, 0, 0, 0, 9, 0, 0, 0x55}));
        // A wait of zero succeeds only if the state change was already signalled while the card
        // was shown.
        QVERIFY(p.program.stateChanged.WaitFor(0ms));
    }

    // Each row gives the box to edit, the frame command, the resolution code, the window before,
    // the typed text, the text the box then shows, and the window that is stored and sent.
    void windowBoxesFitTheFrame_data() {
        QTest::addColumn<int>("boxId");
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("code");
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QList<int>>("after");  // h position, v position, width, height
        // Capture window on a 1024x768 card.
        QTest::newRow("position past the edge")
            << page_ids::kHLocation << 0x05 << 1 << QList{0, 0, 1024, 768} << "2000"
            << "0" << QList{0, 0, 1024, 768};
        // A typed width of 10 is raised to 64, the smallest width the page accepts.
        QTest::newRow("width below minimum")
            << page_ids::kHWidth << 0x05 << 1 << QList{0, 0, 1024, 768} << "10"
            << "64" << QList{0, 0, 64, 768};
        // A typed height of 10 is raised to 48, the smallest height the page accepts.
        QTest::newRow("height below minimum")
            << page_ids::kVHeight << 0x05 << 1 << QList{0, 0, 1024, 768} << "10"
            << "48" << QList{0, 0, 1024, 48};
        // The minimum width wins over the frame: h stays 1000 and the width becomes 64, so the
        // window ends at 1064, past the 1024 edge.
        QTest::newRow("minimum reaches past the frame")
            << page_ids::kHWidth << 0x05 << 1 << QList{1000, 0, 24, 768} << "10"
            << "64" << QList{1000, 0, 64, 768};
        // An empty height box counts as below the minimum and becomes 48.
        QTest::newRow("emptied height")
            << page_ids::kVHeight << 0x05 << 1 << QList{0, 0, 1024, 768} << ""
            << "48" << QList{0, 0, 1024, 48};
        // A position is clamped to the frame size less the window size: 300 + 600 passes 768, so v
        // becomes 768 - 600 = 168.
        QTest::newRow("vertical position fits")
            << page_ids::kVLocation << 0x05 << 1 << QList{0, 0, 1024, 600} << "300"
            << "168" << QList{0, 168, 1024, 600};
        // With a window wider than the frame, 1024 - 1064 is negative, so any typed position ends
        // at 0.
        QTest::newRow("wider window starts at 0")
            << page_ids::kHLocation << 0x05 << 1 << QList{1000, 0, 1064, 768} << "5"
            << "0" << QList{0, 0, 1064, 768};
        // Base map window on a 1920x1080 card.
        QTest::newRow("base map position")
            << base_map_ids::kHLocation << 0x04 << 11 << QList{0, 0, 1920, 1080} << "100"
            << "0" << QList{0, 0, 1920, 1080};
        // The base map window uses the same 48 minimum height on a 1920x1080 card.
        QTest::newRow("base map height")
            << base_map_ids::kVHeight << 0x04 << 11 << QList{0, 0, 1920, 1080} << "20"
            << "48" << QList{0, 0, 1920, 48};
    }

    void windowBoxesFitTheFrame() {
        QFETCH(int, boxId);
        QFETCH(int, command);
        QFETCH(int, code);
        QFETCH(QList<int>, before);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QList<int>, after);
        InputPage p;
        p.SetResolution(kCard1, code);
        p.Edit(kCard1, [&](InputCardRecord& r) {
            // These references pick the capture group or the base map group of the record by the
            // row's command, so one row table covers both windows.
            auto& h = command == 0x05 ? r.inputHLocation : r.baseMapHLocation;
            auto& v = command == 0x05 ? r.inputVLocation : r.baseMapVLocation;
            auto& w = command == 0x05 ? r.inputHWidth : r.baseMapHWidth;
            auto& hh = command == 0x05 ? r.inputVHeight : r.baseMapVHeight;
            h = before[0], v = before[1], w = before[2], hh = before[3];
        });
        p.Show(kCard1);
        // Frames sent while showing the card are dropped so that only the edit's frame is counted.
        p.program.TakeFrames();
        auto* box = p.Control<DigitsBox>(boxId);
        box->setText(typed);
        // Return applies the box; setText alone only changes the text.
        QTest::keyClick(box, Qt::Key_Return);
        // The box shows the corrected value, not the text that was typed.
        QCOMPARE(box->text(), shown);
        const Frames frames = p.program.TakeFrames();
        QCOMPARE(frames.size(), std::size_t(1));
        // The frame carries all four window values, not only the one edited.
        QCOMPARE(frames[0], WindowFrame(kCard1, command, after[0], after[1], after[2], after[3]));
        const InputCardRecord r = p.Record(kCard1);
        const QList<int> stored =
            command == 0x05
                ? QList{r.inputHLocation, r.inputVLocation, r.inputHWidth, r.inputVHeight}
                : QList{r.baseMapHLocation, r.baseMapVLocation, r.baseMapHWidth, r.baseMapVHeight};
        // The store keeps exactly the corrected window that was sent.
        QCOMPARE(stored, after);
    }

    void aWindowBoxAppliesWhenItLosesTheFocus() {
        InputPage p;
        p.page.show();
        // The page must be shown and exposed before it can give or take keyboard focus.
        QVERIFY(QTest::qWaitForWindowExposed(&p.page));
        p.Show(kCard1);
        p.program.TakeFrames();
        auto* box = p.Control<DigitsBox>(page_ids::kHLocation);
        box->setFocus();
        // Focus moves asynchronously, so the test waits for it before typing.
        QVERIFY(QTest::qWaitFor([box] { return box->hasFocus(); }));
        box->selectAll();
        QTest::keyClicks(box, "100");              // typed, so the loss of the focus applies it
        QTest::keyClick(&p.page, Qt::Key_Escape);  // swallowed: the page stays
        QVERIFY(p.page.isVisible());
        // A click on the page's background takes the focus and so applies the box.
        QTest::mouseClick(&p.page, Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(QTest::qWaitFor([box] { return !box->hasFocus(); }));
        QCOMPARE(p.Record(kCard1).inputHLocation, 0);  // 100 + 1920 is past 1920
        // Losing the focus applies the box once, with one frame.
        QCOMPARE(p.program.TakeFrames().size(), std::size_t(1));
    }

    void valueBoxesTakeDigitsAndClampWithABeep() {
        InputPage p;
        p.Show(kCard1);
        auto* box = p.Control<DigitsBox>(picture_ids::kBrightnessBox);
        // Clearing the box itself sends a zero, so the clock is advanced and that frame discarded
        // before typing.
        box->clear();
        p.Idle();
        p.program.TakeFrames();
        // '-' and 'x' are rejected with a beep each; '1' and '5' send 1 and then 15; '0' makes
        // 150, which is clamped to 100 with a third beep.
        p.Type(box, "-x150");
        QCOMPARE(box->text(), QString("100"));
        QCOMPARE(p.program.dialogs.beeps, 3);  // '-', 'x' and the 150
        // The slider follows the clamped box value.
        QCOMPARE(p.Control<QSlider>(picture_ids::kBrightnessSlider)->value(), 100);
        const Frames expected = {PictureFrame(kCard1, 0, 1), PictureFrame(kCard1, 0, 15),
                                 PictureFrame(kCard1, 0, 100)};
        QCOMPARE(p.program.TakeFrames(), expected);
        QCOMPARE(p.Record(kCard1).inputFrameLight, 100);
    }

    // Clearing the definition box counts as zero: it sends 0 with item 0x03 and stores 0.
    void anEmptiedDefinitionBoxSendsZero() {
        InputPage p;
        p.Show(kCard1);
        p.Control<DigitsBox>(picture_ids::kDefinitionBox)->clear();
        QCOMPARE(p.program.TakeFrames(), Frames{PictureFrame(kCard1, 0x03, 0)});
        QCOMPARE(p.Record(kCard1).inputFrameDefinition, 0);
    }

    // Moving the contrast slider writes its value into the box and sends item 0x01.
    void theSliderWritesTheBox() {
        InputPage p;
        p.Show(kCard1);
        p.Control<QSlider>(picture_ids::kContrastSlider)->setValue(80);
        QCOMPARE(p.Control<DigitsBox>(picture_ids::kContrastBox)->text(), QString("80"));
        QCOMPARE(p.program.TakeFrames(), Frames{PictureFrame(kCard1, 0x01, 80)});
    }

    // The page remembers the values it showed last and sends only those that differ on the next
    // Show.
    void showingAnEqualValueSendsNothing() {
        InputPage p;
        p.Edit(kCard2, [](InputCardRecord& r) { r.inputFrameSaturation = 30; });
        p.Show(kCard1);  // all values as last shown
        QVERIFY(p.program.TakeFrames().empty());
        p.Show(kCard2);
        // Card 2's saturation 30 differs from the 50 shown for card 1, so exactly that one frame
        // goes out.
        QCOMPARE(p.program.TakeFrames(), Frames{PictureFrame(kCard2, 0x02, 30)});
        p.Idle();
        p.Show(kCard1);
        // Going back to card 1 sends its 50, because the page last showed card 2's 30.
        QCOMPARE(p.program.TakeFrames(), Frames{PictureFrame(kCard1, 0x02, 50)});
    }

    void fastChangesReplaceTheFrameWaitingForTheLine() {
        InputPage p;
        p.Show(kCard1);
        auto* slider = p.Control<QSlider>(picture_ids::kBrightnessSlider);
        // The first value, 60, goes out at once; 70 and 80 are each replaced while they wait, and
        // only 90 is left waiting.
        for (int v = 60; v <= 90; v += 10)
            slider->setValue(v);  // all within one frame time
        QCOMPARE(p.program.TakeFrames(), Frames{PictureFrame(kCard1, 0, 60)});
        p.Idle();
        // The next command goes out behind the newest waiting value, never before it.
        p.Control<QComboBox>(page_ids::kSource)->setCurrentIndex(1);
        // The waiting 90 leaves before the source command, and the item at index 1 of the source
        // list carries code 8.
        const Frames expected = {
            PictureFrame(kCard1, 0, 90),
            Frame({kCard1, 0x11, 0x01, 8, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55})};
        QCOMPARE(p.program.TakeFrames(), expected);
    }

    void colourTemperatureAndResetOfThePicture() {
        InputPage p;
        p.Show(kCard1);
        // Colour temperature goes out as item 0x08 with the list index as value and zeros where
        // picture frames carry 0x55.
        p.Control<QComboBox>(picture_ids::kColourTemperature)->setCurrentIndex(2);
        QCOMPARE(p.program.TakeFrames(),
                 Frames{Frame({kCard1, 0x03, 0x08, 0x01, 2, 0, 0, 0, 0x55, 0x55})});
        QCOMPARE(p.Record(kCard1).inputFrameColorTemperation, std::uint8_t(2));
        p.Control<DigitsBox>(picture_ids::kBrightnessBox)->setText("80");
        p.Idle();
        p.program.TakeFrames();
        p.Control<QPushButton>(picture_ids::kPictureReset)->click();
        // Reset sends brightness back to 50 and colour temperature back to 0; only these two
        // frames are expected here.
        const Frames expected = {PictureFrame(kCard1, 0, 50),
                                 Frame({kCard1, 0x03, 0x08, 0x01, 0, 0, 0, 0, 0x55, 0x55})};
        QCOMPARE(p.program.TakeFrames(), expected);
        // Reset also puts the controls and the record back to the initial values.
        QCOMPARE(p.Control<QComboBox>(picture_ids::kColourTemperature)->currentIndex(), 0);
        const InputCardRecord r = p.Record(kCard1);
        QCOMPARE(r.inputFrameLight, 50);
        QCOMPARE(r.inputFrameColorTemperation, std::uint8_t(0));
    }

    void sourceAndBaseMapSource_data() {
        QTest::addColumn<int>("listId");
        QTest::addColumn<int>("card");
        QTest::addColumn<int>("layer");
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("code");
        // The input source is sent with layer byte 0x01 and the base map source with layer 0x00,
        // both with command 0x11.
        QTest::newRow("input source VGA") << page_ids::kSource << kCard1 << 0x01 << "VGA" << 8;
        QTest::newRow("base map DVI on card 0x82")
            << base_map_ids::kSource << kCard2 << 0x00 << "DVI" << 10;
    }

    void sourceAndBaseMapSource() {
        QFETCH(int, listId);
        QFETCH(int, card);
        QFETCH(int, layer);
        QFETCH(QString, source);
        QFETCH(int, code);
        InputPage p;
        p.Show(card);
        p.program.TakeFrames();
        auto* list = p.Control<QComboBox>(listId);
        // The item is picked by its visible text, and its item data is the code that must be sent
        // and stored.
        list->setCurrentIndex(list->findText(source));
        QCOMPARE(p.program.TakeFrames(),
                 Frames{Frame({card, 0x11, layer, code, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55})});
        const InputCardRecord r = p.Record(card);
        // Which record field is checked depends on which list was changed.
        QCOMPARE(listId == page_ids::kSource ? r.inputSrc : r.baseMapinputSrc, code);
    }

    // A schedule or a remote client edits through the same editor: the page showing that
    // card shows the change once the window's thread runs, and another card's page stays.
    void anEditFromElsewhereShowsOnThePageOfThatCard() {
        InputPage p;
        p.Show(kCard1);
        auto* source = p.Control<QComboBox>(page_ids::kSource);
        const int before = source->currentData().toInt();
        // Picks an item other than the current one: index 2, or index 3 when 2 is already current.
        const int other = source->itemData(source->currentIndex() == 2 ? 3 : 2).toInt();
        // An edit of card 2 while card 1 is shown must leave card 1's page as it was, even after
        // the posted events run.
        QVERIFY(p.program.Context().editor.SetSource(kCard2, kov::SourceLayer::kInputPicture, other,
                                                     kov::EditOrigin::kRemote));
        // The page's update is a posted event, so it runs only when posted events are sent.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(source->currentData().toInt(), before);
        QVERIFY(p.program.Context().editor.SetSource(kCard1, kov::SourceLayer::kInputPicture, other,
                                                     kov::EditOrigin::kRemote));
        QCOMPARE(source->currentData().toInt(), before);  // not before the thread runs
        // Frames sent by the editor itself are dropped, so that the final Drain checks only what
        // the page sends.
        p.program.TakeFrames();
        QCoreApplication::sendPostedEvents();
        // After the posted event runs, the page shows the value from the remote edit, and the
        // record holds it too.
        QCOMPARE(source->currentData().toInt(), other);
        QCOMPARE(p.Record(kCard1).inputSrc, other);
        // Showing the change sends nothing of its own.
        QVERIFY(p.Drain().empty());
    }

    void pictureWord() {
        InputPage p;
        p.Show(kCard1);
        p.program.TakeFrames();
        // While the word is off, settings are stored and nothing is sent.
        p.Control<QRadioButton>(word_ids::kMode2)->click();
        p.Control<QRadioButton>(word_ids::kCompareAbove)->click();
        p.Control<QRadioButton>(word_ids::kConditionOr)->click();
        p.Control<DigitsBox>(word_ids::kRedBox)->setText("255");
        p.Control<DigitsBox>(word_ids::kGreenBox)->setText("128");
        QVERIFY(p.program.TakeFrames().empty());
        InputCardRecord r = p.Record(kCard1);
        // The Mode 2, Above and Or buttons each store 1, red and green keep the typed values, and
        // on/off stays 0.
        QCOMPARE((QList<int>{r.picWordOnoff, r.picWordMode, r.picWordAboveOn, r.picWordAndOr,
                             r.picWordRed, r.picWordGreen, r.picWordBlue}),
                 (QList<int>{0, 1, 1, 1, 255, 128, 0}));
        p.Control<QRadioButton>(word_ids::kStateOn)->click();
        // Turning the word on sends every stored setting at once: 255 as 0xFF and 128 as 0x80.
        QCOMPARE(p.program.TakeFrames(),
                 Frames{Frame({0x81, 0x15, 0x01, 0x01, 0x01, 0x01, 0xFF, 0x80, 0x00, 0x55})});
        // Once on, every change sends the whole set.
        p.Idle();
        // Choosing And clears only the condition byte, yet the whole set is sent again.
        p.Control<QRadioButton>(word_ids::kConditionAnd)->click();
        QCOMPARE(p.program.TakeFrames(),
                 Frames{Frame({0x81, 0x15, 0x01, 0x01, 0x01, 0x00, 0xFF, 0x80, 0x00, 0x55})});
        p.Idle();
        // Turning the word off still sends one frame, with the state byte 0.
        p.Control<QRadioButton>(word_ids::kStateOff)->click();
        QCOMPARE(p.program.TakeFrames(),
                 Frames{Frame({0x81, 0x15, 0x00, 0x01, 0x01, 0x00, 0xFF, 0x80, 0x00, 0x55})});
        // The colour boxes accept at most 255, so 300 is clamped with a beep; setting 255 earlier
        // gave none, hence a count of 1.
        p.Control<DigitsBox>(word_ids::kBlueBox)->setText("300");
        QCOMPARE(p.Control<DigitsBox>(word_ids::kBlueBox)->text(), QString("255"));
        QCOMPARE(p.program.dialogs.beeps, 1);
    }

    // Showing another card must not carry the first card's picture word into the second card's
    // record; both records keep their own values.
    void showingACardKeepsItsOwnPictureWord() {
        InputPage p;
        p.Edit(kCard1, [](InputCardRecord& r) {
            r.picWordOnoff = 1;
            r.picWordRed = 200;
        });
        p.Show(kCard1);
        p.Show(kCard2);
        const InputCardRecord second = p.Record(kCard2);
        QCOMPARE(second.picWordOnoff, std::uint8_t(0));
        QCOMPARE(second.picWordRed, 0);
        QVERIFY(p.Control<QRadioButton>(word_ids::kStateOff)->isChecked());
        QCOMPARE(p.Record(kCard1).picWordRed, 200);
    }

    // Rows vary whether a card is shown, how the confirmation dialog is answered, and whether a
    // resolution is selected on the page.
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
        InputPage p;
        // Code 1 is stored, so selecting code 11 later is a real change that can be checked.
        p.SetResolution(kCard1, 1);
        p.Edit(kCard1, [](InputCardRecord& r) {
            r.inputSrc = 8;
            r.inputHLocation = 5;
            r.inputHWidth = 700;
            r.picWordOnoff = 1;
            r.picWordRed = 7;
        });
        // In the no-card row the page never gets a card, so reset has nothing to act on.
        if (withCard)
            p.Show(kCard1);
        // brightness 80 on the page
        p.Control<DigitsBox>(picture_ids::kBrightnessBox)->setText("80");
        // The clock passes one frame time so the brightness frame is out before the reset.
        p.Idle();
        // Selecting 0 stands for no resolution chosen, as the row name says.
        p.page.SelectResolution(withResolution ? 11 : 0);
        const InputCardRecord before = p.Record(kCard1);
        p.program.TakeFrames();
        // The fake dialog returns this answer to the next modal dialog.
        p.program.dialogs.dialogAnswers = {answer};
        p.Control<QPushButton>(page_ids::kResetCard)->click();
        // The confirmation dialog is opened in every row, the no-card row included.
        QCOMPARE(p.program.dialogs.modalDialogs, QStringList{"kov::ui::CCardDefaultDlg"});
        const Frames frames = p.program.TakeFrames();
        const InputCardRecord after = p.Record(kCard1);
        // Cancelling, or having no card, leaves both the line and the record untouched.
        if (!withCard || answer != QDialog::Accepted) {
            QVERIFY(frames.empty());
            QCOMPARE(after, before);
            return;
        }
        // The picture value back to its initial value, then reset, then the resolution.
        Frames expected = {PictureFrame(kCard1, 0, 50),
                           Frame({kCard1, 0x13, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55})};
        // The resolution frame is added only when a resolution was selected.
        if (withResolution)
            expected.push_back(Frame({kCard1, 0x02, 11, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}));
        QCOMPARE(frames, expected);
        // After reset the record holds these values: source 10, brightness 50, the word off with
        // red 0, and base map source 13.
        QCOMPARE(after.inputSrc, 10);
        QCOMPARE(after.inputFrameLight, 50);
        QCOMPARE(after.picWordOnoff, std::uint8_t(0));
        QCOMPARE(after.picWordRed, 0);
        QCOMPARE(after.baseMapinputSrc, 13);
        if (withResolution) {
            QCOMPARE(after.inputResolution.code, std::uint8_t(11));
            // With resolution 11 selected, the capture window becomes the whole 1920x1080 frame
            // starting at 0.
            QCOMPARE((QList<int>{after.inputHLocation, after.inputHWidth, after.inputVHeight}),
                     (QList<int>{0, 1920, 1080}));
        } else {
            // Without a selection the stored resolution stays at code 1 and the width keeps the
            // 700 set above.
            QCOMPARE(after.inputResolution.code, std::uint8_t(1));
            QCOMPARE(after.inputHWidth, 700);
        }
        // The page shows the reset values as well, not only the record.
        QCOMPARE(p.Control<DigitsBox>(picture_ids::kBrightnessBox)->text(), QString("50"));
        QVERIFY(p.Control<QRadioButton>(word_ids::kStateOff)->isChecked());
        QCOMPARE(p.Control<QComboBox>(page_ids::kSource)->currentData().toInt(), 10);
    }

    void autoAdjustAsksFirst() {
        InputPage p;
        p.Show(kCard2);
        p.program.TakeFrames();
        // Two answers are queued: the first click is rejected and the second accepted.
        p.program.dialogs.dialogAnswers = {QDialog::Rejected, QDialog::Accepted};
        p.Control<QPushButton>(page_ids::kAutoAdjust)->click();
        // A rejected confirmation sends nothing.
        QVERIFY(p.program.TakeFrames().empty());
        p.Control<QPushButton>(page_ids::kAutoAdjust)->click();
        // After confirmation the auto adjust frame, command 0x12, goes out once.
        QCOMPARE(p.program.TakeFrames(),
                 Frames{Frame({kCard2, 0x12, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55})});
    }

    // RefreshAll(0) with no card shown fills the page from card 0x81's record, so its resolution 6
    // replaces the selected 1, and nothing is sent.
    void refreshAllWithoutACardShowsTheFirstRecord() {
        InputPage p;
        p.SetResolution(0x81, 6);
        p.page.SelectResolution(1);
        p.page.RefreshAll(0);
        QCOMPARE(p.Control<QComboBox>(page_ids::kResolution)->currentData().toInt(), 6);
        QVERIFY(p.program.TakeFrames().empty());
    }

    void aLanguageSwitchRelabelsEveryPage() {
        InputPage p;
        p.Show(kCard1);
        // Texts are loaded first, then named texts, then the page is relabelled and ApplyTexts
        // rebuilds the page's own composed texts, like the card number.
        p.program.language->Load("chinese");
        p.program.language->LoadNamedTexts();
        // The page is relabelled with 102 and the loaded language, which sets the texts compared
        // below.
        kov::ui::RelabelDialog(&p.page, 102, *p.program.language);
        p.page.ApplyTexts();
        // The card number text is rebuilt in the new language and still names card 1.
        QCOMPARE(p.page.NumberBox()->text(), QString::fromUtf8("输入卡:1"));
        QCOMPARE(p.Control<QPushButton>(page_ids::kResetCard)->text(),
                 QString::fromUtf8("复位板卡"));
        QCOMPARE(p.Control<QRadioButton>(word_ids::kStateOn)->text(), QString::fromUtf8("开启"));
        QCOMPARE(p.Control<QComboBox>(picture_ids::kColourTemperature)->itemText(1),
                 QString::fromUtf8("暖色"));
        // Tab titles change with the language too; index 2 is the base map tab.
        QCOMPARE(p.page.SubPages()->tabText(2), QString::fromUtf8("底图"));
        QStringList captions;
        for (QLabel* label : p.page.findChildren<QLabel*>())
            captions << label->text();
        QVERIFY(captions.contains(QString::fromUtf8("亮度")));
        // No label may be left without text after relabelling.
        QVERIFY(!captions.contains(QString()));
        auto* frame = p.page.BaseMapPage()->findChild<QGroupBox*>();
        // The group box found on the base map page gets its title from the language as well.
        QCOMPARE(frame->title(), QString::fromUtf8("图片参数设置"));
    }
};

// QTEST_MAIN creates the application object that the widgets need and runs each private slot in
// turn, data slots before their tests.
QTEST_MAIN(InputPageTest)
#include "input_page_test.moc"
