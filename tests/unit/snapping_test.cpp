// Snapping a dragged cell to the other cells and to the eighths of the frame, in pixels and
// then exactly in device units.

#include "core/diagram/snapping.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

#include "core/diagram/diagram_model.h"

namespace kov::diagram {
namespace {

TEST(Snapping, GridLinesDivideAnUnevenFrameWithoutGaps) {
    const SnapTargets grid = GridTargets(1366, 768);
    EXPECT_EQ(grid.x, (std::vector<int>{0, 170, 341, 512, 683, 853, 1024, 1195, 1366}));
    EXPECT_EQ(grid.y, (std::vector<int>{0, 96, 192, 288, 384, 480, 576, 672, 768}));
    EXPECT_TRUE(GridTargets(100, 100, 0).x.empty());
}

TEST(Snapping, EdgesWithinTheThresholdGoToTheNearestTarget) {
    SnapTargets targets{{0, 100, 200}, {0, 50}};
    const CellSize minimum{8, 8};
    struct Case {
        const char* what;
        Rect candidate;
        DragMode mode;
        HandleZone zone;
        Rect snapped;
    };
    const Case cases[] = {
        {"a move puts the near edge on a target",
         {103, 48, 153, 80},
         DragMode::kMove,
         HandleZone::kInside,
         {100, 50, 150, 82}},
        {"a move puts the far edge on a target when that is nearer",
         {145, 10, 198, 30},
         DragMode::kMove,
         HandleZone::kInside,
         {147, 10, 200, 30}},
        {"too far from every target, nothing moves",
         {120, 10, 170, 30},
         DragMode::kMove,
         HandleZone::kInside,
         {120, 10, 170, 30}},
        {"a resize moves only the dragged edge",
         {103, 10, 196, 30},
         DragMode::kResize,
         HandleZone::kRight,
         {103, 10, 200, 30}},
        {"a corner resize snaps both its edges",
         {20, 10, 97, 53},
         DragMode::kResize,
         HandleZone::kBottomRight,
         {20, 10, 100, 50}},
        {"a resize never goes below the minimum size",
         {96, 10, 104, 30},
         DragMode::kResize,
         HandleZone::kLeft,
         {96, 10, 104, 30}},
        {"no drag, no snap",
         {103, 48, 153, 80},
         DragMode::kNone,
         HandleZone::kNone,
         {103, 48, 153, 80}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SnapCandidate(c.candidate, c.mode, c.zone, targets, kSnapPixels, minimum),
                  c.snapped)
            << c.what;
    }
    EXPECT_EQ(SnapDevice({963, 538, 640, 360}, DragMode::kMove, HandleZone::kInside,
                         {{0, 960}, {0, 540}}, 7),
              (DeviceRect{960, 540, 640, 360}));
}

// A 1920 x 1080 wall in a 600 x 338 diagram (3.2 units per pixel): card 1 holds the top left
// quarter, card 2 is dragged towards its right edge with the modifier held.
struct Wall {
    Wall() : model(DiagramKind::kOutput, minimum) {
        rects = {{1, {0, 0, 960, 540}}, {2, {1000, 600, 640, 360}}};
        const std::vector<int> ids{1, 2};
        model.CreateCells(ids, Lookup(), Scales{3.2, 3.2}, Extents{1920, 1080},
                          Rect{0, 0, 600, 338});
        for (int id : ids)
            model.SetCardHidden(id, false);
    }
    RecordRectLookup Lookup() const {
        return [this](int id) -> std::optional<DeviceRect> {
            const auto it = rects.find(id);
            return it == rects.end() ? std::nullopt : std::optional(it->second);
        };
    }

    CellSize minimum = kInitialMinimumCellSize;
    std::map<int, DeviceRect> rects;
    DiagramModel model;
};

TEST(Snapping, ASnappedDragGivesTheCardExactlyTheEdgeItShowedAndTheReleaseSendsIt) {
    struct Case {
        bool snap;
        DeviceRect released;
    };
    // Without the modifier the rounding of the pixels shows (968 and 587); with it the card
    // lies flush with card 1's right edge (960) and on the grid line at 7/8 of the height.
    for (const Case& c : {Case{false, {968, 587, 640, 360}}, Case{true, {960, 585, 640, 360}}}) {
        Wall wall;
        ASSERT_TRUE(wall.model.Press({400, 240}).cellPressed);
        EXPECT_FALSE(wall.model.DragPreview(wall.Lookup()));  // nothing has moved yet
        wall.model.MouseMove({390, 236}, c.snap);
        const auto preview = wall.model.DragPreview(wall.Lookup());
        ASSERT_TRUE(preview);
        EXPECT_EQ(preview->rect, c.released) << c.snap;
        const ReleaseResult released = wall.model.Release({390, 236}, wall.Lookup(), c.snap);
        ASSERT_TRUE(released.change);
        EXPECT_EQ(released.change->rect, preview->rect) << "the release sends what was shown";
        EXPECT_FALSE(wall.model.DragPreview(wall.Lookup()));
    }
}

TEST(Snapping, ASnappedMoveFollowsThePointerOnceItLeavesTheTarget) {
    Wall wall;
    wall.model.Press({400, 240});
    wall.model.MouseMove({390, 240}, true);  // left 302 snaps to 300
    EXPECT_EQ(wall.model.CellOfCard(2)->rect.left, 300);
    wall.model.MouseMove({420, 240}, true);  // 20 pixels right of the press: no target near
    EXPECT_EQ(wall.model.CellOfCard(2)->rect.left, 312 + 20);
}

}  // namespace
}  // namespace kov::diagram
