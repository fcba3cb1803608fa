#pragma once
// Snapping a dragged cell: its edges are drawn to the edges of the other cells and to an even
// grid of the whole frame (eighths), when they come within a few pixels. The pointer's cell is
// snapped in pixels as it moves; the card's rectangle is then snapped in device units, so a
// snapped edge lands exactly on the other card's edge or on the grid line, never a few units
// beside it.

#include <vector>

#include "core/diagram/cell.h"
#include "core/diagram/cell_geometry.h"

namespace kov::diagram {

// The whole frame is divided into this many parts each way.
inline constexpr int kSnapDivisions = 8;
// How close, in pixels, an edge must come to be drawn to a target.
inline constexpr int kSnapPixels = 6;

// Positions an edge may snap to, per axis.
struct SnapTargets {
    std::vector<int> x;
    std::vector<int> y;
};

// The grid lines 0, E/d, 2E/d ... E of an extent of width by height (truncated), both axes.
SnapTargets GridTargets(int width, int height, int divisions = kSnapDivisions);
void AddEdges(SnapTargets& targets, const Rect& rect);
void AddEdges(SnapTargets& targets, const DeviceRect& rect);

// The candidate with its edges drawn to the targets: a move shifts the whole rectangle by the
// smallest distance that puts its near or far edge on a target (per axis); a resize moves only
// the edges of its zone, and never below minimum. Edges farther than threshold stay.
Rect SnapCandidate(const Rect& candidate, DragMode mode, HandleZone zone,
                   const SnapTargets& targets, int threshold, CellSize minimum);

// The same for a card's rectangle in device units (the size of a moved card is kept; a resized
// one keeps at least 1 unit).
DeviceRect SnapDevice(const DeviceRect& rect, DragMode mode, HandleZone zone,
                      const SnapTargets& targets, int threshold);

}  // namespace kov::diagram
