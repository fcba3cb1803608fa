// A whole-screen change rescales every output card's splice along its axis.

#include "core/store/whole_screen.h"

#include <gtest/gtest.h>

namespace kov {
namespace {

// Builds a record with only the four splice fields set. Every other field keeps its default, which
// is why outputVparam is still 0 after a horizontal change.
OutputCardRecord Spliced(std::int32_t hPosition, std::int32_t width, std::int32_t vPosition,
                         std::int32_t height) {
    OutputCardRecord r;
    r.spliceHLocation = hPosition;
    r.spliceHWidth = width;
    r.spliceVLocation = vPosition;
    r.spliceVHeight = height;
    return r;
}

// The fitted width is returned. The second record's start moves from 1920 to 960 as well as its
// width shrinking, and vertical fields keep their values.
TEST(ChangeWholeScreen, HalvingTheWidthHalvesEveryHorizontalSpliceOnly) {
    WholeScreen screen{3840, 2160};
    std::vector<OutputCardRecord> records = {Spliced(0, 1920, 0, 1080),
                                             Spliced(1920, 1920, 1080, 1080)};
    EXPECT_EQ(ChangeWholeScreen(screen, records, ScreenAxis::kHorizontal, 1920), 1920);
    EXPECT_EQ(screen, (WholeScreen{1920, 2160}));
    for (const auto& r : records) {
        EXPECT_EQ(r.spliceHWidth, 960);
        EXPECT_EQ(r.spliceVHeight, 1080);
        EXPECT_EQ(r.outputHparam, 1920);
        EXPECT_EQ(r.outputVparam, 0);  // the other axis keeps its copy
    }
    EXPECT_EQ(records[1].spliceHLocation, 960);
    EXPECT_EQ(records[1].spliceVLocation, 1080);
}

// 100 is raised to the 128 minimum, and that minimum is what comes back. The factor is then 256
// over 128, so both the vertical start and the height of 128 become 64.
TEST(ChangeWholeScreen, HeightBelowTheMinimumIsRaisedAndScaledByIt) {
    WholeScreen screen{3840, 256};
    std::vector<OutputCardRecord> records = {Spliced(0, 1920, 128, 128)};
    EXPECT_EQ(ChangeWholeScreen(screen, records, ScreenAxis::kVertical, 100), 128);
    EXPECT_EQ(screen.height, 128);
    EXPECT_EQ(records[0].spliceVLocation, 64);
    EXPECT_EQ(records[0].spliceVHeight, 64);
    EXPECT_EQ(records[0].outputVparam, 128);
    EXPECT_EQ(records[0].spliceHWidth, 1920);
}

// A zero old total rescales every horizontal splice value to 0, while the new width is still
// stored.
TEST(ChangeWholeScreen, FromAZeroWidthEverySpliceBecomesZero) {
    WholeScreen screen{0, 1080};
    std::vector<OutputCardRecord> records = {Spliced(100, 1920, 0, 1080)};
    ChangeWholeScreen(screen, records, ScreenAxis::kHorizontal, 1920);
    EXPECT_EQ(records[0].spliceHLocation, 0);
    EXPECT_EQ(records[0].spliceHWidth, 0);
    EXPECT_EQ(screen.width, 1920);
}

}  // namespace
}  // namespace kov
