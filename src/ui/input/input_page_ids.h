#pragma once

// Control IDs of the input card page and its sub-pages. The same number can
// mean different controls on different pages, so each page has its own
// namespace.

namespace kov::ui::ids::input_page {
inline constexpr int kCardNumber = 1056;
inline constexpr int kSource = 1057;
inline constexpr int kResolution = 1055;
inline constexpr int kTransparency = 1090;
inline constexpr int kHLocation = 1059;
inline constexpr int kHWidth = 1060;
inline constexpr int kVLocation = 1061;
inline constexpr int kVHeight = 1025;
inline constexpr int kSubPageTabs = 1062;
inline constexpr int kResetCard = 1086;
inline constexpr int kAutoAdjust = 1026;
}  // namespace kov::ui::ids::input_page

// First sub-page: picture adjustment.
namespace kov::ui::ids::input_picture {
inline constexpr int kBrightnessSlider = 1091;
inline constexpr int kContrastSlider = 1092;
inline constexpr int kSaturationSlider = 1093;
inline constexpr int kDefinitionSlider = 1094;
inline constexpr int kBrightnessBox = 1063;
inline constexpr int kContrastBox = 1064;
inline constexpr int kSaturationBox = 1065;
inline constexpr int kDefinitionBox = 1066;
inline constexpr int kColourTemperature = 1067;
inline constexpr int kPictureReset = 1068;
}  // namespace kov::ui::ids::input_picture

// Second sub-page: picture word. Each flag is a pair of radio buttons, the
// first for value 0 and the second for value 1.
namespace kov::ui::ids::picture_word {
inline constexpr int kStateOff = 1075;
inline constexpr int kStateOn = 1076;
inline constexpr int kMode1 = 1218;
inline constexpr int kMode2 = 1219;
inline constexpr int kCompareBelow = 1079;
inline constexpr int kCompareAbove = 1080;
inline constexpr int kConditionAnd = 1081;
inline constexpr int kConditionOr = 1082;
inline constexpr int kRedSlider = 1095;
inline constexpr int kGreenSlider = 1096;
inline constexpr int kBlueSlider = 1097;
inline constexpr int kRedBox = 1083;
inline constexpr int kGreenBox = 1084;
inline constexpr int kBlueBox = 1085;
}  // namespace kov::ui::ids::picture_word

// Third sub-page: base map.
namespace kov::ui::ids::base_map {
inline constexpr int kSource = 1070;
inline constexpr int kHLocation = 1071;
inline constexpr int kHWidth = 1073;
inline constexpr int kVLocation = 1072;
inline constexpr int kVHeight = 1074;
}  // namespace kov::ui::ids::base_map
