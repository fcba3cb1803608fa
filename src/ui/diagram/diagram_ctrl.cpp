/*
 * Paints the cells of a DiagramModel into an off-screen RGB32 image sized in device pixels, then
 * copies that image to the widget in one draw. Mouse input, either the control's own or forwarded
 * by a host, is turned into floored model points and passed to the model's Press, MouseMove and
 * Release. Their results decide what is repainted, which cursor shows and when WM_CARD_SELECTED is
 * posted. The release and the drag preview read the records under context_.records.Read through
 * the subclass's RecordLookup, and a resulting change goes to the subclass's ApplyChange.
 * Background pictures are loaded once per image name, with smoothed copies cached per device-pixel
 * size.
 */
#include "ui/diagram/diagram_ctrl.h"

#include <QColor>
#include <QFontMetrics>
#include <QImageReader>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

#include "core/diagram/cell.h"
#include "core/store/auto_reset_event.h"
#include "core/store/card_records.h"
#include "ui/kit/app_context.h"
#include "ui/kit/window_messages.h"

namespace kov::ui {
namespace {

// Shift held during a drag snaps the cell.
bool Snaps(const QMouseEvent& event) {
    // Only Shift is tested, so other modifiers held with it do not change the result.
    return event.modifiers().testFlag(Qt::ShiftModifier);
}

// Smoothly scaled copies kept per picture, one per cell size in use; beyond this many the
// copies are dropped and made again as needed.
constexpr std::size_t kScaledCopiesKept = 32;

QColor ToQColor(diagram::Rgb rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// Built from a point and a size rather than from two corners, because QRect's right() is left +
// width - 1 while the model's right edge is one past the last pixel (see ToModelRect).
QRect ToQRect(const diagram::Rect& r) {
    return QRect(QPoint(r.left, r.top), QSize(r.Width(), r.Height()));
}

// floor rather than truncation: a forwarded host point at x = -0.5 becomes -1, outside the
// control, not 0 on its edge.
diagram::Point ToModelPoint(const QPointF& p) {
    return diagram::Point{static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))};
}

// A one-pixel frame just inside r.
void FramePixels(QPainter& painter, const QRect& r, const QColor& colour) {
    if (r.width() <= 0 || r.height() <= 0)
        return;
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), colour);
    // r.bottom() is top + height - 1, so this line lies inside r, as does the right-hand line
    // below.
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), colour);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), colour);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), colour);
}

}  // namespace

// kArrow, and any value not listed, falls through to the arrow cursor.
Qt::CursorShape QtCursorFor(diagram::CursorShape shape, bool dragging) {
    switch (shape) {
        case diagram::CursorShape::kSizeWestEast:
            return Qt::SizeHorCursor;
        case diagram::CursorShape::kSizeNorthSouth:
            return Qt::SizeVerCursor;
        case diagram::CursorShape::kHand:
            return dragging ? Qt::ClosedHandCursor : Qt::OpenHandCursor;
        case diagram::CursorShape::kSizeNwSe:
            return Qt::SizeFDiagCursor;
        case diagram::CursorShape::kSizeNeSw:
            return Qt::SizeBDiagCursor;
        case diagram::CursorShape::kArrow:
            break;
    }
    return Qt::ArrowCursor;
}

QRect DiagramGeometry(const diagram::FieldLayout& layout, const QRect& hostClient) {
    if (layout.Usable())
        return ToQRect(layout.diagram);
    // An odd host width loses one pixel, so 801 becomes 800; the height is clamped at 0 when the
    // host is shorter than the bottom margin.
    const int width = hostClient.width() - hostClient.width() % 2;
    const int height = std::max(0, hostClient.height() - diagram::kHostBottomMargin);
    return QRect(hostClient.topLeft(), QSize(std::max(0, width), height));
}

// Right and bottom are one past the last pixel: QRect(10, 20, 100, 50) gives {10, 20, 110, 70}.
diagram::Rect ToModelRect(const QRect& rect) {
    return diagram::Rect{rect.left(), rect.top(), rect.left() + rect.width(),
                         rect.top() + rect.height()};
}

DiagramCtrl::DiagramCtrl(AppContext& context, QObject* notify, diagram::DiagramKind kind,
                         QWidget* parent)
    : QWidget(parent), context_(context), notify_(notify), model_(kind) {
    // Every pixel comes from the off-screen image, so Qt need not clear the area first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves without a button show the cursor of the zone under the pointer.
    setMouseTracking(true);
}

DiagramCtrl::~DiagramCtrl() = default;

void DiagramCtrl::SetCardHidden(int cardId, bool hidden) {
    model_.SetCardHidden(cardId, hidden);
    update();
}

bool DiagramCtrl::IsCardHidden(int cardId) const {
    const diagram::CCell* cell = model_.CellOfCard(cardId);
    return cell == nullptr || cell->Hidden();
}

int DiagramCtrl::SelectedCardId() const {
    const diagram::CCell* cell = model_.SelectedCell();
    return cell ? cell->cardId : 0;
}

void DiagramCtrl::SelectCard(int cardId) {
    model_.SelectCard(cardId);
    update();
}

diagram::Rect DiagramCtrl::ClientRect() const {
    return diagram::Rect{0, 0, width(), height()};
}

void DiagramCtrl::HandlePress(diagram::Point p) {
    const diagram::PressResult result = model_.Press(p);
    for (const diagram::Rect& r : result.repaint)
        update(ToQRect(r));
    // A press on no cell only repaints the reported rectangles; the cursor and the selection
    // message follow only when a cell was pressed.
    if (result.cellPressed) {
        ShowCursor(QtCursorFor(diagram::CursorForZone(result.zone),
                               result.mode == diagram::DragMode::kMove));
        PostCardSelected(result.postKey);
    }
}

void DiagramCtrl::HandleMove(diagram::Point p, bool snap) {
    const diagram::MoveResult result = model_.MouseMove(p, snap);
    // The whole control is repainted during a drag, since both the cell and the numbers box beside
    // the pointer move.
    if (result.dragging)
        update();
    ShowCursor(QtCursorFor(result.cursor, result.dragging));
}

void DiagramCtrl::HandleRelease(diagram::Point p, bool snap) {
    // Release runs inside the records' read, so the lookup is used only while it is valid;
    // ApplyChange runs after that read has returned.
    const diagram::ReleaseResult result = context_.records.Read(
        [&](const RecordsView& records) { return model_.Release(p, RecordLookup(records), snap); });
    // The selection is posted only when the subclass actually wrote and sent the change.
    if (result.change && ApplyChange(*result.change)) {
        PostCardSelected(result.change->cardId);
    }
    if (result.dragEnded)
        update();
    // The cursor goes back to what the point shows without a drag.
    ShowCursor(QtCursorFor(model_.MouseMove(p).cursor, false));
    emit Released();
}

void DiagramCtrl::HostMouseEvent(QMouseEvent* event) {
    // Host coordinates minus the control's position: a host point (5, 5) with the control at (10,
    // 10) becomes (-5, -5), so the press lands beside the diagram.
    const diagram::Point p = ToModelPoint(event->position() - QPointF(pos()));
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (event->button() == Qt::LeftButton)
                HandlePress(p);
            break;
        case QEvent::MouseMove:
            HandleMove(p, Snaps(*event));
            break;
        case QEvent::MouseButtonRelease:
            if (event->button() == Qt::LeftButton)
                HandleRelease(p, Snaps(*event));
            break;
        default:
            break;
    }
}

void DiagramCtrl::mousePressEvent(QMouseEvent* event) {
    // Buttons other than the left are left to the base class.
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    HandlePress(ToModelPoint(event->position()));
}

void DiagramCtrl::mouseMoveEvent(QMouseEvent* event) {
    HandleMove(ToModelPoint(event->position()), Snaps(*event));
}

void DiagramCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    HandleRelease(ToModelPoint(event->position()), Snaps(*event));
}

void DiagramCtrl::paintEvent(QPaintEvent* /*event*/) {
    const qreal ratio = devicePixelRatioF();
    // Rounded up so the image covers the whole widget: 301 logical pixels at ratio 1.5 give 452
    // device pixels.
    const QSize pixels(static_cast<int>(std::ceil(width() * ratio)),
                       static_cast<int>(std::ceil(height() * ratio)));
    if (pixels.isEmpty())
        return;
    // The image is reallocated only when its size changes; its pixel ratio lets the cell code
    // paint in logical coordinates.
    if (buffer_.size() != pixels) {
        buffer_ = QImage(pixels, QImage::Format_RGB32);
        buffer_.setDevicePixelRatio(ratio);
    }
    {
        // The off-screen painter ends at the close of this block, before the image is copied to
        // the screen. The whole image is redrawn on every paint, even when only a part was
        // invalidated.
        QPainter off(&buffer_);
        PaintCells(off);
    }
    // One copy to the screen; the painter is already clipped to the area to repaint.
    QPainter on(this);
    on.drawImage(QPoint(0, 0), buffer_);
}

void DiagramCtrl::PaintCells(QPainter& painter) {
    painter.fillRect(rect(), Qt::black);
    painter.setFont(font());
    const std::vector<diagram::CCell>& cells = model_.Cells();
    // Indices into Cells in drawing order, so later cells cover earlier ones; the drag numbers
    // come last, over every cell.
    for (const std::size_t index : model_.PaintOrder())
        PaintCell(painter, cells[index]);
    PaintDragNumbers(painter);
}

QString DiagramCtrl::DragNumbers() const {
    const std::optional<diagram::RecordChange> preview = context_.records.Read(
        [&](const RecordsView& records) { return model_.DragPreview(RecordLookup(records)); });
    if (!preview)
        return {};
    const diagram::DeviceRect& r = preview->rect;
    return QStringLiteral("%1, %2  %3 × %4").arg(r.x).arg(r.y).arg(r.w).arg(r.h);
}

void DiagramCtrl::PaintDragNumbers(QPainter& painter) {
    const QString text = DragNumbers();
    if (text.isEmpty())
        return;
    const QFontMetrics metrics(painter.font());
    // Text plus 8 pixels wide and 4 high, placed 14 pixels right of and 18 below the pointer.
    QRect box(0, 0, metrics.horizontalAdvance(text) + 8, metrics.height() + 4);
    const diagram::Point at = model_.DragCurrent();
    box.moveTopLeft(QPoint(at.x + 14, at.y + 18));
    // Kept inside the control: beside the pointer on the other side near the right or bottom.
    if (box.right() >= width())
        box.moveRight(at.x - 6);
    if (box.bottom() >= height())
        box.moveBottom(at.y - 6);
    // Clamping comes last, so a control smaller than the box keeps the box's top-left corner
    // visible.
    box.moveLeft(std::max(0, box.left()));
    box.moveTop(std::max(0, box.top()));
    painter.fillRect(box, QColor(255, 255, 225));
    painter.setPen(Qt::black);
    // Shrunk by one pixel so the one-pixel outline stays inside the filled box.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.drawText(box, Qt::AlignCenter, text);
}

void DiagramCtrl::PaintCell(QPainter& painter, const diagram::CCell& cell) {
    // Normalized, so a rectangle whose corners are swapped while it is being dragged still paints.
    const QRect area = ToQRect(cell.rect.Normalized());
    if (area.isEmpty())
        return;

    if (Picture* picture = LoadedPicture(cell)) {
        const bool resizing =
            cell.Selected() && model_.Captured() && model_.Mode() == diagram::DragMode::kResize;
        if (resizing) {
            // The size changes at every step of a resize: the picture is stretched as it is
            // drawn, without smoothing, which stays fast for any size. The repaint at the
            // end of the drag draws it smooth again.
            painter.drawImage(area, picture->image);
        } else {
            const qreal ratio = buffer_.devicePixelRatio();
            // Rounded to whole device pixels: a cell 101 wide at ratio 1.5 gives 152. The copy
            // carries the buffer's ratio, so it covers exactly the cell's logical area.
            const QSize pixels(static_cast<int>(std::lround(area.width() * ratio)),
                               static_cast<int>(std::lround(area.height() * ratio)));
            painter.drawImage(area.topLeft(), Scaled(*picture, pixels));
        }
    } else {
        painter.fillRect(area, ToQColor(diagram::CellBrush(cell)));
    }

    const QString label = QString::fromStdString(diagram::CellLabel(cell));
    const QFontMetrics metrics(painter.font());
    // The label is drawn only when it fits with a 2-pixel inset and one line of height; the name
    // below needs two lines of height.
    if (metrics.horizontalAdvance(label) + 2 <= area.width() && metrics.height() <= area.height()) {
        painter.setPen(ToQColor(diagram::CellLabelColour(cell)));
        painter.drawText(QPoint(area.left() + 2, area.top() + metrics.ascent()), label);
        // The card's name, when it has one, on the line below, cut to the cell's width.
        const std::string& name = context_.names.Card(cell.cardId);
        if (!name.empty() && 2 * metrics.height() <= area.height()) {
            const QString shown =
                metrics.elidedText(QString::fromStdString(name), Qt::ElideRight, area.width() - 4);
            painter.drawText(
                QPoint(area.left() + 2, area.top() + metrics.height() + metrics.ascent()), shown);
        }
    }

    // Two nested one-pixel frames make a 2-pixel border drawn over the picture and the label.
    const QColor border = ToQColor(diagram::CellBorderColour(cell));
    FramePixels(painter, area, border);
    FramePixels(painter, area.adjusted(1, 1, -1, -1), border);
}

DiagramCtrl::Picture* DiagramCtrl::LoadedPicture(const diagram::CCell& cell) {
    // operator[] adds an entry for a name not seen before. Cells with the same image name share
    // one load and one set of scaled copies, and tried keeps a failed load from being retried on
    // every paint.
    Picture& picture = pictures_[diagram::CellImageName(cell)];
    if (!picture.tried) {
        picture.tried = true;
        const std::filesystem::path file = context_.shippedDir / diagram::CellImageName(cell);
        QImageReader reader(QString::fromStdString(file.string()));
        QImage image;
        // A missing, truncated or foreign file gives a null image; the cell then gets its
        // brush. The reader's allocation limit keeps a damaged header from exhausting memory.
        if (reader.read(&image))
            picture.image = image.convertToFormat(QImage::Format_RGB32);
    }
    return picture.image.isNull() ? nullptr : &picture;
}

const QImage& DiagramCtrl::Scaled(Picture& picture, QSize size) {
    // The key is the size in device pixels.
    const std::pair<int, int> key{size.width(), size.height()};
    auto it = picture.scaled.find(key);
    if (it == picture.scaled.end()) {
        // When full, every copy is dropped at once, not only the oldest; the next paints rebuild
        // those still in use.
        if (picture.scaled.size() >= kScaledCopiesKept)
            picture.scaled.clear();
        // The aspect ratio is ignored, so the picture fills the cell exactly, stretched if needed.
        QImage scaled = picture.image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(buffer_.devicePixelRatio());
        it = picture.scaled.emplace(key, std::move(scaled)).first;
    }
    return it->second;
}

void DiagramCtrl::ShowCursor(Qt::CursorShape shape) {
    // setCursor is called only when the shape changes, since moves call this on every event.
    if (cursor().shape() != shape)
        setCursor(shape);
}

void DiagramCtrl::PostCardSelected(int cardId) {
    // notify_ is a QPointer, so it reads as null once the receiving object has been destroyed, and
    // nothing is posted then.
    if (notify_)
        PostKovMessage(notify_, WM_CARD_SELECTED, cardId);
}

}  // namespace kov::ui
