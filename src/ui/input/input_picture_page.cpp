/*
 * Builds the input card's picture-adjustment tab from the shared PictureAdjustPage, giving it the
 * input card kind and the input page's control IDs and caption keys.
 */
#include "ui/input/input_picture_page.h"
#include "ui/input/input_page_ids.h"

namespace kov::ui {
namespace {

namespace picture_ids = ids::input_picture;

// Sliders, boxes and caption keys pair up by position: brightness, contrast, saturation,
// definition.
const PictureControlIds kInputPictureIds = {
    {picture_ids::kBrightnessSlider, picture_ids::kContrastSlider, picture_ids::kSaturationSlider,
     picture_ids::kDefinitionSlider},
    {picture_ids::kBrightnessBox, picture_ids::kContrastBox, picture_ids::kSaturationBox,
     picture_ids::kDefinitionBox},
    {"IDS_1091", "IDS_1092", "IDS_1093", "IDS_1094"},
    picture_ids::kColourTemperature,
    "IDS_1067",
    0,
    nullptr,
    picture_ids::kPictureReset,
};

}  // namespace

CIPPageOne::CIPPageOne(AppContext& context, const CardPageFrame& owner, QWidget* parent)
    : PictureAdjustPage(context, owner, CardKind::kInput, kInputPictureIds, parent) {
    setObjectName("CIPPageOne");
}

}  // namespace kov::ui
