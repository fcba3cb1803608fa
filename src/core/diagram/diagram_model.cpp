/*
 * Implements the diagram model as one list of cells indexed by two maps. Card cells come first, in
 * card order, and then, for the input diagram only, picture-in-picture cells, so later entries lie
 * on top for both hit testing and painting. CreateCells and Rescale store the scales, extents and
 * client rectangle before mapping, because every mapping, including the whole-frame rectangle,
 * reads them. A drag runs Press, then any number of MouseMove calls, then Release. Press records
 * the zone, mode, confinement and press rectangle that the moves read, and Release turns the
 * dragged pixel rectangle into a device rectangle through DraggedRecord and drops the capture.
 */
#include "core/diagram/diagram_model.h"

#include <cmath>

#include <cstdint>

namespace kov::diagram {
namespace {

// One edge scaled from an old span to a new one, keeping its place relative to the span.
int ScaleEdge(int edge, int oldOrigin, int oldSize, int newOrigin, int newSize) {
    // Widened to 64 bits so offset * newSize cannot overflow, and the division truncates toward
    // zero. Example: an edge at 150 in an old span from 0 of width 300, with a new span from 0 of
    // width 600, gives 0 + 150 * 600 / 300 = 300. Rescale calls this only when the old client
    // rectangle is not Empty().
    const std::int64_t offset = static_cast<std::int64_t>(edge) - oldOrigin;
    return static_cast<int>(newOrigin + offset * newSize / oldSize);
}

}  // namespace

DiagramModel::DiagramModel(DiagramKind kind, CellSize& minimum) : kind_(kind), minimum_(minimum) {}

void DiagramModel::CreateCells(std::span<const int> cardIds, const RecordRectLookup& lookup,
                               Scales scales, Extents extents, const Rect& client) {
    // Clear runs first so that indices and the selection from an earlier set of cells never point
    // into the new list; it also resets the drag points to (-1, -1).
    Clear();
    scales_ = scales;
    extents_ = extents;
    client_ = client;
    for (const int id : cardIds) {
        CCell cell;
        cell.cardId = id;
        cell.SetHidden(true);
        // An empty lookup function counts as no record for every card.
        if (const std::optional<DeviceRect> d = lookup ? lookup(id) : std::nullopt) {
            cell.rect = MapToPixels(*d, scales_, client_, cell.remainders);
        }
        // The index is the cell's position before push_back. A card ID listed twice gets two
        // cells, but the map keeps only the later one.
        keyMap_[id] = cells_.size();
        cells_.push_back(cell);
    }
    // Picture-in-picture cells are appended after all card cells, so CellUnderPoint finds them
    // first and PaintOrder draws them last.
    if (kind_ == DiagramKind::kInput) {
        for (const int id : cardIds) {
            CCell cell;
            cell.cardId = id;
            cell.pictureInPicture = 1;
            cell.SetHidden(true);
            // WholeFrame reads scales_, extents_ and client_, which were set above.
            cell.rect = WholeFrame(cell.remainders);
            pictureInPictureMap_[id] = cells_.size();
            cells_.push_back(cell);
        }
    }
}

void DiagramModel::Clear() {
    cells_.clear();
    keyMap_.clear();
    pictureInPictureMap_.clear();
    selected_.reset();
    ForgetDrag();
}

void DiagramModel::Rescale(const RecordRectLookup& lookup, Scales scales, Extents extents,
                           const Rect& client) {
    // The old client rectangle is kept so picture-in-picture cells can be placed proportionally
    // after client_ is replaced.
    const Rect oldClient = client_;
    scales_ = scales;
    extents_ = extents;
    client_ = client;
    for (const auto& [id, index] : keyMap_) {
        CCell& cell = cells_[index];
        // A card whose lookup gives nothing keeps its previous pixel rectangle and remainders,
        // even though the scales changed.
        if (const std::optional<DeviceRect> d = lookup ? lookup(id) : std::nullopt) {
            cell.rect = MapToPixels(*d, scales_, client_, cell.remainders);
        }
    }
    for (const auto& [id, index] : pictureInPictureMap_) {
        CCell& cell = cells_[index];
        // An empty cell has no place to keep, and an empty old client gives no span to scale from,
        // so either case resets the cell to the whole frame.
        if (cell.rect.Empty() || oldClient.Empty()) {
            cell.rect = WholeFrame(cell.remainders);
        } else if (oldClient != client_) {
            const Rect r = cell.rect;
            cell.rect = Rect{ScaleEdge(r.left, oldClient.left, oldClient.Width(), client_.left,
                                       client_.Width()),
                             ScaleEdge(r.top, oldClient.top, oldClient.Height(), client_.top,
                                       client_.Height()),
                             ScaleEdge(r.right, oldClient.left, oldClient.Width(), client_.left,
                                       client_.Width()),
                             ScaleEdge(r.bottom, oldClient.top, oldClient.Height(), client_.top,
                                       client_.Height())}
                            .Normalized();
        }
    }
}

bool DiagramModel::SetCardHidden(int cardId, bool hidden) {
    const auto it = keyMap_.find(cardId);
    if (it == keyMap_.end())
        return false;
    cells_[it->second].SetHidden(hidden);
    return true;
}

bool DiagramModel::SetPictureInPictureHidden(int cardId, bool hidden) {
    const auto it = pictureInPictureMap_.find(cardId);
    if (it == pictureInPictureMap_.end())
        return false;
    cells_[it->second].SetHidden(hidden);
    return true;
}

void DiagramModel::ClearHighlights() {
    for (CCell& cell : cells_)
        cell.SetSelected(false);
    selected_.reset();
}

bool DiagramModel::SelectCard(int cardId) {
    ClearHighlights();
    EndDrag();
    const auto it = keyMap_.find(cardId);
    if (it == keyMap_.end())
        return false;
    cells_[it->second].SetSelected(true);
    selected_ = it->second;
    return true;
}

PressResult DiagramModel::Press(Point p) {
    PressResult result;
    const std::optional<std::size_t> hit = CellUnderPoint(cells_, p);
    // A press on empty space only unselects; it starts no drag, so captured_ and the drag fields
    // stay as they were.
    if (!hit) {
        if (selected_) {
            CCell& old = cells_[*selected_];
            old.SetSelected(false);
            result.repaint.push_back(SelectionRepaintRect(old));
            selected_.reset();
            result.selectionCleared = true;
        }
        return result;
    }

    // Only a different cell's selection is repainted here; the pressed cell is repainted once
    // below.
    if (selected_ && *selected_ != *hit) {
        CCell& old = cells_[*selected_];
        old.SetSelected(false);
        result.repaint.push_back(SelectionRepaintRect(old));
    }
    CCell& cell = cells_[*hit];
    cell.SetSelected(true);
    result.repaint.push_back(SelectionRepaintRect(cell));
    selected_ = hit;

    zone_ = ZoneOf(cell.rect, p);
    // captured_ is set below even when the zone gives DragMode::kNone; Release then writes
    // nothing, because DraggedRecord rejects kNone.
    mode_ = DragModeForZone(zone_);
    // A move is confined so the cell cannot leave the client area. A resize is kept only within
    // the client rectangle itself, and ResizeCandidate holds the minimum size.
    confinement_ = mode_ == DragMode::kMove ? MoveConfinement(cell.rect, p, client_) : client_;
    last_ = p;
    dragStart_ = p;
    dragCurrent_ = p;
    // A snapped move is computed from this rectangle and the total displacement, not step by step.
    pressRect_ = cell.rect;
    snapping_ = false;
    captured_ = true;

    result.cellPressed = true;
    result.pictureInPicture = cell.IsPictureInPicture();
    // Picture-in-picture cells are not in keyMap_, so they post 0 instead of the card ID.
    result.postKey = cell.IsPictureInPicture() ? 0 : cell.cardId;
    result.mode = mode_;
    result.zone = zone_;
    result.confinement = confinement_;
    return result;
}

MoveResult DiagramModel::MouseMove(Point p, bool snap) {
    MoveResult result;
    if (captured_ && selected_) {
        const Point q = ConfinePoint(p, confinement_);
        CCell& cell = cells_[*selected_];
        Rect candidate = cell.rect;
        snapping_ = snap;
        if (mode_ == DragMode::kMove) {
            // Snapped, the cell follows the pointer from where the drag began, so a snap
            // never leaves it offset from the pointer once the pointer moves on.
            candidate = snap ? MoveCandidate(pressRect_, q.x - dragStart_.x, q.y - dragStart_.y)
                             : MoveCandidate(cell.rect, q.x - last_.x, q.y - last_.y);
        } else if (mode_ == DragMode::kResize) {
            // A resize candidate comes from the clamped point itself, so it does not depend on
            // earlier moves. minimum_ is a reference and is read at each move, so a newly
            // published size applies mid-drag.
            candidate = ResizeCandidate(cell.rect, zone_, q, minimum_);
        }
        if (snap) {
            const Rect snapped =
                SnapCandidate(candidate, mode_, zone_, PixelTargets(), kSnapPixels, minimum_);
            // A snap that would leave the client area is dropped, and the unsnapped candidate is
            // used.
            if (Within(snapped, client_))
                candidate = snapped;
        }
        // A refused candidate leaves the cell where it is, yet last_ still advances below, so the
        // next unsnapped step is measured from the new point.
        if (CandidateAccepted(cell.rect, candidate, client_)) {
            cell.rect = candidate;
            result.cellChanged = true;
        }
        result.dragging = true;
        result.cursor = CursorForZone(zone_);
        last_ = q;
        dragCurrent_ = q;
        return result;
    }
    // Without a capture, the cursor shows the zone under the pointer. A capture without a
    // selection, possible after ClearHighlights, gives the arrow.
    if (!captured_) {
        if (const std::optional<std::size_t> hit = CellUnderPoint(cells_, p)) {
            result.cursor = CursorForZone(ZoneOf(cells_[*hit].rect, p));
        }
    }
    return result;
}

ReleaseResult DiagramModel::Release(Point p, const RecordRectLookup& lookup, bool snap) {
    ReleaseResult result;
    if (captured_ && selected_) {
        // Compared after clamping because last_ holds a clamped point; a release outside the
        // confinement at the same clamped spot adds no step.
        if (ConfinePoint(p, confinement_) != last_)
            MouseMove(p, snap);
        // Compared with the press point, so a drag that comes back to where it began writes
        // nothing.
        if (dragCurrent_ != dragStart_) {
            result.dragEnded = true;
            ApplyDragToSelected(lookup, result);
        }
    }
    // Runs on every release, captured or not. The drag points are kept, and captured_ being false
    // is what makes DragPreview return nothing afterwards.
    EndDrag();
    return result;
}

std::optional<RecordChange> DiagramModel::DragPreview(const RecordRectLookup& lookup) const {
    if (!captured_ || !selected_ || dragCurrent_ == dragStart_)
        return std::nullopt;
    return DraggedRecord(lookup);
}

std::optional<RecordChange> DiagramModel::DraggedRecord(const RecordRectLookup& lookup) const {
    // Callers check selected_ before calling; this dereference relies on it.
    const CCell& cell = cells_[*selected_];
    if (cell.IsPictureInPicture() || mode_ == DragMode::kNone || !lookup)
        return std::nullopt;
    const std::optional<DeviceRect> record = lookup(cell.cardId);
    if (!record || !ScalesUsable(scales_))
        return std::nullopt;
    DeviceRect updated =
        ApplyDrag(DragApplication{mode_, zone_, cell.rect, *record, scales_, extents_, client_});
    if (snapping_) {
        // The cell was snapped in pixels; the card's edges land exactly on the device edge or
        // grid line it was snapped to (within the rounding of two pixels).
        SnapTargets targets = GridTargets(extents_.width, extents_.height);
        // Device targets come from the records of the other shown card cells, not from their pixel
        // rectangles, so the edges match exactly. Picture-in-picture cells are not in keyMap_ and
        // add nothing.
        for (const auto& [cardId, index] : keyMap_) {
            if (index == *selected_ || cells_[index].Hidden())
                continue;
            if (const std::optional<DeviceRect> other = lookup(cardId))
                AddEdges(targets, *other);
        }
        // Two pixels in device units on the coarser axis: with hs 3.2 and vs 2.5 the threshold is
        // ceil(6.4) = 7.
        const int threshold = static_cast<int>(std::ceil(2.0 * std::max(scales_.hs, scales_.vs)));
        const DeviceRect snapped = SnapDevice(updated, mode_, zone_, targets, threshold);
        // The snapped rectangle is kept only if it stays inside the frame with both sizes at least
        // 1; otherwise the unsnapped one stands.
        if (snapped.x >= 0 && snapped.y >= 0 && snapped.w >= 1 && snapped.h >= 1 &&
            snapped.x + snapped.w <= extents_.width && snapped.y + snapped.h <= extents_.height)
            updated = snapped;
    }
    return RecordChange{cell.cardId, updated};
}

void DiagramModel::ApplyDragToSelected(const RecordRectLookup& lookup, ReleaseResult& result) {
    // A picture-in-picture cell stands for no record: it keeps its dragged rectangle and
    // nothing is written or sent.
    const std::optional<RecordChange> change = DraggedRecord(lookup);
    if (!change)
        return;
    CCell& cell = cells_[*selected_];
    // The remainders come from the record as it was before the drag. DraggedRecord returned a
    // change only after lookup gave a record for this card.
    cell.remainders = RemaindersFromRecord(*lookup(cell.cardId), scales_);
    // After a resize (or a snap) the cell shows exactly what the card gets; a moved cell keeps
    // the rectangle it was dragged to.
    if (mode_ == DragMode::kResize || snapping_)
        cell.rect = MapToPixels(change->rect, scales_, client_, cell.remainders);
    result.change = change;
}

SnapTargets DiagramModel::PixelTargets() const {
    // GridTargets is given the client size, and its lines are then shifted by the client's origin
    // into client coordinates.
    SnapTargets targets = GridTargets(client_.Width(), client_.Height());
    for (int& x : targets.x)
        x += client_.left;
    for (int& y : targets.y)
        y += client_.top;
    // Unlike the device targets, these include picture-in-picture cells. *selected_ is read
    // without a check; the only caller, MouseMove, has a selection.
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        if (i != *selected_ && !cells_[i].Hidden())
            AddEdges(targets, cells_[i].rect);
    }
    return targets;
}

// The bounds are inclusive on every side.
bool DiagramModel::Within(const Rect& rect, const Rect& client) {
    return rect.left >= client.left && rect.top >= client.top && rect.right <= client.right &&
           rect.bottom <= client.bottom;
}

const CCell* DiagramModel::CellOfCard(int cardId) const {
    const auto it = keyMap_.find(cardId);
    return it == keyMap_.end() ? nullptr : &cells_[it->second];
}

const CCell* DiagramModel::PictureInPictureCellOfCard(int cardId) const {
    const auto it = pictureInPictureMap_.find(cardId);
    return it == pictureInPictureMap_.end() ? nullptr : &cells_[it->second];
}

std::vector<std::size_t> DiagramModel::PaintOrder() const {
    std::vector<std::size_t> order;
    // List order draws later cells over earlier ones, the reverse of the top-first walk of
    // CellUnderPoint.
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        if (!cells_[i].Hidden())
            order.push_back(i);
    }
    return order;
}

const CCell* DiagramModel::SelectedCell() const {
    return selected_ ? &cells_[*selected_] : nullptr;
}

// pressRect_, snapping_ and the drag points are left alone; Press sets them again before they are
// read.
void DiagramModel::EndDrag() {
    captured_ = false;
    mode_ = DragMode::kNone;
    zone_ = HandleZone::kNone;
    confinement_ = Rect{};
}

void DiagramModel::ForgetDrag() {
    EndDrag();
    last_ = Point{-1, -1};
    dragStart_ = Point{-1, -1};
    dragCurrent_ = Point{-1, -1};
}

Rect DiagramModel::WholeFrame(Remainders& remainders) const {
    return MapToPixels(DeviceRect{0, 0, extents_.width, extents_.height}, scales_, client_,
                       remainders);
}

}  // namespace kov::diagram
