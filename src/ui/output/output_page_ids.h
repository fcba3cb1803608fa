#pragma once

// Control IDs of the output card page and its sub-pages. The same number can
// mean different controls on different pages, so each page has its own
// namespace.

namespace kov::ui::ids::output_page {
inline constexpr int kWholeScreenGroup = 1132;
inline constexpr int kWholeScreenH = 1220;
inline constexpr int kWholeScreenV = 1020;
inline constexpr int kCardNumber = 1015;
inline constexpr int kSource = 1030;
inline constexpr int kResolutionGroup = 1133;
inline constexpr int kResolution = 1028;
inline constexpr int kSpliceGroup = 1134;
inline constexpr int kSpliceHLocation = 1221;
inline constexpr int kSpliceHWidth = 1022;
inline constexpr int kSpliceVLocation = 1023;
inline constexpr int kSpliceVHeight = 1222;
inline constexpr int kSubPageTabs = 1031;
inline constexpr int kResetCard = 1087;
inline constexpr int kAutoAdjust = 1088;
}  // namespace kov::ui::ids::output_page

// First sub-page: output window.
namespace kov::ui::ids::output_window {
inline constexpr int kHLocation = 1223;
inline constexpr int kHWidth = 1224;
inline constexpr int kVLocation = 1035;
inline constexpr int kVHeight = 1036;
}  // namespace kov::ui::ids::output_window

// Second sub-page: picture adjustment and gamma.
namespace kov::ui::ids::output_picture {
inline constexpr int kBrightnessSlider = 1037;
inline constexpr int kContrastSlider = 1038;
inline constexpr int kSaturationSlider = 1039;
inline constexpr int kDefinitionSlider = 1040;
inline constexpr int kBrightnessBox = 1041;
inline constexpr int kContrastBox = 1020;
inline constexpr int kSaturationBox = 1021;
inline constexpr int kDefinitionBox = 1022;
inline constexpr int kColourTemperature = 1042;
inline constexpr int kGamma = 1043;
inline constexpr int kPictureReset = 1069;
}  // namespace kov::ui::ids::output_picture

// Third sub-page: double picture. Picture 2's own window, then the splice of
// picture 2 across the wall.
namespace kov::ui::ids::double_picture {
inline constexpr int kDoublePictureOn = 1043;
inline constexpr int kSource = 1044;
inline constexpr int kPictureHLocation = 1045;
inline constexpr int kPictureHWidth = 1046;
inline constexpr int kPictureVLocation = 1225;
inline constexpr int kPictureVHeight = 1226;
inline constexpr int kTransparency = 1047;
inline constexpr int kSpliceGroup = 1176;
inline constexpr int kSpliceOn = 1048;
inline constexpr int kSpliceTotalH = 1227;
inline constexpr int kSpliceTotalV = 1228;
inline constexpr int kSpliceHLocation = 1229;
inline constexpr int kSpliceHWidth = 1230;
inline constexpr int kSpliceVLocation = 1025;
inline constexpr int kSpliceVHeight = 1231;
}  // namespace kov::ui::ids::double_picture
