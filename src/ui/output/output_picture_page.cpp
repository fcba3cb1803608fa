/*
 * Gives the output card's picture tab its control IDs and caption keys, and builds a
 * PictureAdjustPage for the output card kind, which does all the rest of the work.
 */
#include "ui/output/output_picture_page.h"
#include "ui/output/output_page_ids.h"

namespace kov::ui {
namespace {

namespace picture_ids = ids::output_picture;

// The four sliders, the four boxes and the four caption keys are listed in the same order:
// brightness, contrast, saturation, definition.
const PictureControlIds kOutputPictureIds = {
    {picture_ids::kBrightnessSlider, picture_ids::kContrastSlider, picture_ids::kSaturationSlider,
     picture_ids::kDefinitionSlider},
    {picture_ids::kBrightnessBox, picture_ids::kContrastBox, picture_ids::kSaturationBox,
     picture_ids::kDefinitionBox},
    {"IDS_1037", "IDS_1038", "IDS_1039", "IDS_1040"},
    picture_ids::kColourTemperature,
    "IDS_1042",
    picture_ids::kGamma,
    "IDS_LABEL_GAMMA",
    picture_ids::kPictureReset,
};

}  // namespace

COPPageTwo::COPPageTwo(AppContext& context, const CardPageFrame& owner, QWidget* parent)
    : PictureAdjustPage(context, owner, CardKind::kOutput, kOutputPictureIds, parent) {
    setObjectName("COPPageTwo");
}

}  // namespace kov::ui
