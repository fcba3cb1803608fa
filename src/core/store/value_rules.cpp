/*
 * Fits typed window and splice values into a frame. Each sum of position and extent is checked in
 * unsigned, wrapping arithmetic, and the room left is computed in 64 bits. FitWindowField and
 * FitSpliceField route a field through FitField, which pairs a position with the extent in the
 * same direction. The rescale and clamp helpers serve whole-screen changes and bounded boxes.
 */
#include "core/store/value_rules.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace kov {
namespace {

// extent + value > limit as the device's firmware compares them: unsigned and wrapping.
bool PastLimit(std::int32_t value, std::int32_t extent, std::int32_t limit) {
    // A negative value wraps: value -1 with extent 10 gives 9, which is not past a limit of 100,
    // while value -100 gives a sum near 2^32, which is.
    return static_cast<std::uint32_t>(extent) + static_cast<std::uint32_t>(value) >
           static_cast<std::uint32_t>(limit);
}

// limit - other without overflow, for the values a record can hold.
std::int32_t Remaining(std::int32_t limit, std::int32_t other) {
    // Widening to 64 bits keeps limit - other from overflowing, e.g. for 100 - INT32_MIN; the
    // clamp brings the result back into 32 bits.
    const std::int64_t rest = std::int64_t{limit} - other;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(rest, INT32_MIN, INT32_MAX));
}

}  // namespace

std::int32_t FitPosition(std::int32_t value, std::int32_t extent, std::int32_t limit) {
    if (!PastLimit(value, extent, limit))
        return value;
    // With value 50, extent 80 and limit 100 the result is 100 - 80 = 20; with extent 120 it is
    // -20, raised to 0.
    return std::max(Remaining(limit, extent), 0);
}

std::int32_t FitExtent(std::int32_t value, std::int32_t position, std::int32_t limit,
                       std::int32_t minimum) {
    if (PastLimit(value, position, limit))
        value = Remaining(limit, position);
    // With position 90, limit 100 and minimum 64, value 30 is cut to 10 and then raised to 64.
    return std::max(value, minimum);
}

std::int32_t FitSpliceExtent(std::int32_t value, std::int32_t position, std::int32_t limit) {
    if (PastLimit(value, position, limit))
        value = Remaining(limit, position);
    if (value < kMinSpliceExtent)
        return limit < kMinSpliceExtent ? limit : kMinSpliceExtent;
    return std::min(value, limit);
}

std::int32_t FitPicture2SpliceExtent(std::int32_t value, std::int32_t position,
                                     std::int32_t limit) {
    if (PastLimit(value, position, limit))
        value = Remaining(limit, position);
    const auto total = static_cast<std::uint32_t>(limit);
    if (value < kMinSpliceExtent) {
        // Taken as unsigned, a negative limit is larger than 64, so the result is 64.
        return static_cast<std::uint32_t>(kMinSpliceExtent) > total ? limit : kMinSpliceExtent;
    }
    return static_cast<std::uint32_t>(value) > total ? limit : value;
}

namespace {

// How an extent is fitted: value, the window's position and the frame's length.
using ExtentFit = std::int32_t (*)(std::int32_t value, std::int32_t position, std::int32_t limit);

// One field of a window fitted against its partner in the same direction: positions with
// FitPosition, widths and heights with their own fits.
std::int32_t FitField(const WindowValues& w, WindowField field, std::int32_t value,
                      std::int32_t width, std::int32_t height, ExtentFit fitWidth,
                      ExtentFit fitHeight) {
    const auto at = [&w](WindowField f) { return w[static_cast<std::size_t>(f)]; };
    switch (field) {
        case WindowField::kHLocation:
            return FitPosition(value, at(WindowField::kHWidth), width);
        case WindowField::kHWidth:
            return fitWidth(value, at(WindowField::kHLocation), width);
        case WindowField::kVLocation:
            return FitPosition(value, at(WindowField::kVHeight), height);
        case WindowField::kVHeight:
            return fitHeight(value, at(WindowField::kVLocation), height);
    }
    return value;
}

}  // namespace

std::int32_t FitWindowField(const WindowValues& w, WindowField field, std::int32_t value,
                            std::int32_t width, std::int32_t height) {
    return FitField(
        w, field, value, width, height,
        [](std::int32_t v, std::int32_t p, std::int32_t l) {
            return FitExtent(v, p, l, kMinWindowWidth);
        },
        [](std::int32_t v, std::int32_t p, std::int32_t l) {
            return FitExtent(v, p, l, kMinWindowHeight);
        });
}

std::int32_t FitSpliceField(const WindowValues& splice, WindowField field, std::int32_t value,
                            std::int32_t width, std::int32_t height, SpliceRule rule) {
    const ExtentFit fit = rule == SpliceRule::kPicture2 ? FitPicture2SpliceExtent : FitSpliceExtent;
    return FitField(splice, field, value, width, height, fit, fit);
}

SpliceTotal FitSpliceTotal(std::int32_t typedTotal, std::int32_t extentShown) {
    SpliceTotal fitted;
    // Compared unsigned, a negative typed total counts as large and is kept as typed, while 100
    // becomes 128.
    fitted.total =
        static_cast<std::uint32_t>(typedTotal) < kMinWholeScreen ? kMinWholeScreen : typedTotal;
    // With a total of 128, a box showing 200 gets extent 128; a box showing 100 leaves extent
    // empty.
    if (static_cast<std::uint32_t>(extentShown) > static_cast<std::uint32_t>(fitted.total))
        fitted.extent = fitted.total;
    return fitted;
}

std::int32_t FitWholeScreen(std::int32_t value) {
    return std::max(value, kMinWholeScreen);
}

double RescaleFactor(std::int32_t oldTotal, std::int32_t newTotal) {
    if (oldTotal == 0 || newTotal == 0)
        return 0.0;
    return static_cast<double>(oldTotal) / static_cast<double>(newTotal);
}

std::int32_t Rescale(std::int32_t value, double factor) {
    if (factor == 0.0)
        return 0;
    if (factor == 1.0)
        return value;  // an unchanged size changes nothing, whatever the value
    const double scaled =
        std::trunc(static_cast<double>(static_cast<std::uint32_t>(value)) / factor);
    if (scaled >= static_cast<double>(INT32_MAX))
        return INT32_MAX;
    if (scaled <= static_cast<double>(INT32_MIN))
        return INT32_MIN;
    return static_cast<std::int32_t>(scaled);
}

ClampedValue ClampToRange(std::int32_t value, std::int32_t low, std::int32_t high) {
    const std::int32_t clamped = std::clamp(value, low, high);
    // changed compares against the input: (5, 0, 3) gives {3, true}, and (2, 0, 3) gives {2,
    // false}.
    return {clamped, clamped != value};
}

std::int32_t FirstWindowExtent(std::int32_t preferred, std::int32_t room, std::int32_t minimum) {
    // The minimum wins over the room: preferred 800, room 40 and minimum 64 give 64.
    return std::max(minimum, std::min(preferred, room));
}

}  // namespace kov
