// The input and output diagram controls in their hosts: what a press and a drag post, write
// and send; overlapping, hidden and picture-in-picture cells; painting with the shipped,
// a missing or a broken background picture; the hosts' layout; a whole screen of size 0.

#include <QColor>
#include <QFontMetrics>
#include <QImage>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/diagram/cell_binding.h"
#include "core/store/names.h"
#include "fixtures/test_program.h"
#include "ui/diagram/diagram_ctrl.h"
#include "ui/input/input_field_host.h"
#include "ui/kit/window_messages.h"
#include "ui/output/output_field_host.h"

using kov::diagram::DeviceRect;
using kov::test::TestProgram;
using kov::ui::CInPutFieldDlg;
using kov::ui::COutPutFieldDLg;
using kov::ui::DiagramCtrl;

namespace {

enum class Side { kInput, kOutput };

// Host sizes at which the diagrams have whole-number scales: the input frame of resolution
// code 1 (1024 x 768) at one unit per pixel, the shipped 3840 x 2160 whole screen at four.
const QSize kInputHostSize(1024, 818);
// The output diagram comes out at 960 x 540 (see wholeScreenZeroShowsAnEmptyBlackArea), and 3840 /
// 960 = 2160 / 540 = 4. Both hosts keep 50 rows below the diagram, and
// pressBesideTheDiagramUnselects clicks there at y = 560.
const QSize kOutputHostSize(960, 590);

// Where the cards' rectangles are before the test.
enum class Arrangement {
    // Shipped output cells at four units per pixel each cover 480 x 270 pixels from the top-left
    // corner (kOutputCell1), so a press anywhere in that area hits all four.
    kShipped,  // the defaults file: every card at (0, 0, 1920, 1080), so all cells overlap
    kSpread,   // the cards apart (cells listed beside each table)
};

// Input cells at one unit per pixel: 129 (100, 100, 300, 250), 130 (500, 300, 700, 450),
// 131 (100, 500, 300, 650), 132 (600, 50, 900, 250).
const std::vector<std::pair<int, DeviceRect>> kSpreadInputs = {
    {129, {100, 100, 200, 150}},
    {130, {500, 300, 200, 150}},
    {131, {100, 500, 200, 150}},
    {132, {600, 50, 300, 200}},
};
// Output cells at four units per pixel, the whole screen in quarters: 1 (0, 0, 480, 270),
// 2 (480, 0, 960, 270), 3 (0, 270, 480, 540), 4 (480, 270, 960, 540).
const std::vector<std::pair<int, DeviceRect>> kSpreadOutputs = {
    {1, {0, 0, 1920, 1080}},
    {2, {1920, 0, 1920, 1080}},
    {3, {0, 1080, 1920, 1080}},
    {4, {1920, 1080, 1920, 1080}},
};

// This order is the one ListIndex assumes for the record tables. Where cells overlap, the drag
// cases expect the last listed cell to win.
const std::vector<int> kAllInputs = {129, 130, 131, 132};
const std::vector<int> kAllOutputs = {1, 2, 3, 4};

// The main window as far as the diagrams are concerned: it records the card-selected
// messages it receives.
class SelectionRecorder final : public QObject {
public:
    // Card IDs from each WM_CARD_SELECTED message, in arrival order. They arrive only once posted
    // events are dispatched, so the tests call QCoreApplication::sendPostedEvents before reading
    // this.
    std::vector<int> selected;

protected:
    bool event(QEvent* event) override {
        if (event->type() == kov::ui::WM_CARD_SELECTED) {
            // The card ID travels in wParam. Returning true marks the message as handled, so
            // QObject::event never sees it.
            selected.push_back(static_cast<int>(static_cast<kov::ui::KovMessage*>(event)->wParam));
            return true;
        }
        return QObject::event(event);
    }
};

// One host with its control, sized so that the scales are whole numbers.
class Field {
public:
    // Exactly one of input_ and output_ is set for the Field's lifetime, and every accessor
    // chooses by testing input_. Tests pass null for notify when they record no messages. The host
    // is resized before Build so the layout starts at a whole-number scale.
    Field(TestProgram& program, Side side, QObject* notify) {
        if (side == Side::kInput) {
            input_ = std::make_unique<CInPutFieldDlg>(program.Context(), notify);
            input_->resize(kInputHostSize);
        } else {
            output_ = std::make_unique<COutPutFieldDLg>(program.Context(), notify);
            output_->resize(kOutputHostSize);
        }
    }

    QWidget& Host() { return input_ ? static_cast<QWidget&>(*input_) : *output_; }
    // Picture() of either host yields a DiagramCtrl; the cast gives the conditional one common
    // type.
    DiagramCtrl& Control() {
        return input_ ? static_cast<DiagramCtrl&>(input_->Picture()) : output_->Picture();
    }
    // Build for the input host, Initialise for the output host.
    void Build() {
        if (input_)
            input_->Build();
        else
            output_->Initialise();
    }
    void Refresh() {
        if (input_)
            input_->Refresh();
        else
            output_->Refresh();
    }
    // Build leaves every card hidden (hiddenFlagsAndSelection checks this), so after Show only the
    // listed cards and picture-in-picture cells are visible.
    void Show(const std::vector<int>& cards, const std::vector<int>& pictureInPicture) {
        for (const int id : cards)
            Control().SetCardHidden(id, false);
        for (const int id : pictureInPicture)
            Control().Model().SetPictureInPictureHidden(id, false);
    }

private:
    std::unique_ptr<CInPutFieldDlg> input_;
    std::unique_ptr<COutPutFieldDLg> output_;
};

// kShipped leaves the default records untouched. kSpread writes the spread rectangles into the
// record tables before any host exists. Each listed ID must exist in its table, because Find's
// result is dereferenced unchecked.
void Arrange(TestProgram& program, Side side, Arrangement arrangement) {
    if (arrangement == Arrangement::kShipped)
        return;
    // The callback receives the input and output tables plus a third table this helper never
    // touches.
    program.records.WithTables([side](auto& inputs, auto& outputs, auto&) {
        if (side == Side::kInput) {
            for (const auto& [id, rect] : kSpreadInputs)
                kov::diagram::StoreInputCaptureWindow(*inputs.Find(id), rect);
        } else {
            for (const auto& [id, rect] : kSpreadOutputs)
                kov::diagram::StoreOutputSplice(*outputs.Find(id), rect);
        }
    });
}

// The position of a card in its list.
qsizetype ListIndex(Side side, int cardId) {
    // An ID missing from the list yields the list's size, one past the end. The drag cases only
    // pass listed IDs.
    const std::vector<int>& ids = side == Side::kInput ? kAllInputs : kAllOutputs;
    return std::find(ids.begin(), ids.end(), cardId) - ids.begin();
}

QString RectText(int cardId, const DeviceRect& r) {
    // For example, card 129 at (150, 125, 200, 150) gives "129:(150,125,200,150)". Comparing whole
    // texts makes a failing QCOMPARE print every rectangle.
    return QStringLiteral("%1:(%2,%3,%4,%5)").arg(cardId).arg(r.x).arg(r.y).arg(r.w).arg(r.h);
}

// Every card's record rectangle, in list order, as text for comparison.
QStringList RecordRects(TestProgram& program, Side side) {
    QStringList rects;
    // The snapshot must list cards in the same order as kAllInputs or kAllOutputs, or ListIndex
    // would address the wrong entry.
    const kov::RecordsSnapshot records = program.records.Snapshot();
    if (side == Side::kInput) {
        for (const auto& r : records.inputs)
            rects << RectText(r.cardId, kov::diagram::InputCaptureWindow(r));
    } else {
        for (const auto& r : records.outputs)
            rects << RectText(r.cardId, kov::diagram::OutputSplice(r));
    }
    return rects;
}

using Frame = std::vector<std::uint8_t>;

// A command frame: header, card ID, command, 16-bit values high byte first, 0x55 for every
// byte left, checksum.
Frame MakeFrame(int cardId, int command, std::initializer_list<int> words) {
    // Card ID and command are each cut to their low eight bits.
    Frame frame{0xED, 0xCB, static_cast<std::uint8_t>(cardId), static_cast<std::uint8_t>(command)};
    for (const int word : words) {
        // High byte first, so 3840 becomes 0x0F then 0x00.
        frame.push_back(static_cast<std::uint8_t>(word >> 8));
        frame.push_back(static_cast<std::uint8_t>(word & 0xFF));
    }
    // Four words fill the frame to exactly 12 bytes with no 0x55 padding. Splice's three words
    // leave two bytes of 0x55.
    while (frame.size() < 12)
        frame.push_back(0x55);
    int sum = 0;
    // The checksum skips the two header bytes and adds bytes 2 to 11. For MakeFrame(1, 0x0C,
    // {3840, 480, 1920}) those bytes are 1, 12, 15, 0, 1, 224, 7, 128, 85, 85, which sum to 558.
    // Then 558 % 256 = 46 is appended as the 13th byte.
    for (std::size_t i = 2; i < 12; ++i)
        sum += frame[i];
    frame.push_back(static_cast<std::uint8_t>(sum % 256));
    return frame;
}

Frame CaptureWindow(int cardId, const DeviceRect& r) {
    return MakeFrame(cardId, 0x05, {r.x, r.y, r.w, r.h});
}

// Set horizontal splice then Set vertical splice of an output card in the shipped
// 3840 x 2160 whole screen.
std::vector<Frame> Splice(int cardId, const DeviceRect& r) {
    // For Splice(1, {200, 100, 1920, 1080}) the first frame carries 3840, 200, 1920 and the second
    // 2160, 100, 1080.
    return {MakeFrame(cardId, 0x0C, {3840, r.x, r.w}), MakeFrame(cardId, 0x0D, {2160, r.y, r.h})};
}

// Each frame becomes space-separated hex pairs, so a mismatching QCOMPARE shows readable bytes.
QStringList Hex(const std::vector<Frame>& frames) {
    QStringList text;
    for (const Frame& frame : frames)
        text << QByteArray(reinterpret_cast<const char*>(frame.data()),
                           static_cast<qsizetype>(frame.size()))
                    .toHex(' ');
    return text;
}

// ---------------------------------------------------------------------------------------
// Pressing and dragging

struct DragCase {
    const char* name;
    Side side;
    Arrangement arrangement;
    // Cards left out stay hidden. In "a hidden cell cannot be dragged", card 1 is left out, so a
    // press inside its quarter selects nothing.
    std::vector<int> shown;
    std::vector<int> pictureInPictureShown;
    // When true, the whole screen is set to 0 x 0 before the host is built.
    bool wholeScreenZero;
    // Press at the first point, move through the ones between, release at the last.
    std::vector<QPoint> path;
    // A drag posts its card twice. drag checks that only the first has arrived after the press.
    std::vector<int> posted;  // card-selected messages, in order
    int changedCard;          // 0: no record changes
    // "output move" presses at (100, 50) and releases at (150, 75): 50 x 25 pixels, which at four
    // units per pixel lands cell 1 at (200, 100). "input move" shifts 129 by the same 50 x 25 at
    // one unit per pixel, from (100, 100) to (150, 125). In the bottom-right resize the size
    // follows the release point: 500 x 4 = 2000 and 300 x 4 = 1200.
    DeviceRect changedTo;
    // Compared byte for byte and in order; empty means the gesture may send nothing.
    std::vector<Frame> frames;
};

// clang-format off
const DragCase kDragCases[] = {
    {"input press without movement only selects", Side::kInput, Arrangement::kSpread,
     kAllInputs, {}, false, {{150, 150}, {150, 150}},
     {129}, 0, {}, {}},
    {"output press without movement only selects", Side::kOutput, Arrangement::kSpread,
     kAllOutputs, {}, false, {{700, 100}, {700, 100}},
     {2}, 0, {}, {}},
    {"input move", Side::kInput, Arrangement::kSpread,
     kAllInputs, {}, false, {{200, 175}, {230, 190}, {250, 200}},
     {129, 129}, 129, {150, 125, 200, 150}, {CaptureWindow(129, {150, 125, 200, 150})}},
    {"output move", Side::kOutput, Arrangement::kSpread,
     kAllOutputs, {}, false, {{100, 50}, {120, 60}, {150, 75}},
     {1, 1}, 1, {200, 100, 1920, 1080}, Splice(1, {200, 100, 1920, 1080})},
    {"output resize at the bottom-right corner", Side::kOutput, Arrangement::kSpread,
     kAllOutputs, {}, false, {{478, 268}, {490, 280}, {500, 300}},
     {1, 1}, 1, {0, 0, 2000, 1200}, Splice(1, {0, 0, 2000, 1200})},
    {"release away from the last move still lands there", Side::kOutput, Arrangement::kSpread,
     kAllOutputs, {}, false, {{100, 50}, {150, 75}},
     {1, 1}, 1, {200, 100, 1920, 1080}, Splice(1, {200, 100, 1920, 1080})},
    {"overlapping output cells: the last in the list is dragged", Side::kOutput,
     Arrangement::kShipped, kAllOutputs, {}, false, {{100, 50}, {150, 75}},
     {4, 4}, 4, {200, 100, 1920, 1080}, Splice(4, {200, 100, 1920, 1080})},
    {"overlapping input cells: the last in the list is pressed", Side::kInput,
     Arrangement::kShipped, kAllInputs, {}, false, {{500, 400}, {500, 400}},
     {132}, 0, {}, {}},
    {"a hidden cell on top lets the one below be dragged", Side::kOutput,
     Arrangement::kShipped, {1, 2, 3}, {}, false, {{100, 50}, {150, 75}},
     {3, 3}, 3, {200, 100, 1920, 1080}, Splice(3, {200, 100, 1920, 1080})},
    {"a hidden cell cannot be dragged", Side::kOutput, Arrangement::kSpread,
     {2, 3, 4}, {}, false, {{100, 50}, {150, 75}},
     {}, 0, {}, {}},
    {"a press outside every cell selects nothing", Side::kOutput, Arrangement::kSpread,
     {1}, {}, false, {{700, 400}, {720, 420}},
     {}, 0, {}, {}},
    {"a picture-in-picture drag writes and sends nothing", Side::kInput, Arrangement::kSpread,
     {}, {129}, false, {{1021, 300}, {950, 300}, {900, 300}},
     {0}, 0, {}, {}},
    {"whole screen 0: nothing to press or drag", Side::kOutput, Arrangement::kSpread,
     kAllOutputs, {}, true, {{100, 50}, {150, 75}},
     {}, 0, {}, {}},
};
// clang-format on

// ---------------------------------------------------------------------------------------
// Painting

enum class PictureFile { kShipped, kMissing, kBroken };

// Each case checks a single cell; the rest of the diagram below and to the right of it must stay
// black.
struct PaintCase {
    const char* name;
    Side side;
    Arrangement arrangement;
    PictureFile file;
    std::vector<int> shown;
    std::vector<int> pictureInPictureShown;
    // Selection turns the cell's border and label red (the kRed cases). In the overlapping case,
    // cell 2 is drawn over selected cell 1, so grey and white are seen instead.
    int selectedCard;            // 0: none
    QRect cell;                  // the one cell drawn
    std::optional<QColor> fill;  // the brush expected; absent: the picture is drawn
    QColor border;
    QColor label;
};

// kBlue fills a cell whose picture is missing or unreadable, and kGrey fills the
// picture-in-picture cell without ronghe.bmp. kFrameGrey and kRed are the unselected and selected
// borders.
const QColor kBlue(0, 128, 192);
const QColor kGrey(192, 192, 192);
const QColor kFrameGrey(128, 128, 128);
const QColor kRed(255, 0, 0);
const QColor kWhite(255, 255, 255);
// Card 1's 1920 x 1080 units at four units per pixel is 480 x 270 pixels.
const QRect kOutputCell1(0, 0, 480, 270);
const QRect kInputCell129(100, 100, 200, 150);
// The picture-in-picture cell spans the whole 1024 x 768 input frame.
const QRect kWholeInputFrame(0, 0, 1024, 768);

// clang-format off
const PaintCase kPaintCases[] = {
    {"output with its picture", Side::kOutput, Arrangement::kSpread, PictureFile::kShipped,
     {1}, {}, 0, kOutputCell1, std::nullopt, kFrameGrey, kWhite},
    {"output without pinjie.bmp", Side::kOutput, Arrangement::kSpread, PictureFile::kMissing,
     {1}, {}, 0, kOutputCell1, kBlue, kFrameGrey, kWhite},
    {"output with a broken pinjie.bmp", Side::kOutput, Arrangement::kSpread, PictureFile::kBroken,
     {1}, {}, 0, kOutputCell1, kBlue, kFrameGrey, kWhite},
    {"selected output without pinjie.bmp", Side::kOutput, Arrangement::kSpread,
     PictureFile::kMissing, {1}, {}, 1, kOutputCell1, kBlue, kRed, kRed},
    {"input with its picture", Side::kInput, Arrangement::kSpread, PictureFile::kShipped,
     {129}, {}, 0, kInputCell129, std::nullopt, kFrameGrey, kWhite},
    {"input without ronghe.bmp", Side::kInput, Arrangement::kSpread, PictureFile::kMissing,
     {129}, {}, 0, kInputCell129, kBlue, kFrameGrey, kWhite},
    {"picture-in-picture without ronghe.bmp", Side::kInput, Arrangement::kSpread,
     PictureFile::kMissing, {}, {129}, 0, kWholeInputFrame, kGrey, kFrameGrey, kWhite},
    {"overlapping: the later cell is drawn over the selected one", Side::kOutput,
     Arrangement::kShipped, PictureFile::kShipped, {1, 2}, {}, 1, kOutputCell1, std::nullopt,
     kFrameGrey, kWhite},
};
// clang-format on

bool Near(QColor a, QColor b, int tolerance) {
    // Alpha is not compared. A tolerance of 0 demands an exact RGB match; 48 lets antialiased text
    // edges count.
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

int CountNear(const QImage& image, const QRect& area, QColor colour, int tolerance) {
    int count = 0;
    // Clipping to the image keeps pixelColor in range when an area reaches past the diagram.
    // QRect's right() and bottom() are inclusive, hence the <= bounds.
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (Near(image.pixelColor(x, y), colour, tolerance))
                ++count;
        }
    }
    return count;
}

std::filesystem::path PictureOf(TestProgram& program, Side side) {
    // The input side uses ronghe.bmp and the output side pinjie.bmp, both in the program's
    // directory.
    return program.dir.Path() / (side == Side::kInput ? "ronghe.bmp" : "pinjie.bmp");
}

// Called before the host is built. kShipped leaves the file as TestProgram provides it. kBroken
// overwrites it with a few bytes that are not a picture, which the paint cases expect to be filled
// like a missing file.
void PreparePicture(TestProgram& program, Side side, PictureFile file) {
    const std::filesystem::path path = PictureOf(program, side);
    if (file == PictureFile::kMissing) {
        std::filesystem::remove(path);
    } else if (file == PictureFile::kBroken) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "BM\x36\x00 not a picture";
    }
}

// ---------------------------------------------------------------------------------------
// Layout

struct LayoutCase {
    const char* name;
    Side side;
    QSize hostSize;
    // Code 1 gives the 1024 x 768 frame and code 11 the 1920 x 1080 frame.
    int resolutionCode;       // input only
    kov::WholeScreen screen;  // output only
    // These are worked aspect fits. Output width-limited: 600 x 1080 / 3840 = 168.75, kept as 168.
    // Output height-limited: 350 x 1920 / 2160 = 311.1, kept as 311. Input height-limited: 250 x 4
    // / 3 = 333.3, kept as 333.
    QRect diagram;
    kov::diagram::CellSize minimum;
};

// clang-format off
const LayoutCase kLayoutCases[] = {
    {"input, width limits", Side::kInput, {1024, 818}, 1, {}, {0, 0, 1024, 768}, {64, 48}},
    {"input, height limits, odd width", Side::kInput, {351, 300}, 1, {}, {0, 0, 333, 250},
     {21, 16}},
    {"input 1920 x 1080", Side::kInput, {961, 800}, 11, {}, {0, 0, 960, 540}, {32, 24}},
    {"output, width limits", Side::kOutput, {601, 400}, 0, {3840, 1080}, {0, 0, 600, 168},
     {10, 7}},
    {"output, height limits", Side::kOutput, {601, 400}, 0, {1920, 2160}, {0, 0, 311, 350},
     {10, 8}},
};
// clang-format on

}  // namespace

// Each _data slot adds only a row index into the constant tables, so the case structs never pass
// through QFETCH and need no Qt metatype.
class DiagramCtrlTest : public QObject {
    Q_OBJECT

private slots:
    void drag_data();
    void drag();
    void paint_data();
    void paint();
    void namedCardShowsItsNameBelowTheLabel();
    void layoutFollowsTheHost_data();
    void layoutFollowsTheHost();
    void unknownResolutionKeepsTheLayout();
    void wholeScreenZeroShowsAnEmptyBlackArea();
    void hiddenFlagsAndSelection_data();
    void hiddenFlagsAndSelection();
    void hostTakesFocusAfterRelease_data();
    void hostTakesFocusAfterRelease();
    void pressBesideTheDiagramUnselects();
    void dragShowsItsNumbersAndSnapsWithShift();
};

void DiagramCtrlTest::drag_data() {
    QTest::addColumn<int>("row");
    for (int i = 0; i < static_cast<int>(std::size(kDragCases)); ++i)
        QTest::newRow(kDragCases[i].name) << i;
}

void DiagramCtrlTest::drag() {
    QFETCH(int, row);
    const DragCase& c = kDragCases[row];
    TestProgram program;
    Arrange(program, c.side, c.arrangement);
    if (c.wholeScreenZero) {
        program.records.SetScreen(kov::WholeScreen{0, 0});
    }
    SelectionRecorder mainWindow;
    Field field(program, c.side, &mainWindow);
    field.Build();
    field.Show(c.shown, c.pictureInPictureShown);
    field.Host().show();

    // The expected rectangles are every card's record as it is before the gesture, with only the
    // dragged card's entry replaced. A change to any other card therefore fails.
    QStringList expectedRects = RecordRects(program, c.side);
    if (c.changedCard != 0)
        expectedRects[ListIndex(c.side, c.changedCard)] = RectText(c.changedCard, c.changedTo);
    // Discards frames sent while building and showing, so only the gesture's frames are compared.
    program.TakeFrames();
    program.stateChanged.WaitFor(std::chrono::milliseconds(0));

    DiagramCtrl& control = field.Control();
    QTest::mousePress(&control, Qt::LeftButton, {}, c.path.front());
    QCoreApplication::sendPostedEvents();
    // Only the first expected message may have arrived after the press; the rest must come with
    // the release.
    const std::vector<int> onPress(c.posted.begin(), c.posted.begin() + (c.posted.empty() ? 0 : 1));
    QCOMPARE(mainWindow.selected, onPress);

    // Every point between the first and last becomes a move. Two-point paths have none, so the
    // release point alone decides where the cell lands.
    for (std::size_t i = 1; i + 1 < c.path.size(); ++i)
        QTest::mouseMove(&control, c.path[i]);
    QTest::mouseRelease(&control, Qt::LeftButton, {}, c.path.back());
    QCoreApplication::sendPostedEvents();

    QCOMPARE(mainWindow.selected, c.posted);
    QCOMPARE(RecordRects(program, c.side), expectedRects);
    QCOMPARE(Hex(program.TakeFrames()), Hex(c.frames));
    QCOMPARE(program.stateChanged.IsSet(), c.changedCard != 0);
    // After the release the model must no longer hold the mouse capture, even when the press hit
    // nothing.
    QVERIFY(!control.Model().Captured());
}

void DiagramCtrlTest::paint_data() {
    QTest::addColumn<int>("row");
    for (int i = 0; i < static_cast<int>(std::size(kPaintCases)); ++i)
        QTest::newRow(kPaintCases[i].name) << i;
}

void DiagramCtrlTest::paint() {
    QFETCH(int, row);
    const PaintCase& c = kPaintCases[row];
    TestProgram program;
    Arrange(program, c.side, c.arrangement);
    PreparePicture(program, c.side, c.file);
    Field field(program, c.side, nullptr);
    field.Build();
    field.Show(c.shown, c.pictureInPictureShown);
    if (c.selectedCard != 0)
        field.Control().SelectCard(c.selectedCard);
    field.Host().show();

    const QImage image = field.Control().grab().toImage();
    const QRect& cell = c.cell;

    // Outside the cell the diagram stays black.
    const QRect outside(cell.right() + 1, cell.bottom() + 1, image.width() - cell.right() - 1,
                        image.height() - cell.bottom() - 1);
    // Only the block below and to the right of the cell is checked. For the whole-frame
    // picture-in-picture cell at (0, 0, 1024, 768) this block is empty, hence the guard.
    if (!outside.isEmpty()) {
        QCOMPARE(CountNear(image, outside, Qt::black, 0), outside.width() * outside.height());
    }

    // Two frames, one pixel each, just inside the cell.
    for (const QPoint p :
         {cell.topLeft(), cell.topLeft() + QPoint(1, 1), cell.bottomRight(),
          cell.bottomRight() - QPoint(1, 1), QPoint(cell.center().x(), cell.top())}) {
        // The corners are the outer frame, the points one pixel in are the inner frame, and the
        // top-centre point shows the frame runs along the whole edge.
        QCOMPARE(image.pixelColor(p), c.border);
    }
    // Sampling a quarter height below the centre keeps clear of the label and name lines near the
    // top.
    const QPoint middle = cell.center() + QPoint(0, cell.height() / 4);
    // The third pixel in from the left edge, halfway down, must differ from the border: the frame
    // is exactly two pixels wide.
    QVERIFY(image.pixelColor(cell.topLeft() + QPoint(2, cell.height() / 2)) != c.border);

    // The fill: the brush, or a picture that is neither a brush nor black.
    if (c.fill) {
        QCOMPARE(image.pixelColor(middle), *c.fill);
    } else {
        const QColor seen = image.pixelColor(middle);
        // The picture's content comes from the file, so the test can only check that the pixel is
        // neither a fill brush nor black.
        QVERIFY2(seen != kBlue && seen != kGrey && seen != QColor(Qt::black),
                 qPrintable(seen.name()));
    }

    // The label at the top-left corner, in the label colour.
    const QFontMetrics metrics(field.Control().font());
    // Label text must start two pixels inside the cell and stay within the width of "OUTPUT0:PIP"
    // and one text line. At least 10 pixels near the label colour count as text.
    const QRect labelArea(cell.left() + 2, cell.top() + 2, metrics.horizontalAdvance("OUTPUT0:PIP"),
                          metrics.height() - 2);
    QVERIFY2(CountNear(image, labelArea, c.label, 48) >= 10, "no label pixels");
    const QRect belowLabel(cell.left() + 2, cell.top() + metrics.height() + 2, labelArea.width(),
                           metrics.height());
    // No card has a name in these cases, so the line below the label must hold nothing in the
    // label colour.
    QCOMPARE(CountNear(image, belowLabel, c.label, 48), 0);
}

// A named card's cell has its name on the line below the label, in the label's colour; a
// card without a name has nothing there.
void DiagramCtrlTest::namedCardShowsItsNameBelowTheLabel() {
    TestProgram program;
    Arrange(program, Side::kOutput, Arrangement::kSpread);
    PreparePicture(program, Side::kOutput, PictureFile::kMissing);
    // SetCard reports whether the name was stored. Card 2 gets no name and must show an empty name
    // line.
    QVERIFY(program.Context().names.SetCard(1, "Left top"));
    QVERIFY(program.Context().names.SetCard(3, "Right bottom"));
    Field field(program, Side::kOutput, nullptr);
    field.Build();
    field.Show({1, 2, 3}, {});
    // Card 3 is selected, so its label and name are red while cards 1 and 2 stay white.
    field.Control().SelectCard(3);
    field.Host().show();

    const QImage image = field.Control().grab().toImage();
    const QFontMetrics metrics(field.Control().font());
    struct Case {
        QRect cell;
        QColor label;
        bool named;
    };
    const Case cases[] = {
        {QRect(0, 0, 480, 270), kWhite, true},
        {QRect(480, 0, 480, 270), kWhite, false},
        {QRect(0, 270, 480, 270), kRed, true},  // selected: the name is red like the label
    };
    for (const Case& c : cases) {
        const QRect label(c.cell.left() + 2, c.cell.top() + 2, c.cell.width() - 4,
                          metrics.height() - 2);
        QVERIFY(CountNear(image, label, c.label, 48) >= 10);
        const QRect nameLine(c.cell.left() + 2, c.cell.top() + metrics.height() + 1,
                             c.cell.width() - 4, metrics.height());
        const int namePixels = CountNear(image, nameLine, c.label, 48);
        QVERIFY2(c.named ? namePixels >= 10 : namePixels == 0,
                 qPrintable(QString::number(namePixels)));
        // Nothing of the name below its line.
        const QRect below(c.cell.left() + 2, c.cell.top() + 2 * metrics.height() + 2,
                          c.cell.width() - 4, metrics.height());
        // Two lines down from the top there must be nothing in the label colour, so a name takes
        // exactly one line.
        QCOMPARE(CountNear(image, below, c.label, 48), 0);
    }

    // A name wider than its cell is cut at the cell's edge: nothing of it to the right.
    TestProgram inputProgram;
    Arrange(inputProgram, Side::kInput, Arrangement::kSpread);
    PreparePicture(inputProgram, Side::kInput, PictureFile::kMissing);
    // Only card 129 is shown, so any non-black pixel to the right of its cell would come from this
    // name.
    QVERIFY(inputProgram.Context().names.SetCard(129, std::string(kov::kMaxNameLength, 'W')));
    Field input(inputProgram, Side::kInput, nullptr);
    input.Build();
    input.Show({129}, {});
    input.Host().show();
    const QImage inputImage = input.Control().grab().toImage();
    const QRect nameLine(kInputCell129.left() + 2, kInputCell129.top() + metrics.height() + 1,
                         kInputCell129.width() - 4, metrics.height());
    QVERIFY(CountNear(inputImage, nameLine, kWhite, 48) >= 10);
    // The strip starts at column 300, just past the cell's right edge at 299, and runs 150 pixels
    // to column 449.
    const QRect right(kInputCell129.right() + 1, nameLine.top(), 150, nameLine.height());
    QCOMPARE(CountNear(inputImage, right, Qt::black, 0), right.width() * right.height());
}

void DiagramCtrlTest::layoutFollowsTheHost_data() {
    QTest::addColumn<int>("row");
    for (int i = 0; i < static_cast<int>(std::size(kLayoutCases)); ++i)
        QTest::newRow(kLayoutCases[i].name) << i;
}

void DiagramCtrlTest::layoutFollowsTheHost() {
    QFETCH(int, row);
    const LayoutCase& c = kLayoutCases[row];
    TestProgram program;
    { program.records.SetScreen(c.screen); }
    // Built while hidden at one size, resized while still hidden, shown, then resized while
    // shown: the diagram follows every size the host really gets.
    SelectionRecorder mainWindow;
    Field field(program, c.side, &mainWindow);
    field.Host().resize(200, 150);
    field.Build();
    if (c.side == Side::kInput)
        static_cast<CInPutFieldDlg&>(field.Host()).SetResolutionCode(c.resolutionCode);
    field.Host().resize(301, 250);
    field.Host().show();
    // At 301 x 250 the diagram must already fit within 300 pixels of width before the final
    // resize.
    QVERIFY(field.Control().geometry().width() > 0 && field.Control().geometry().width() <= 300);
    QCOMPARE(field.Control().Model().Client(), field.Control().ClientRect());
    field.Host().resize(c.hostSize);

    QCOMPARE(field.Control().geometry(), c.diagram);
    QCOMPARE(field.Control().Model().Client(),
             (kov::diagram::Rect{0, 0, c.diagram.width(), c.diagram.height()}));
    // The layout also sets the program-wide minimum cell size, which must match the expected one.
    // Of the model's own minimum, only the width is compared.
    QCOMPARE(kov::diagram::ProgramMinimumCellSize().width, c.minimum.width);
    QCOMPARE(kov::diagram::ProgramMinimumCellSize().height, c.minimum.height);
    QCOMPARE(field.Control().Model().MinimumCellSize().width, c.minimum.width);
}

void DiagramCtrlTest::unknownResolutionKeepsTheLayout() {
    TestProgram program;
    CInPutFieldDlg host(program.Context(), nullptr);
    host.resize(kInputHostSize);
    host.Build();
    const QRect before = host.Picture().geometry();
    const kov::diagram::Extents extents = host.Picture().Model().CurrentExtents();

    // Code 99 is stored, as ResolutionCode reads back. Yet geometry and extents stay as they were,
    // even after resizing to 500 x 400 and refreshing.
    host.SetResolutionCode(99);
    host.resize(500, 400);
    host.Refresh();
    QCOMPARE(host.ResolutionCode(), 99);
    QCOMPARE(host.Picture().geometry(), before);
    QVERIFY(host.Picture().Model().CurrentExtents() == extents);
}

void DiagramCtrlTest::wholeScreenZeroShowsAnEmptyBlackArea() {
    TestProgram program;
    { program.records.SetScreen(kov::WholeScreen{0, 0}); }
    COutPutFieldDLg host(program.Context(), nullptr);
    host.resize(kOutputHostSize);
    host.Initialise();
    for (const int id : kAllOutputs)
        host.Picture().SetCardHidden(id, false);
    host.show();
    host.Refresh();

    // With a 0 x 0 whole screen the layout is unusable, yet the diagram still takes 960 x 540.
    // Every cell rectangle is empty, so all 960 x 540 = 518400 grabbed pixels must be black.
    QVERIFY(!host.Layout().Usable());
    QCOMPARE(host.Picture().geometry(), QRect(0, 0, 960, 540));
    for (const kov::diagram::CCell& cell : host.Picture().Model().Cells())
        QVERIFY(cell.rect.Empty());
    const QImage image = host.Picture().grab().toImage();
    QCOMPARE(CountNear(image, image.rect(), Qt::black, 0), 960 * 540);
}

void DiagramCtrlTest::hiddenFlagsAndSelection_data() {
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::newRow("input") << static_cast<int>(Side::kInput) << 129 << 131;
    QTest::newRow("output") << static_cast<int>(Side::kOutput) << 1 << 3;
}

void DiagramCtrlTest::hiddenFlagsAndSelection() {
    QFETCH(int, side);
    QFETCH(int, first);
    QFETCH(int, second);
    TestProgram program;
    Field field(program, static_cast<Side>(side), nullptr);
    field.Build();
    DiagramCtrl& control = field.Control();

    // After Build every card starts hidden.
    QVERIFY(control.IsCardHidden(first));
    control.SetCardHidden(first, false);
    QVERIFY(!control.IsCardHidden(first));
    QVERIFY(control.IsCardHidden(second));
    QVERIFY2(control.IsCardHidden(77), "a card without a cell counts as hidden");

    // Selecting a second card clears the first: at most one cell is selected, and SelectedCell
    // points to it.
    control.SelectCard(first);
    control.SelectCard(second);
    QVERIFY(!control.Model().CellOfCard(first)->Selected());
    QVERIFY(control.Model().CellOfCard(second)->Selected());
    QCOMPARE(control.Model().SelectedCell(), control.Model().CellOfCard(second));

    field.Refresh();
    QVERIFY2(!control.IsCardHidden(first), "a refresh keeps the hidden flags");
    QVERIFY2(control.Model().CellOfCard(second)->Selected(), "a refresh keeps the selection");
    field.Build();
    QVERIFY2(control.IsCardHidden(first), "building anew hides every cell");
    QCOMPARE(control.Model().SelectedCell(), nullptr);
}

void DiagramCtrlTest::hostTakesFocusAfterRelease_data() {
    QTest::addColumn<int>("side");
    QTest::addColumn<QPoint>("point");
    QTest::newRow("input") << static_cast<int>(Side::kInput) << QPoint(150, 150);
    QTest::newRow("output") << static_cast<int>(Side::kOutput) << QPoint(100, 50);
}

void DiagramCtrlTest::hostTakesFocusAfterRelease() {
    QFETCH(int, side);
    QFETCH(QPoint, point);
    TestProgram program;
    Arrange(program, static_cast<Side>(side), Arrangement::kSpread);
    Field field(program, static_cast<Side>(side), nullptr);
    field.Build();
    field.Show(side == static_cast<int>(Side::kInput) ? kAllInputs : kAllOutputs, {});
    field.Host().show();
    field.Host().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&field.Host()));
    // Clearing focus first means any focus afterwards comes from the click.
    field.Host().clearFocus();

    // The click lands inside card 129 (input) or card 1 (output), both spread apart and shown.
    QTest::mouseClick(&field.Control(), Qt::LeftButton, {}, point);
    QVERIFY(field.Host().hasFocus());
}

void DiagramCtrlTest::pressBesideTheDiagramUnselects() {
    TestProgram program;
    Arrange(program, Side::kOutput, Arrangement::kSpread);
    SelectionRecorder mainWindow;
    COutPutFieldDLg host(program.Context(), &mainWindow);
    host.resize(kOutputHostSize);
    host.Initialise();
    host.Picture().SetCardHidden(1, false);
    host.Picture().SelectCard(1);
    host.show();

    // Below the diagram, in the host's own margin.
    QTest::mouseClick(&host, Qt::LeftButton, {}, QPoint(100, 560));
    // y = 560 lies below the 540-row diagram of the 960 x 590 host. The press clears the selection
    // without posting a message or sending a frame.
    QCoreApplication::sendPostedEvents();
    QVERIFY(!host.Picture().Model().CellOfCard(1)->Selected());
    QVERIFY(mainWindow.selected.empty());
    QVERIFY(program.TakeFrames().empty());
}

void DiagramCtrlTest::dragShowsItsNumbersAndSnapsWithShift() {
    // Four units per pixel: 122 pixels are 488 units, two pixels beside the grid line at an
    // eighth of the 3840-unit whole screen (120 pixels, 480 units).
    for (const bool snap : {false, true}) {
        TestProgram program;
        SelectionRecorder mainWindow;
        Field field(program, Side::kOutput, &mainWindow);
        field.Build();
        field.Show({1}, {});
        field.Host().show();
        // Card 1 keeps its shipped (0, 0, 1920, 1080), which is 480 x 270 pixels, so (200, 100)
        // lies inside it. Frames from building are discarded.
        program.TakeFrames();
        DiagramCtrl& control = field.Control();
        QVERIFY(control.DragNumbers().isEmpty());
        // HandlePress, HandleMove and HandleRelease are called directly rather than through mouse
        // events, so snapping is passed as a flag.
        control.HandlePress({200, 100});
        control.HandleMove({322, 100}, snap);
        // During a drag the text gives position, then size, in units. Outside a drag it is empty.
        const QString shown = control.DragNumbers();
        QCOMPARE(shown, snap ? QStringLiteral("480, 0  1920 × 1080")
                             : QStringLiteral("488, 0  1920 × 1080"));
        control.HandleRelease({322, 100}, snap);
        QVERIFY(control.DragNumbers().isEmpty());
        // The release sends what was shown.
        QCOMPARE(RecordRects(program, Side::kOutput)[0],
                 RectText(1, DeviceRect{snap ? 480 : 488, 0, 1920, 1080}));
        const QStringList frames = Hex(program.TakeFrames());
        // Only the horizontal splice frame is looked for among those sent, since the drag moves
        // only along x.
        QVERIFY2(frames.contains(Hex({MakeFrame(1, 0x0C, {3840, snap ? 480 : 488, 1920})})[0]),
                 qPrintable(frames.join('\n')));
    }
}

// QTEST_MAIN creates the application and runs every private slot, each fed by its _data slot. The
// .moc include supplies the Q_OBJECT code for a class defined in a .cpp file.
QTEST_MAIN(DiagramCtrlTest)
#include "diagram_ctrl_test.moc"
