/*
 * Snaps a dragged rectangle's edges onto per-axis lists of target positions. GridTargets and
 * AddEdges fill a SnapTargets, and SnapCandidate then works each axis on its own through Nearest
 * and a distance threshold. A move shifts both edges by one amount, so the size is kept. A resize
 * moves each edge of the zone by itself and refuses a snap that would leave less than the minimum.
 * SnapDevice reuses SnapCandidate on device-unit rectangles by turning x, y, w and h into edges
 * and back.
 */
#include "core/diagram/snapping.h"

#include <cstdint>
#include <cstdlib>
#include <optional>

namespace kov::diagram {
namespace {

// The target nearest to edge within threshold, if any.
std::optional<int> Nearest(int edge, const std::vector<int>& targets, int threshold) {
    // Distances are taken in 64 bits, so targets and edges far apart cannot overflow. On a tie the
    // earlier target stays, since a later one must be strictly closer. Example: edge 10, targets
    // {4, 16, 13}, threshold 6 gives 4 first (distance 6), keeps it over 16 (also 6), then takes
    // 13 (distance 3).
    std::optional<int> best;
    for (int t : targets) {
        const std::int64_t d = std::llabs(static_cast<std::int64_t>(t) - edge);
        if (d <= threshold && (!best || d < std::llabs(static_cast<std::int64_t>(*best) - edge)))
            best = t;
    }
    return best;
}

// The shift that puts near or far on a target, the smaller one; 0 when neither is close.
int MoveShift(int near, int far, const std::vector<int>& targets, int threshold) {
    // The near edge wins a tie. Example: left 10, right 50, targets {13, 48}, threshold 6: the
    // left edge is 3 away, the right edge 2, so the shift is -2.
    const std::optional<int> a = Nearest(near, targets, threshold);
    const std::optional<int> b = Nearest(far, targets, threshold);
    if (a && (!b || std::abs(*a - near) <= std::abs(*b - far)))
        return *a - near;
    return b ? *b - far : 0;
}

// Moves one edge of a resize onto a target, unless that leaves less than minimum between it and
// the opposite edge.
int SnapEdge(int edge, int opposite, bool near, const std::vector<int>& targets, int threshold,
             int minimum) {
    const std::optional<int> t = Nearest(edge, targets, threshold);
    if (!t)
        return edge;
    // The size is measured from the snapped position, not the current one. Example: right edge 30,
    // left 20, target 22, minimum 4 gives size 2, so the edge stays at 30.
    const int size = near ? opposite - *t : *t - opposite;
    return size >= minimum ? *t : edge;
}

}  // namespace

SnapTargets GridTargets(int width, int height, int divisions) {
    SnapTargets targets;
    // Fewer than one division gives no targets and avoids a division by zero.
    if (divisions < 1)
        return targets;
    for (int k = 0; k <= divisions; ++k) {
        // The product is formed in 64 bits before dividing, so large extents do not overflow.
        // Example: width 1023, k 3, 8 divisions gives 3069 / 8 = 383.
        targets.x.push_back(static_cast<int>(static_cast<std::int64_t>(width) * k / divisions));
        targets.y.push_back(static_cast<int>(static_cast<std::int64_t>(height) * k / divisions));
    }
    return targets;
}

void AddEdges(SnapTargets& targets, const Rect& rect) {
    // Normalizing first means left is added before right, whichever way the rectangle was drawn.
    const Rect r = rect.Normalized();
    targets.x.insert(targets.x.end(), {r.left, r.right});
    targets.y.insert(targets.y.end(), {r.top, r.bottom});
}

void AddEdges(SnapTargets& targets, const DeviceRect& rect) {
    targets.x.insert(targets.x.end(), {rect.x, rect.x + rect.w});
    targets.y.insert(targets.y.end(), {rect.y, rect.y + rect.h});
}

Rect SnapCandidate(const Rect& candidate, DragMode mode, HandleZone zone,
                   const SnapTargets& targets, int threshold, CellSize minimum) {
    Rect r = candidate.Normalized();
    if (mode == DragMode::kMove) {
        const int dx = MoveShift(r.left, r.right, targets.x, threshold);
        const int dy = MoveShift(r.top, r.bottom, targets.y, threshold);
        return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    }
    if (mode != DragMode::kResize)
        return candidate;
    // A minimum below 1 is raised to 1, so a resize never snaps an edge onto its opposite edge.
    const int minWidth = std::max(minimum.width, 1);
    const int minHeight = std::max(minimum.height, 1);
    if (MovesLeft(zone))
        r.left = SnapEdge(r.left, r.right, true, targets.x, threshold, minWidth);
    // The right edge is checked against the left edge as it now stands, after the left edge may
    // already have snapped.
    if (MovesRight(zone))
        r.right = SnapEdge(r.right, r.left, false, targets.x, threshold, minWidth);
    if (MovesTop(zone))
        r.top = SnapEdge(r.top, r.bottom, true, targets.y, threshold, minHeight);
    if (MovesBottom(zone))
        r.bottom = SnapEdge(r.bottom, r.top, false, targets.y, threshold, minHeight);
    return r;
}

DeviceRect SnapDevice(const DeviceRect& rect, DragMode mode, HandleZone zone,
                      const SnapTargets& targets, int threshold) {
    const Rect edges{rect.x, rect.y, rect.x + rect.w, rect.y + rect.h};
    // A minimum of 1 unit per axis, since a card rectangle has no cell-size rule of its own.
    const Rect snapped = SnapCandidate(edges, mode, zone, targets, threshold, CellSize{1, 1});
    return DeviceRect{snapped.left, snapped.top, snapped.Width(), snapped.Height()};
}

}  // namespace kov::diagram
