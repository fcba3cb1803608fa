/*
 * Checks the pure rules that fit window and splice coordinates into a frame, raise whole-screen
 * totals, rescale values and clamp ranges, each against fixed expected numbers. Each parameterized
 * suite pairs a named case struct with a fixture and an instantiation. The instantiation's name
 * generator turns each case name into the test name, so a failure reports the case that broke. The
 * field helpers are checked by fitting one field of a four-value rectangle against its partner on
 * the same axis.
 */
#include "core/store/value_rules.h"

#include <gtest/gtest.h>

#include <climits>

namespace kov {
namespace {

// One FitPosition case: the proposed start, the window's extent on the same axis, the frame size,
// and the start expected back.
struct PositionCase {
    const char* name;
    std::int32_t value, extent, limit, expected;
};

class FitPositionTest : public testing::TestWithParam<PositionCase> {};

TEST_P(FitPositionTest, KeepsTheWindowInsideTheFrame) {
    const auto& c = GetParam();
    EXPECT_EQ(FitPosition(c.value, c.extent, c.limit), c.expected);
}

// A start whose window would end past the frame is pulled back to limit minus extent: 2000 with
// 1024 in 1024 gives 0, and INT_MAX with 100 in 1024 gives 924. An extent at or above the frame
// forces the start to 0.
INSTANTIATE_TEST_SUITE_P(Cases, FitPositionTest,
                         testing::Values(PositionCase{"Inside", 100, 800, 1024, 100},
                                         PositionCase{"EndsAtTheEdge", 224, 800, 1024, 224},
                                         PositionCase{"PastTheEdgeMovesBack", 2000, 1024, 1024, 0},
                                         PositionCase{"FullWidthBaseMap", 100, 1920, 1920, 0},
                                         PositionCase{"WiderThanTheFrameStartsAtZero", 10, 1064,
                                                      1024, 0},
                                         PositionCase{"HugeTypedNumber", INT_MAX, 100, 1024, 924},
                                         // The unsigned sum wraps: a negative extent from a damaged
                                         // file lets the value through as the device would.
                                         PositionCase{"NegativeExtentWraps", 20, -10, 1024, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

// value is the proposed extent and position the start it grows from. The expected result is first
// cut to limit minus position, then raised to minimum.
struct ExtentCase {
    const char* name;
    std::int32_t value, position, limit, minimum, expected;
};

class FitExtentTest : public testing::TestWithParam<ExtentCase> {};

TEST_P(FitExtentTest, CutsToTheFrameThenRaisesToTheMinimum) {
    const auto& c = GetParam();
    EXPECT_EQ(FitExtent(c.value, c.position, c.limit, c.minimum), c.expected);
}

// Worked cases: 1024 from 100 in 1024 is cut to 924, and 10 is raised to the width minimum 64 or
// the height minimum 48. A position past the frame cuts the extent to nothing, which the minimum
// then lifts back to 64.
INSTANTIATE_TEST_SUITE_P(
    Cases, FitExtentTest,
    testing::Values(ExtentCase{"Inside", 640, 0, 1024, kMinWindowWidth, 640},
                    ExtentCase{"CutAtTheEdge", 1024, 100, 1024, kMinWindowWidth, 924},
                    ExtentCase{"BelowMinimumWidth", 10, 0, 1024, kMinWindowWidth, 64},
                    ExtentCase{"BelowMinimumHeight", 10, 0, 768, kMinWindowHeight, 48},
                    ExtentCase{"NotANumberIsZero", 0, 0, 768, kMinWindowHeight, 48},
                    // 1000 + 10 fits, then the minimum makes the window reach 1064.
                    ExtentCase{"MinimumReachesPastTheFrame", 10, 1000, 1024, kMinWindowWidth, 64},
                    ExtentCase{"PositionPastTheFrame", 500, 2000, 1024, kMinWindowWidth, 64}),
    [](const auto& info) { return std::string(info.param.name); });

// Each call changes one field and fits it against the other value on its axis. A horizontal start
// of 500 with width 800 in 1024 becomes 224, and a width of 2000 from 100 becomes 924. A vertical
// start of 500 with height 600 in 768 becomes 168.
TEST(FitWindowField, FitsEachFieldAgainstItsPartnerInTheSameDirection) {
    const WindowValues window = {100, 800, 50, 600};  // h position, width, v position, height
    EXPECT_EQ(FitWindowField(window, WindowField::kHLocation, 500, 1024, 768), 224);
    EXPECT_EQ(FitWindowField(window, WindowField::kHWidth, 2000, 1024, 768), 924);
    EXPECT_EQ(FitWindowField(window, WindowField::kVLocation, 500, 1024, 768), 168);
    EXPECT_EQ(FitWindowField(window, WindowField::kVHeight, 10, 1024, 768), kMinWindowHeight);
}

struct SpliceCase {
    const char* name;
    std::int32_t value, position, limit, expected;
};

class FitSpliceExtentTest : public testing::TestWithParam<SpliceCase> {};

TEST_P(FitSpliceExtentTest, StaysBetweenTheMinimumAndTheWholeScreen) {
    const auto& c = GetParam();
    EXPECT_EQ(FitSpliceExtent(c.value, c.position, c.limit), c.expected);
}

// Splice extents use the whole screen as the frame and 64 as the minimum, but the minimum is
// lowered to a smaller screen: 10 in a screen of 50 gives 50, not 64.
INSTANTIATE_TEST_SUITE_P(Cases, FitSpliceExtentTest,
                         testing::Values(SpliceCase{"Inside", 1920, 0, 3840, 1920},
                                         SpliceCase{"CutAtTheEdge", 3000, 1920, 3840, 1920},
                                         SpliceCase{"BelowMinimum", 10, 0, 3840, 64},
                                         SpliceCase{"SmallWholeScreen", 10, 0, 50, 50},
                                         // 100 + 10 fits, then the minimum reaches past the screen.
                                         SpliceCase{"MinimumPastTheScreen", 10, 100, 128, 64},
                                         SpliceCase{"PositionPastTheScreen", 500, 4000, 3840, 64}),
                         [](const auto& info) { return std::string(info.param.name); });

// The second picture's rule compares the minimum and the total unsigned: a negative total
// (read from a file) is past every value, so the minimum or the value stands.
class FitPicture2SpliceExtentTest : public testing::TestWithParam<SpliceCase> {};

TEST_P(FitPicture2SpliceExtentTest, ComparesTheTotalUnsigned) {
    const auto& c = GetParam();
    EXPECT_EQ(FitPicture2SpliceExtent(c.value, c.position, c.limit), c.expected);
}

// With -5 as the total, the cut never applies and the minimum is not lowered to it. So 10 becomes
// 64 while 500 is kept.
INSTANTIATE_TEST_SUITE_P(Cases, FitPicture2SpliceExtentTest,
                         testing::Values(SpliceCase{"Inside", 1920, 0, 3840, 1920},
                                         SpliceCase{"CutAtTheEdge", 3000, 1920, 3840, 1920},
                                         SpliceCase{"BelowMinimum", 10, 0, 3840, 64},
                                         SpliceCase{"SmallTotal", 10, 0, 50, 50},
                                         SpliceCase{"NegativeTotalGivesTheMinimum", 10, 0, -5, 64},
                                         SpliceCase{"NegativeTotalKeepsTheValue", 500, 0, -5, 500}),
                         [](const auto& info) { return std::string(info.param.name); });

// Whole-screen totals have a floor of 128: 0 and 100 are both raised to it, and 1920 passes
// unchanged.
TEST(FitWholeScreen, IsAtLeast128) {
    EXPECT_EQ(FitWholeScreen(100), 128);
    EXPECT_EQ(FitWholeScreen(0), 128);
    EXPECT_EQ(FitWholeScreen(1920), 1920);
}

TEST(FitSpliceField, FitsEachFieldIntoTheWholeScreen) {
    const WindowValues splice = {1920, 1920, 0, 1080};  // h position, width, v position, height
    EXPECT_EQ(FitSpliceField(splice, WindowField::kHLocation, 2000, 3840, 2160), 1920);
    EXPECT_EQ(FitSpliceField(splice, WindowField::kHWidth, 10, 3840, 2160), kMinSpliceExtent);
    EXPECT_EQ(FitSpliceField(splice, WindowField::kVLocation, 1500, 3840, 2160), 1080);
    // Heights have the splice minimum of 64, not the window minimum of 48.
    EXPECT_EQ(FitSpliceField(splice, WindowField::kVHeight, 10, 3840, 2160), kMinSpliceExtent);
}

// The extent part is filled only when the given extent is larger than the fitted total. For
// example, 100 becomes 128, and 1920 exceeds that, so the extent is cut to 128 too. Totals of 1920
// and 3840 leave it as nullopt.
TEST(FitSpliceTotal, RaisesTheTotalAndCutsAnExtentThatNoLongerFits) {
    EXPECT_EQ(FitSpliceTotal(100, 1920), (SpliceTotal{128, 128}));
    EXPECT_EQ(FitSpliceTotal(3840, 1920), (SpliceTotal{3840, std::nullopt}));
    EXPECT_EQ(FitSpliceTotal(1920, 1920), (SpliceTotal{1920, std::nullopt}));
    EXPECT_EQ(FitSpliceTotal(1000, 1920), (SpliceTotal{1000, 1000}));
}

// oldTotal and newTotal build the factor through RescaleFactor; value is then divided by that
// factor and truncated.
struct RescaleCase {
    const char* name;
    std::int32_t value, oldTotal, newTotal, expected;
};

class RescaleTest : public testing::TestWithParam<RescaleCase> {};

TEST_P(RescaleTest, DividesByTheFactorAndTruncates) {
    const auto& c = GetParam();
    EXPECT_EQ(Rescale(c.value, RescaleFactor(c.oldTotal, c.newTotal)), c.expected);
}

// The factor is old over new. 3840 to 1920 gives 2, so 1920 becomes 960, while 128 to 3840 grows
// 100 to 3000. A zero old total gives 0. -1 is divided as unsigned, giving INT32_MAX when halved,
// but equal totals return it unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, RescaleTest,
    testing::Values(RescaleCase{"Halved", 1920, 3840, 1920, 960},
                    // 1920 / (1920 / 197.0) is 196.99999999999997 in double precision.
                    RescaleCase{"TruncatedNotRounded", 1920, 1920, 197, 196},
                    RescaleCase{"OldTotalZero", 1920, 0, 1920, 0},
                    RescaleCase{"NegativeIsUnsigned", -1, 2, 1, INT32_MAX},
                    RescaleCase{"UnchangedSizeKeepsANegativeValue", -1, 1920, 1920, -1},
                    RescaleCase{"Grown", 100, 128, 3840, 3000}),
    [](const auto& info) { return std::string(info.param.name); });

// The flag is true only when the value had to move; both bounds themselves count as inside.
TEST(ClampToRange, HoldsValuesInsideTheBoundsAndSaysWhenItMovedThem) {
    EXPECT_EQ(ClampToRange(150, 0, 100), (ClampedValue{100, true}));
    EXPECT_EQ(ClampToRange(-1, 0, 255), (ClampedValue{0, true}));
    EXPECT_EQ(ClampToRange(0, 0, 24), (ClampedValue{0, false}));
    EXPECT_EQ(ClampToRange(24, 0, 24), (ClampedValue{24, false}));
}

// The result is preferred cut to room, then raised to minimum, so a negative room still yields the
// minimum.
TEST(FirstWindowExtent, PrefersItsOwnExtentWithinTheRoomButNeverBelowTheMinimum) {
    const struct {
        std::int32_t preferred, room, minimum, expected;
    } cases[] = {
        {760, 1040, 370, 760},  // a large screen: as preferred
        {760, 728, 370, 728},   // 1366 x 768 less the title bar: cut to the room
        {760, 300, 370, 370},   // a tiny screen: the minimum, scrolled by the window manager
        {760, -40, 370, 370},   // no room reported at all
    };
    for (const auto& c : cases)
        EXPECT_EQ(FirstWindowExtent(c.preferred, c.room, c.minimum), c.expected) << c.room;
}

}  // namespace
}  // namespace kov
