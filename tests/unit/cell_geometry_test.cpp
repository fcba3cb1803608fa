/*
 * Checks the pure geometry behind the card diagram: fitting a frame of device units into a host
 * client area, mapping device rectangles to pixels with their division remainders, finding the
 * handle zone and the cell under a point, building and accepting move and resize candidates,
 * turning a dragged cell back into device units, and choosing labels, images and colours. The
 * functions share Rect, DeviceRect, Scales and Remainders values and keep no state between calls,
 * except PublishMinimumCellSize, which writes into a CellSize the caller holds. A cell's pixels
 * come from MapToPixels, a drag changes the pixels, and ApplyDrag converts them back using the
 * record's remainders and the frame extents.
 */
#include "core/diagram/cell_geometry.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "core/diagram/cell.h"
#include "core/diagram/field_layout.h"

namespace kov::diagram {
namespace {

// Scales of the input diagram of a 1024 x 768 frame in a 350 x 250 diagram.
const Scales kInputScales{1024.0 / 350.0, 768.0 / 250.0};
// Client area the input diagram fills exactly; also the bounds used by the accept and confine
// tests.
const Rect kInputClient{0, 0, 350, 250};
// Two device units per pixel in a 600 x 400 diagram of a 1200 x 800 frame.
const Scales kTwo{2.0, 2.0};
// With scale 2 this client covers the 1200 x 800 extents exactly, so a far edge at 600 or 400
// pixels is flush with the frame.
const Rect kWideClient{0, 0, 600, 400};
const Extents kWideExtents{1200, 800};

// ---------------------------------------------------------------------------------------
// Host layout

struct LayoutCase {
    // Used as the GoogleTest case name.
    std::string name;
    // The host's client rectangle, including its origin.
    Rect hostClient;
    // Frame size in device units.
    int width;
    int height;
    // Width available is the host width rounded down to an even number and height is the host
    // height less 50; the frame's aspect then decides which side limits.
    Rect diagram;
    // Device units per pixel in each direction, frame size over diagram size; both are 0 when no
    // diagram fits.
    Scales scales;
    // round(64 * diagram width / frame width) by round(48 * diagram height / frame height), each
    // at least 1; empty when the layout is not usable.
    std::optional<CellSize> minimum;
};

class CellLayoutTest : public testing::TestWithParam<LayoutCase> {};

// Usable must agree exactly with whether a minimum cell size was produced.
TEST_P(CellLayoutTest, ComputesDiagramScalesAndMinimum) {
    const LayoutCase& c = GetParam();
    const FieldLayout layout = ComputeFieldLayout(c.hostClient, c.width, c.height);
    EXPECT_EQ(layout.diagram, c.diagram);
    EXPECT_DOUBLE_EQ(layout.scales.hs, c.scales.hs);
    EXPECT_DOUBLE_EQ(layout.scales.vs, c.scales.vs);
    EXPECT_EQ(layout.minimumCell, c.minimum);
    EXPECT_EQ(layout.Usable(), c.minimum.has_value());
}

// Worked example for the first case: the host 351 x 300 leaves 350 x 250; 768 / 250 = 3.07 exceeds
// 1024 / 350 = 2.93, so the height limits and the width becomes 333; the minimum is round(64 * 333
// / 1024) = 21 by round(48 * 250 / 768) = 16. A zero frame side, a host width of 1, or a height
// that truncates to 0 all give zero scales and no minimum.
INSTANTIATE_TEST_SUITE_P(
    CellCases, CellLayoutTest,
    testing::Values(
        // Odd width loses a pixel; the height limits (768 / 250 > 1024 / 350), and the
        // width follows the frame's aspect: trunc(1024 * 250 / 768) = 333.
        LayoutCase{"InputFrameHeightLimited",
                   {0, 0, 351, 300},
                   1024,
                   768,
                   {0, 0, 333, 250},
                   {1024.0 / 333.0, 768.0 / 250.0},
                   CellSize{21, 16}},
        // The width limits: height trunc(1080 / 6.4) = 168.
        LayoutCase{"WideScreenWidthLimited",
                   {0, 0, 601, 400},
                   3840,
                   1080,
                   {0, 0, 600, 168},
                   {6.4, 1080.0 / 168.0},
                   CellSize{10, 7}},
        // trunc(1920 * 350 / 2160) = 311 pixels wide.
        LayoutCase{"TallScreenHeightLimited",
                   {0, 0, 601, 400},
                   1920,
                   2160,
                   {0, 0, 311, 350},
                   {1920.0 / 311.0, 2160.0 / 350.0},
                   CellSize{10, 8}},
        LayoutCase{"KeepsHostOrigin",
                   {10, 20, 361, 320},
                   1024,
                   768,
                   {10, 20, 343, 270},
                   {1024.0 / 333.0, 768.0 / 250.0},
                   CellSize{21, 16}},
        // 768 * 400 / 1024 is exactly 300: never one pixel short.
        LayoutCase{"ExactFitIsExact",
                   {0, 0, 400, 400},
                   1024,
                   768,
                   {0, 0, 400, 300},
                   {2.56, 2.56},
                   CellSize{25, 19}},
        // Width and height limits agree exactly.
        LayoutCase{"BothLimitsAgree",
                   {0, 0, 400, 350},
                   1024,
                   768,
                   {0, 0, 400, 300},
                   {2.56, 2.56},
                   CellSize{25, 19}},
        // No height left below the margin: the width alone decides.
        LayoutCase{"HostNoTallerThanMargin",
                   {0, 0, 400, 50},
                   1024,
                   768,
                   {0, 0, 400, 300},
                   {2.56, 2.56},
                   CellSize{25, 19}},
        // 64 * 100 / 9999 rounds to 1, 48 * 1 / 100 rounds to 0 and is raised to 1.
        LayoutCase{"MinimumAtLeastOnePixel",
                   {0, 0, 100, 400},
                   9999,
                   100,
                   {0, 0, 100, 1},
                   {99.99, 100.0},
                   CellSize{1, 1}},
        LayoutCase{
            "WholeScreenZero", {0, 0, 601, 400}, 0, 0, {0, 0, 600, 0}, {0.0, 0.0}, std::nullopt},
        LayoutCase{"WholeScreenHeightZero",
                   {0, 0, 601, 400},
                   3840,
                   0,
                   {0, 0, 600, 0},
                   {0.0, 0.0},
                   std::nullopt},
        LayoutCase{"WholeScreenWidthZero",
                   {0, 0, 601, 400},
                   0,
                   1080,
                   {0, 0, 600, 0},
                   {0.0, 0.0},
                   std::nullopt},
        LayoutCase{
            "HostWidthOne", {0, 0, 1, 400}, 1024, 768, {0, 0, 0, 0}, {0.0, 0.0}, std::nullopt},
        LayoutCase{"LessThanOneRow",
                   {0, 0, 100, 400},
                   9999,
                   10,
                   {0, 0, 100, 0},
                   {0.0, 0.0},
                   std::nullopt}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

// Resolution code 1 gives the same layout as a 1024 x 768 frame, so the input layout is just the
// table entry's size passed through.
TEST(CellLayout, InputLayoutUsesTheResolutionEntry) {
    const std::optional<FieldLayout> layout = ComputeInputFieldLayout({0, 0, 351, 300}, 1);
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(*layout, ComputeFieldLayout({0, 0, 351, 300}, 1024, 768));
}

// Code 0, code 22 and code 99 find no table entry and so give no layout at all.
TEST(CellLayout, InputLayoutOfUnknownCodeIsNothing) {
    for (const int code : {0, 22, 99}) {
        EXPECT_FALSE(ComputeInputFieldLayout({0, 0, 351, 300}, code).has_value()) << code;
    }
}

// The output diagram fits the whole-screen size rather than any resolution entry.
TEST(CellLayout, OutputLayoutUsesTheWholeScreen) {
    EXPECT_EQ(ComputeOutputFieldLayout({0, 0, 601, 400}, WholeScreen{3840, 1080}),
              ComputeFieldLayout({0, 0, 601, 400}, 3840, 1080));
}

// Publishing writes the minimum into the shared size and returns true only for a usable layout; an
// unusable one returns false and leaves the earlier 10 x 7 in place.
TEST(CellLayout, OnlyUsableLayoutsPublishTheMinimum) {
    CellSize shared = kInitialMinimumCellSize;
    EXPECT_TRUE(PublishMinimumCellSize(ComputeFieldLayout({0, 0, 601, 400}, 3840, 1080), shared));
    EXPECT_EQ(shared, (CellSize{10, 7}));
    EXPECT_FALSE(PublishMinimumCellSize(ComputeFieldLayout({0, 0, 601, 400}, 0, 0), shared));
    EXPECT_EQ(shared, (CellSize{10, 7}));
}

// ---------------------------------------------------------------------------------------
// Device to pixels

struct MapCase {
    std::string name;
    // Record rectangle as position and size in device units.
    DeviceRect device;
    Scales scales;
    Rect client;
    // Remainders going in; positions 0 and 1 keep theirs, as the second case shows.
    Remainders before;
    Rect expected;
    // Order is horizontal position, width, vertical position, height, each the remainder of
    // dividing by its scale.
    Remainders after;
};

class CellMapTest : public testing::TestWithParam<MapCase> {};

// The remainders are updated in place, so the test checks both the returned pixels and the value
// passed in.
TEST_P(CellMapTest, MapsRectangleAndRemainders) {
    const MapCase& c = GetParam();
    Remainders remainders = c.before;
    EXPECT_EQ(MapToPixels(c.device, c.scales, c.client, remainders), c.expected);
    EXPECT_EQ(remainders, c.after);
}

// Worked example: device 101, 51, 200, 100 at scale 2 gives left 50 and top 25, right 50 + 100 =
// 150 and bottom 25 + 50 = 75; remainders 101 % 2 = 1, 200 % 2 = 0, 51 % 2 = 1, 100 % 2 = 0. A far
// edge one pixel short of the client snaps to it, two pixels short stays, a negative size is
// flipped, and zero scales give an empty rectangle with the remainders untouched.
INSTANTIATE_TEST_SUITE_P(
    CellCases, CellMapTest,
    testing::Values(
        // Position 101 at hs = 2: pixel 50, remainder 1.
        MapCase{"PositionRemainder",
                {101, 51, 200, 100},
                kTwo,
                kWideClient,
                {},
                {50, 25, 150, 75},
                {1, 0, 1, 0}},
        // Positions 0 and 1 are drawn at pixel 0; their remainders stay as they were.
        MapCase{"PositionOneAtPixelZero",
                {1, 0, 100, 100},
                kTwo,
                kWideClient,
                {7, 3, 9, 4},
                {0, 0, 50, 50},
                {7, 0, 9, 0}},
        MapCase{"OddWidthRemainder",
                {100, 0, 51, 11},
                {3.0, 3.0},
                kWideClient,
                {},
                {33, 0, 50, 3},
                {1, 0, 0, 2}},
        MapCase{"WholeFrameFillsClient",
                {0, 0, 1024, 768},
                kInputScales,
                kInputClient,
                {},
                {0, 0, 350, 250},
                {0, 0, 0, 0}},
        MapCase{"FarEdgeOnePixelShortSnaps",
                {0, 0, 1198, 798},
                kTwo,
                kWideClient,
                {},
                {0, 0, 600, 400},
                {0, 0, 0, 0}},
        MapCase{"FarEdgeTwoPixelsShortStays",
                {0, 0, 1196, 796},
                kTwo,
                kWideClient,
                {},
                {0, 0, 598, 398},
                {0, 0, 0, 0}},
        MapCase{"FarEdgeBeyondClientSnaps",
                {100, 0, 2000, 1000},
                kTwo,
                kWideClient,
                {},
                {50, 0, 600, 400},
                {0, 0, 0, 0}},
        MapCase{"NegativeSizeIsNormalised",
                {200, 0, -100, 50},
                kTwo,
                kWideClient,
                {},
                {50, 0, 100, 25},
                {0, 0, 0, 0}},
        MapCase{"NoScalesGiveNoArea",
                {101, 51, 200, 100},
                {0.0, 0.0},
                kWideClient,
                {5, 6, 7, 8},
                {0, 0, 0, 0},
                {5, 6, 7, 8}}),
    [](const testing::TestParamInfo<MapCase>& info) { return info.param.name; });

// Extreme record values with tiny scales must clamp instead of overflowing int; the result is
// still normalised, with the left at the client's right edge and the right at INT_MAX.
TEST(CellMap, HugeRecordValuesSaturateInsteadOfOverflowing) {
    Remainders remainders;
    const Rect r =
        MapToPixels({INT_MAX, INT_MIN, INT_MAX, INT_MAX}, {0.001, 0.001}, kWideClient, remainders);
    EXPECT_EQ(r, r.Normalized());
    EXPECT_EQ(r.left, 600);
    EXPECT_EQ(r.right, INT_MAX);
}

// ---------------------------------------------------------------------------------------
// Remainders from the record

struct RemainderCase {
    std::string name;
    DeviceRect device;
    Scales scales;
    // Same order as in MapCase: horizontal position, width, vertical position, height.
    Remainders expected;
};

class CellRemainderTest : public testing::TestWithParam<RemainderCase> {};

// Recomputes the remainders from the record alone, with no drawing; for 100, 0, 50, 10 at scale 3
// that is 100 % 3 = 1, 50 % 3 = 2, 0 % 3 = 0 and 10 % 3 = 1.
TEST_P(CellRemainderTest, RecomputesFromRecord) {
    EXPECT_EQ(RemaindersFromRecord(GetParam().device, GetParam().scales), GetParam().expected);
}

// A zero in either scale gives all-zero remainders, even when the other scale is 2.
INSTANTIATE_TEST_SUITE_P(
    CellCases, CellRemainderTest,
    testing::Values(RemainderCase{"HalfScale", {101, 51, 200, 100}, kTwo, {1, 0, 1, 0}},
                    RemainderCase{"ThirdScale", {100, 0, 50, 10}, {3.0, 3.0}, {1, 2, 0, 1}},
                    // Unlike drawing, position 1 keeps its remainder here.
                    RemainderCase{"PositionOne", {1, 1, 200, 100}, kTwo, {1, 0, 1, 0}},
                    RemainderCase{"NoScales", {101, 51, 200, 100}, {0.0, 2.0}, {0, 0, 0, 0}}),
    [](const testing::TestParamInfo<RemainderCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------
// Handle zones

struct ZoneCase {
    std::string name;
    Rect cell;
    Point point;
    HandleZone zone;
};

class CellZoneTest : public testing::TestWithParam<ZoneCase> {};

// A point may fall in several bands at once, so the order in which zones are tested decides the
// answer.
TEST_P(CellZoneTest, FirstZoneInOrderWins) {
    EXPECT_EQ(ZoneOf(GetParam().cell, GetParam().point), GetParam().zone);
}

// A 100 x 80 cell; the cases pin the band edges: 104 pixels in from two edges is a corner, 105 is
// an edge band, 106 is inside.
constexpr Rect kZoneCell{100, 100, 200, 180};
// An 8 x 8 cell, small enough that its corner bands overlap one another.
constexpr Rect kNarrowCell{100, 100, 108, 108};

// The cell's right and bottom edges at 200 and 180 still belong to it, while one pixel beyond any
// edge gives kNone.
INSTANTIATE_TEST_SUITE_P(
    CellCases, CellZoneTest,
    testing::Values(
        ZoneCase{"LeftEdge", kZoneCell, {100, 140}, HandleZone::kLeft},
        // In the left, top, inside and top-left bands at once: left comes first.
        ZoneCase{"LeftBeforeTopInsideCorner", kZoneCell, {105, 105}, HandleZone::kLeft},
        ZoneCase{"LeftEdgeLowestRow", kZoneCell, {100, 175}, HandleZone::kLeft},
        ZoneCase{"TopEdge", kZoneCell, {150, 100}, HandleZone::kTop},
        ZoneCase{"TopBeforeInside", kZoneCell, {150, 105}, HandleZone::kTop},
        ZoneCase{"RightEdge", kZoneCell, {200, 140}, HandleZone::kRight},
        ZoneCase{"RightBeforeInside", kZoneCell, {195, 140}, HandleZone::kRight},
        ZoneCase{"BottomEdge", kZoneCell, {150, 180}, HandleZone::kBottom},
        ZoneCase{"BottomBeforeInside", kZoneCell, {150, 175}, HandleZone::kBottom},
        ZoneCase{"Inside", kZoneCell, {150, 140}, HandleZone::kInside},
        ZoneCase{"InsideNearCorner", kZoneCell, {106, 106}, HandleZone::kInside},
        ZoneCase{"TopLeftCorner", kZoneCell, {100, 100}, HandleZone::kTopLeft},
        ZoneCase{"TopLeftCornerInner", kZoneCell, {104, 104}, HandleZone::kTopLeft},
        ZoneCase{"BottomLeftCorner", kZoneCell, {100, 180}, HandleZone::kBottomLeft},
        ZoneCase{"BottomLeftCornerInner", kZoneCell, {104, 176}, HandleZone::kBottomLeft},
        ZoneCase{"TopRightCorner", kZoneCell, {200, 100}, HandleZone::kTopRight},
        ZoneCase{"TopRightCornerInner", kZoneCell, {196, 104}, HandleZone::kTopRight},
        ZoneCase{"BottomRightCorner", kZoneCell, {200, 180}, HandleZone::kBottomRight},
        ZoneCase{"LeftOfCell", kZoneCell, {99, 140}, HandleZone::kNone},
        ZoneCase{"RightOfCell", kZoneCell, {201, 140}, HandleZone::kNone},
        ZoneCase{"AboveCell", kZoneCell, {150, 99}, HandleZone::kNone},
        ZoneCase{"NarrowTopLeft", kNarrowCell, {104, 104}, HandleZone::kTopLeft},
        ZoneCase{"NarrowBottomLeft", kNarrowCell, {104, 107}, HandleZone::kBottomLeft},
        ZoneCase{"NarrowBottomRight", kNarrowCell, {107, 107}, HandleZone::kBottomRight}),
    [](const testing::TestParamInfo<ZoneCase>& info) { return info.param.name; });

struct ZoneBehaviourCase {
    HandleZone zone;
    CursorShape cursor;
    DragMode mode;
};

class CellZoneBehaviourTest : public testing::TestWithParam<ZoneBehaviourCase> {};

// Edge and corner zones resize with a matching sizing cursor, the inside moves with a hand cursor,
// and no zone gives an arrow and no drag.
TEST_P(CellZoneBehaviourTest, CursorAndDrag) {
    EXPECT_EQ(CursorForZone(GetParam().zone), GetParam().cursor);
    EXPECT_EQ(DragModeForZone(GetParam().zone), GetParam().mode);
}

INSTANTIATE_TEST_SUITE_P(
    CellZones, CellZoneBehaviourTest,
    testing::Values(
        ZoneBehaviourCase{HandleZone::kLeft, CursorShape::kSizeWestEast, DragMode::kResize},
        ZoneBehaviourCase{HandleZone::kTop, CursorShape::kSizeNorthSouth, DragMode::kResize},
        ZoneBehaviourCase{HandleZone::kRight, CursorShape::kSizeWestEast, DragMode::kResize},
        ZoneBehaviourCase{HandleZone::kBottom, CursorShape::kSizeNorthSouth, DragMode::kResize},
        ZoneBehaviourCase{HandleZone::kInside, CursorShape::kHand, DragMode::kMove},
        ZoneBehaviourCase{HandleZone::kTopLeft, CursorShape::kSizeNwSe, DragMode::kResize},
        ZoneBehaviourCase{HandleZone::kBottomLeft, CursorShape::kSizeNeSw, DragMode::kResize},
        ZoneBehaviourCase{HandleZone::kTopRight, CursorShape::kSizeNeSw, DragMode::kResize},
        ZoneBehaviourCase{HandleZone::kBottomRight, CursorShape::kSizeNwSe, DragMode::kResize},
        ZoneBehaviourCase{HandleZone::kNone, CursorShape::kArrow, DragMode::kNone}));

// ---------------------------------------------------------------------------------------
// Cell under a point

CCell MakeCell(int cardId, Rect rect, bool hidden) {
    // SetHidden sets the hidden state, since cells hidden here must be skipped by the hit test.
    CCell cell;
    cell.cardId = cardId;
    cell.rect = rect;
    cell.SetHidden(hidden);
    return cell;
}

struct HitCase {
    std::string name;
    Point point;
    std::optional<std::size_t> expected;
};

class CellHitTest : public testing::TestWithParam<HitCase> {};

// Cell 3 covers everything but is hidden, so only cells 1 and 2 can be hit, and where they overlap
// the later one in the list wins.
TEST_P(CellHitTest, LastVisibleCellInListWins) {
    const std::vector<CCell> cells{MakeCell(1, {0, 0, 100, 100}, false),
                                   MakeCell(2, {50, 50, 150, 150}, false),
                                   MakeCell(3, {0, 0, 200, 200}, true)};
    EXPECT_EQ(CellUnderPoint(cells, GetParam().point), GetParam().expected);
}

// Unlike ZoneOf, the hit test treats right and bottom edges as outside: x = 100 misses the first
// cell and 150, 150 misses the second.
INSTANTIATE_TEST_SUITE_P(
    CellCases, CellHitTest,
    testing::Values(HitCase{"OverlapTakesLater", {60, 60}, 1}, HitCase{"OnlyFirst", {10, 10}, 0},
                    HitCase{"OnlySecond", {120, 120}, 1},
                    HitCase{"FirstRightEdgeExcluded", {100, 10}, std::nullopt},
                    HitCase{"FirstLastPixel", {99, 49}, 0},
                    HitCase{"OnlyHiddenCell", {180, 180}, std::nullopt},
                    HitCase{"SecondRightEdgeExcluded", {150, 150}, std::nullopt}),
    [](const testing::TestParamInfo<HitCase>& info) { return info.param.name; });

// An empty list gives no result, and a zero-size cell contains no point, not even its own corner.
TEST(CellHit, EmptyListAndEmptyCellsAreNeverHit) {
    EXPECT_EQ(CellUnderPoint({}, {0, 0}), std::nullopt);
    const std::vector<CCell> cells{MakeCell(1, {0, 0, 0, 0}, false)};
    EXPECT_EQ(CellUnderPoint(cells, {0, 0}), std::nullopt);
}

// ---------------------------------------------------------------------------------------
// Candidates

struct ResizeCase {
    std::string name;
    HandleZone zone;
    Point point;
    // Smallest width and height the resize may leave; 0 still leaves one pixel.
    CellSize minimum;
    Rect expected;
};

class CellResizeTest : public testing::TestWithParam<ResizeCase> {};

// Only the edges belonging to the zone follow the point; a moving edge stops at the minimum
// distance from the opposite edge and never crosses it.
TEST_P(CellResizeTest, MovesOnlyTheZoneEdgesAndStopsAtMinimum) {
    EXPECT_EQ(ResizeCandidate(kZoneCell, GetParam().zone, GetParam().point, GetParam().minimum),
              GetParam().expected);
}

// The 8 x 8 minimum used by most resize cases.
constexpr CellSize kEight{8, 8};

// Worked example: dragging the right edge of 100..200 to x = 105 would leave 5 pixels, so the edge
// stops at 100 + 8 = 108; dragging the left edge to 195 stops at 200 - 8 = 192. Inside and no zone
// return the cell unchanged.
INSTANTIATE_TEST_SUITE_P(
    CellCases, CellResizeTest,
    testing::Values(
        ResizeCase{"RightGrows", HandleZone::kRight, {250, 0}, kEight, {100, 100, 250, 180}},
        ResizeCase{
            "RightStopsAtMinimum", HandleZone::kRight, {105, 0}, kEight, {100, 100, 108, 180}},
        ResizeCase{
            "RightNeverCrossesLeft", HandleZone::kRight, {50, 0}, kEight, {100, 100, 108, 180}},
        ResizeCase{"LeftGrows", HandleZone::kLeft, {50, 0}, kEight, {50, 100, 200, 180}},
        ResizeCase{"LeftStopsAtMinimum", HandleZone::kLeft, {195, 0}, kEight, {192, 100, 200, 180}},
        ResizeCase{"TopStopsAtMinimum", HandleZone::kTop, {0, 178}, kEight, {100, 172, 200, 180}},
        ResizeCase{"BottomGrows", HandleZone::kBottom, {0, 300}, kEight, {100, 100, 200, 300}},
        ResizeCase{"TopLeft", HandleZone::kTopLeft, {90, 90}, kEight, {90, 90, 200, 180}},
        ResizeCase{"BottomLeft", HandleZone::kBottomLeft, {90, 170}, kEight, {90, 100, 200, 170}},
        ResizeCase{"TopRight", HandleZone::kTopRight, {210, 90}, kEight, {100, 90, 210, 180}},
        ResizeCase{"BottomRightStopsAtMinimum",
                   HandleZone::kBottomRight,
                   {101, 101},
                   kEight,
                   {100, 100, 108, 108}},
        ResizeCase{"LargerMinimum",
                   HandleZone::kBottomRight,
                   {101, 101},
                   CellSize{22, 16},
                   {100, 100, 122, 116}},
        ResizeCase{"ZeroMinimumKeepsOnePixel",
                   HandleZone::kRight,
                   {100, 0},
                   CellSize{0, 0},
                   {100, 100, 101, 180}},
        ResizeCase{"InsideChangesNothing", HandleZone::kInside, {0, 0}, kEight, kZoneCell},
        ResizeCase{"NoZoneChangesNothing", HandleZone::kNone, {0, 0}, kEight, kZoneCell}),
    [](const testing::TestParamInfo<ResizeCase>& info) { return info.param.name; });

TEST(CellCandidate, MoveShiftsTheRectangle) {
    // Adds the offsets to both corners, so the size is kept: 10 + 5 = 15 and 20 - 7 = 13.
    EXPECT_EQ(MoveCandidate({10, 20, 30, 40}, 5, -7), (Rect{15, 13, 35, 33}));
}

struct AcceptCase {
    std::string name;
    Rect candidate;
    bool accepted;
};

class CellAcceptTest : public testing::TestWithParam<AcceptCase> {};

// A candidate is accepted only when it differs from the current cell and lies within the client,
// touching edges included: right 350 passes, 351 fails.
TEST_P(CellAcceptTest, OnlyChangedCandidatesInsideTheClient) {
    EXPECT_EQ(CandidateAccepted({10, 10, 50, 50}, GetParam().candidate, kInputClient),
              GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(
    CellCases, CellAcceptTest,
    testing::Values(AcceptCase{"Unchanged", {10, 10, 50, 50}, false},
                    AcceptCase{"AtLeftTopEdges", {0, 0, 40, 40}, true},
                    AcceptCase{"AtRightBottomEdges", {310, 210, 350, 250}, true},
                    AcceptCase{"LeftNegative", {-1, 10, 39, 50}, false},
                    AcceptCase{"TopNegative", {10, -1, 50, 39}, false},
                    AcceptCase{"BeyondRight", {311, 10, 351, 50}, false},
                    AcceptCase{"BeyondBottom", {10, 211, 50, 251}, false}),
    [](const testing::TestParamInfo<AcceptCase>& info) { return info.param.name; });

struct ConfineCase {
    std::string name;
    Rect cell;
    Point press;
    Rect expected;
};

class CellConfineTest : public testing::TestWithParam<ConfineCase> {};

// Gives the rectangle the pressed point may move within so that the whole cell stays inside the
// client; its right and bottom are one past the last allowed pixel.
TEST_P(CellConfineTest, MoveKeepsTheCellInsideTheClient) {
    EXPECT_EQ(MoveConfinement(GetParam().cell, GetParam().press, kInputClient),
              GetParam().expected);
}

// Worked example: the press sits 10 and 5 pixels into the cell and 90 and 45 pixels from its far
// edges, so the point may range over 10..350 - 90 = 260 and 5..250 - 45 = 205, giving 10, 5, 261,
// 206; a cell wider than the client still gets one column.
INSTANTIATE_TEST_SUITE_P(
    CellCases, CellConfineTest,
    testing::Values(ConfineCase{"Ordinary", {50, 25, 150, 75}, {60, 30}, {10, 5, 261, 206}},
                    ConfineCase{
                        "CellWiderThanClient", {0, 0, 400, 100}, {10, 10}, {10, 10, 11, 161}}),
    [](const testing::TestParamInfo<ConfineCase>& info) { return info.param.name; });

TEST(CellCandidate, ConfinePointClampsToTheLastPixel) {
    // Clamps into the rectangle and onto its last pixel, one before the right or bottom edge: x =
    // 500 becomes 260 and y = -3 becomes 5.
    EXPECT_EQ(ConfinePoint({500, -3}, {10, 5, 261, 206}), (Point{260, 5}));
    EXPECT_EQ(ConfinePoint({20, 30}, {10, 5, 261, 206}), (Point{20, 30}));
}

// ---------------------------------------------------------------------------------------
// Applying a drag

struct ApplyCase {
    std::string name;
    DragMode mode;
    HandleZone zone;
    // Cell pixels after the drag.
    Rect cell;  // after the drag
    // Record in device units before the drag; its remainders are recovered from it.
    DeviceRect record;
    Scales scales;
    // Frame size in device units; a far edge flush with the client takes its value from here.
    Extents extents;
    // Client area used to tell whether the cell touches the far edges.
    Rect client;
    DeviceRect expected;
};

class CellApplyTest : public testing::TestWithParam<ApplyCase> {};

// Move changes only the position and resize changes only the edges of the zone; the remainders of
// the old record are added back after multiplying pixels by the scale.
TEST_P(CellApplyTest, GivesTheNewRecordRectangle) {
    const ApplyCase& c = GetParam();
    EXPECT_EQ(ApplyDrag({c.mode, c.zone, c.cell, c.record, c.scales, c.extents, c.client}),
              c.expected);
}

// The card at position 101 (hs = 2): its cell is (50, 25, 150, 75).
constexpr DeviceRect kCard{101, 51, 200, 100};

// Worked examples: a move to pixel 60 gives 60 * 2 + 1 = 121, pixel 2 gives 5, while pixels 0 and
// 1 give 0 and 1 as they stand; a cell flush with the right client edge gives 1200 - 200 = 1000;
// resizing the left edge to 40 gives 81 and keeps the right at 301, so the width is 220; a right
// edge one pixel short of the client becomes the extent, 1200 - 101 = 1099; a left edge dragged
// past the right keeps one unit; zero scales or no drag return the record as it was.
INSTANTIATE_TEST_SUITE_P(
    CellCases, CellApplyTest,
    testing::Values(ApplyCase{"MoveTenPixelsRight",
                              DragMode::kMove,
                              HandleZone::kInside,
                              {60, 25, 160, 75},
                              kCard,
                              kTwo,
                              kWideExtents,
                              kWideClient,
                              {121, 51, 200, 100}},
                    ApplyCase{"MoveToPixelZero",
                              DragMode::kMove,
                              HandleZone::kInside,
                              {0, 0, 100, 50},
                              kCard,
                              kTwo,
                              kWideExtents,
                              kWideClient,
                              {0, 0, 200, 100}},
                    ApplyCase{"MoveToPixelOne",
                              DragMode::kMove,
                              HandleZone::kInside,
                              {1, 1, 101, 51},
                              kCard,
                              kTwo,
                              kWideExtents,
                              kWideClient,
                              {1, 1, 200, 100}},
                    ApplyCase{"MoveToPixelTwo",
                              DragMode::kMove,
                              HandleZone::kInside,
                              {2, 25, 102, 75},
                              kCard,
                              kTwo,
                              kWideExtents,
                              kWideClient,
                              {5, 51, 200, 100}},
                    ApplyCase{"MoveToRightBorderIsFlush",
                              DragMode::kMove,
                              HandleZone::kInside,
                              {500, 25, 600, 75},
                              kCard,
                              kTwo,
                              kWideExtents,
                              kWideClient,
                              {1000, 51, 200, 100}},
                    ApplyCase{"MoveToBottomBorderIsFlush",
                              DragMode::kMove,
                              HandleZone::kInside,
                              {50, 350, 150, 400},
                              kCard,
                              kTwo,
                              kWideExtents,
                              kWideClient,
                              {101, 700, 200, 100}},
                    // A card wider than the frame is not put before position 0.
                    ApplyCase{"MoveOfOversizedCardStaysAtZero",
                              DragMode::kMove,
                              HandleZone::kInside,
                              {0, 10, 600, 60},
                              DeviceRect{0, 0, 1400, 100},
                              kTwo,
                              kWideExtents,
                              kWideClient,
                              {0, 20, 1400, 100}},
                    ApplyCase{"ResizeRightToBorderGivesExtent",
                              DragMode::kResize,
                              HandleZone::kRight,
                              {50, 25, 599, 75},
                              kCard,
                              kTwo,
                              kWideExtents,
                              kWideClient,
                              {101, 51, 1099, 100}},
                    ApplyCase{"ResizeCornerToBordersGivesExtents",
                              DragMode::kResize,
                              HandleZone::kBottomRight,
                              {34, 32, 349, 249},
                              DeviceRect{100, 100, 500, 400},
                              kInputScales,
                              Extents{1024, 768},
                              kInputClient,
                              {100, 100, 924, 668}},
                    ApplyCase{"ResizeBottomInside",
                              DragMode::kResize,
                              HandleZone::kBottom,
                              {50, 25, 150, 85},
                              kCard,
                              kTwo,
                              kWideExtents,
                              kWideClient,
                              {101, 51, 200, 120}},
                    ApplyCase{"ResizeLeft",
                              DragMode::kResize,
                              HandleZone::kLeft,
                              {40, 25, 150, 75},
                              kCard,
                              kTwo,
                              kWideExtents,
                              kWideClient,
                              {81, 51, 220, 100}},
                    ApplyCase{"ResizeLeftToPixelOneGivesZero",
                              DragMode::kResize,
                              HandleZone::kLeft,
                              {1, 25, 150, 75},
                              kCard,
                              kTwo,
                              kWideExtents,
                              kWideClient,
                              {0, 51, 301, 100}},
                    ApplyCase{"ResizeTopLeft",
                              DragMode::kResize,
                              HandleZone::kTopLeft,
                              {40, 20, 150, 75},
                              kCard,
                              kTwo,
                              kWideExtents,
                              kWideClient,
                              {81, 41, 220, 110}},
                    ApplyCase{"ResizeBottomLeft",
                              DragMode::kResize,
                              HandleZone::kBottomLeft,
                              {40, 25, 150, 85},
                              kCard,
                              kTwo,
                              kWideExtents,
                              kWideClient,
                              {81, 51, 220, 120}},
                    ApplyCase{"ResizeTopRight",
                              DragMode::kResize,
                              HandleZone::kTopRight,
                              {50, 20, 160, 75},
                              kCard,
                              kTwo,
                              kWideExtents,
                              kWideClient,
                              {101, 41, 220, 110}},
                    // The left edge at device 1 stays there: the width follows the pixels exactly.
                    ApplyCase{"ResizeRightOfCardAtOneKeepsLeft",
                              DragMode::kResize,
                              HandleZone::kRight,
                              {0, 0, 105, 50},
                              DeviceRect{1, 0, 200, 100},
                              kTwo,
                              kWideExtents,
                              kWideClient,
                              {1, 0, 210, 100}},
                    // A cell whose left lies past the card's right edge keeps one device unit.
                    ApplyCase{"ResizeLeftPastRightKeepsOneUnit",
                              DragMode::kResize,
                              HandleZone::kLeft,
                              {200, 25, 210, 75},
                              kCard,
                              kTwo,
                              kWideExtents,
                              kWideClient,
                              {300, 51, 1, 100}},
                    ApplyCase{"NoScalesChangeNothing",
                              DragMode::kResize,
                              HandleZone::kRight,
                              {50, 25, 599, 75},
                              kCard,
                              Scales{0.0, 0.0},
                              Extents{0, 0},
                              kWideClient,
                              kCard},
                    ApplyCase{"NoDragChangesNothing",
                              DragMode::kNone,
                              HandleZone::kNone,
                              {60, 25, 160, 75},
                              kCard,
                              kTwo,
                              kWideExtents,
                              kWideClient,
                              kCard}),
    [](const testing::TestParamInfo<ApplyCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------
// Drawing helpers

struct LabelCase {
    std::string name;
    int cardId;
    bool pip;
    std::string label;
    std::string image;
};

class CellLabelTest : public testing::TestWithParam<LabelCase> {};

TEST_P(CellLabelTest, LabelAndPicture) {
    CCell cell;
    cell.cardId = GetParam().cardId;
    // Any true flag is stored as 1 and false as 0.
    cell.pictureInPicture = GetParam().pip ? 1 : 0;
    EXPECT_EQ(CellLabel(cell), GetParam().label);
    EXPECT_EQ(std::string(CellImageName(cell)), GetParam().image);
    // Picture-in-picture cells use their own brush; others use the normal one.
    EXPECT_EQ(CellBrush(cell), GetParam().pip ? kPictureInPictureBrush : kNormalBrush);
}

// Cards from 129 up are labelled INPUT with card ID - 128, so 129 gives INPUT1 and 255 gives
// INPUT127, with :PIP added for picture-in-picture; lower IDs are labelled OUTPUT with their ID,
// and inputs and outputs each use their own image.
INSTANTIATE_TEST_SUITE_P(
    CellCases, CellLabelTest,
    testing::Values(LabelCase{"Input", 129, false, "INPUT1", "ronghe.bmp"},
                    LabelCase{"InputPip", 130, true, "INPUT2:PIP", "ronghe.bmp"},
                    LabelCase{"Output", 3, false, "OUTPUT3", "pinjie.bmp"},
                    LabelCase{"LastInput", 255, false, "INPUT127", "ronghe.bmp"}),
    [](const testing::TestParamInfo<LabelCase>& info) { return info.param.name; });

// An unselected cell repaints exactly its own rectangle; once selected, the area grows by 4 on the
// left, 5 at the top, 5 on the right and 4 at the bottom, and the border and label both switch to
// the selected colour.
TEST(CellDrawing, SelectedCellRepaintsGrownAreaInRed) {
    CCell cell = MakeCell(1, {10, 20, 30, 40}, false);
    EXPECT_EQ(SelectionRepaintRect(cell), (Rect{10, 20, 30, 40}));
    EXPECT_EQ(CellBorderColour(cell), kBorderColour);
    EXPECT_EQ(CellLabelColour(cell), kLabelColour);
    cell.SetSelected(true);
    EXPECT_EQ(SelectionRepaintRect(cell), (Rect{6, 15, 35, 44}));
    EXPECT_EQ(CellBorderColour(cell), kSelectedColour);
    EXPECT_EQ(CellLabelColour(cell), kSelectedColour);
}

TEST(CellDrawing, BrushColours) {
    // Pins the brush colours as red, green and blue components.
    EXPECT_EQ(kNormalBrush, (Rgb{0, 128, 192}));
    EXPECT_EQ(kPictureInPictureBrush, (Rgb{192, 192, 192}));
}

}  // namespace
}  // namespace kov::diagram
