/*
 * Builds the picture-word tab. It holds four radio-button pairs, one per kFlagGroups entry, and
 * three linked colour sliders, one per kColourControls entry, laid out in a grid. Clicks and
 * slider changes go to the card editor for the card the owning page shows, and are ignored while
 * that card is 0. ShowCard copies the record's flags and colours into the controls. Initialise
 * resets the controls and clears the current card's picture word. last_ and shownCard_ stop a
 * colour from being sent when it equals the last value known for it.
 */
#include "ui/input/picture_word_page.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

#include "core/link/commands.h"
#include "core/link/exchange.h"
#include "core/store/auto_reset_event.h"
#include "core/store/card_records.h"
#include "service/latest_sender.h"
#include "ui/input/input_page_ids.h"
#include "ui/kit/app_context.h"
#include "ui/kit/card_page_frame.h"
#include "ui/kit/linked_slider.h"
#include "ui/kit/relabel.h"

namespace kov::ui {
namespace {

using In = InputCardRecord;
namespace word_ids = ids::picture_word;

struct FlagGroup {
    const char* captionKey;
    int first;   // button of value 0
    int second;  // button of value 1
    // The record byte this pair reflects; any non-zero value selects the second button.
    std::uint8_t In::*field;
};

// Entry g is cast to Flag g, so the order here must match the Flag enum: state, mode, comparison,
// condition.
constexpr std::array<FlagGroup, 4> kFlagGroups = {{
    {"IDS_LABEL_PICWORD_STATE", word_ids::kStateOff, word_ids::kStateOn, &In::picWordOnoff},
    {"IDS_LABEL_PICWORD_MODE", word_ids::kMode1, word_ids::kMode2, &In::picWordMode},
    {"IDS_LABEL_PICWORD_COMPARE", word_ids::kCompareBelow, word_ids::kCompareAbove,
     &In::picWordAboveOn},
    {"IDS_LABEL_PICWORD_CONDITION", word_ids::kConditionAnd, word_ids::kConditionOr,
     &In::picWordAndOr},
}};

struct ColourControl {
    const char* captionKey;
    int slider;
    int box;
    std::int32_t In::*field;
};

// The position here is the colour index passed to SetPictureWordColour: 0 red, 1 green, 2 blue.
constexpr std::array<ColourControl, 3> kColourControls = {{
    {"IDS_1095", word_ids::kRedSlider, word_ids::kRedBox, &In::picWordRed},
    {"IDS_1096", word_ids::kGreenSlider, word_ids::kGreenBox, &In::picWordGreen},
    {"IDS_1097", word_ids::kBlueSlider, word_ids::kBlueBox, &In::picWordBlue},
}};

}  // namespace

CIPPageTwo::CIPPageTwo(AppContext& context, const CardPageFrame& owner, QWidget* parent)
    : EditorPage(parent),
      context_(context),
      owner_(owner),
      sender_(new service::LatestSender(context.editor, context.link, this)) {
    setObjectName("CIPPageTwo");
    auto* grid = new QGridLayout(this);
    for (std::size_t g = 0; g < kFlagGroups.size(); ++g) {
        const FlagGroup& group = kFlagGroups[g];
        auto* box = new QGroupBox(this);
        SetCaptionKey(box, group.captionKey);
        auto* row = new QHBoxLayout(box);
        auto* buttons = new QButtonGroup(box);
        for (int value = 0; value < 2; ++value) {
            auto* radio = new QRadioButton(box);
            SetControlId(radio, value == 0 ? group.first : group.second);
            // The button's group ID is its value, so idClicked reports 0 or 1 directly.
            buttons->addButton(radio, value);
            row->addWidget(radio);
        }
        const auto flag = static_cast<Flag>(g);
        connect(buttons, &QButtonGroup::idClicked, this,
                [this, flag](int value) { OnFlagClicked(flag, value); });
        flags_[g] = buttons;
        // Groups take two columns each, two per row: group 0 goes at row 0, column 0; group 1 at
        // row 0, column 2; group 2 at row 1, column 0; group 3 at row 1, column 2.
        grid->addWidget(box, static_cast<int>(g / 2), static_cast<int>(g % 2) * 2, 1, 2);
    }
    for (std::size_t c = 0; c < kColourControls.size(); ++c) {
        const ColourControl& control = kColourControls[c];
        auto* caption = new QLabel(this);
        SetCaptionKey(caption, control.captionKey);
        colours_[c] =
            new LinkedSlider(context.dialogs, control.slider, control.box, kColourValueRange, this);
        // Colour rows come below the two flag rows: red on row 2, green on 3, blue on 4, with the
        // slider spanning columns 1 to 3.
        const int row = 2 + static_cast<int>(c);
        grid->addWidget(caption, row, 0);
        grid->addWidget(colours_[c], row, 1, 1, 3);
        connect(colours_[c], &LinkedSlider::valueChanged, this,
                [this, c](int value) { OnColourChanged(c, value); });
    }
    // The empty row below the blue slider takes all spare height, keeping the controls at the top.
    grid->setRowStretch(5, 1);
    // The owning page shows no card yet at construction, so this only resets the controls.
    Initialise();
}

void CIPPageTwo::OnFlagClicked(Flag flag, int value) {
    const int card = owner_.CurrentCardId();
    // After an accepted flag, the whole card is re-read so every control matches the record.
    if (card != 0 &&
        context_.editor.SetPictureWordFlag(card, static_cast<PictureWordFlag>(flag), value))
        ShowCard(card);
}

void CIPPageTwo::OnColourChanged(std::size_t index, int value) {
    const int card = owner_.CurrentCardId();
    // last_ is updated before sending, so a repeat of the same value, such as an echo from Write,
    // is dropped.
    if (card == 0 || value == last_[index])
        return;
    last_[index] = value;
    context_.editor.SetPictureWordColour(card, index, value);
}

// Each group gets exactly one checked button: 0 checks the first, any other value the second.
void CIPPageTwo::SelectFlags(const std::array<int, 4>& flags) {
    for (std::size_t g = 0; g < flags_.size(); ++g)
        flags_[g]->button(flags[g] != 0 ? 1 : 0)->setChecked(true);
}

void CIPPageTwo::ShowCard(int cardId) {
    const auto found = context_.records.InputCopy(cardId);
    if (!found)
        return;
    const InputCardRecord& record = *found;
    std::array<int, 4> flags{};
    for (std::size_t g = 0; g < flags.size(); ++g)
        flags[g] = record.*kFlagGroups[g].field;
    SelectFlags(flags);
    // When the same card is shown again, last_ takes the record's colours before Write. Any
    // valueChanged that Write emits then equals last_, and nothing is sent.
    const bool again = cardId == shownCard_;
    shownCard_ = cardId;
    for (std::size_t c = 0; c < colours_.size(); ++c) {
        if (again)
            last_[c] = record.*kColourControls[c].field;
        colours_[c]->Write(record.*kColourControls[c].field);
    }
    context_.editor.MarkChanged();
}

void CIPPageTwo::Initialise() {
    shownCard_ = 0;  // the sliders show no card's values now
    SelectFlags({0, 0, 0, 0});
    const int card = owner_.CurrentCardId();
    // With no card shown, only the controls are reset.
    if (card != 0)
        context_.editor.ClearPictureWord(card);
    for (std::size_t c = 0; c < colours_.size(); ++c) {
        colours_[c]->Initialise();
        // last_ matches the sliders' initial value, so a later change to that same value is not
        // sent.
        last_[c] = kColourValueRange.initial;
    }
}

}  // namespace kov::ui
