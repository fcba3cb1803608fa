/*
 * Builds the picture page: a linked slider with a caption for each picture value, a colour
 * temperature list, a gamma list only when ids.gamma is non-zero, and a reset button, all in one
 * grid. Operator edits go through the card editor for the card the owning card page shows, and
 * nothing is stored while that card is 0. last_ holds the value each slider last applied, so a
 * slider signal that repeats it is dropped; ShowCard, InitialiseValues and the constructor rewrite
 * it. Relabel rebuilds both lists with their signals blocked, then reselects the codes from the
 * records.
 */
#include "ui/kit/picture_adjust_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "core/link/commands.h"
#include "core/link/exchange.h"
#include "core/store/auto_reset_event.h"
#include "core/store/language.h"
#include "service/latest_sender.h"
#include "ui/kit/app_context.h"
#include "ui/kit/card_page_frame.h"
#include "ui/kit/linked_slider.h"
#include "ui/kit/list_fill.h"
#include "ui/kit/relabel.h"

namespace kov::ui {
namespace {

// Indexed by colour temperature code 0 to 3; Relabel stores each index as its item's data.
constexpr const char* kColorTemperatureKeys[] = {"IDS_COLOR_STANDARD", "IDS_COLOR_WARM",
                                                 "IDS_COLOR_COLD", "IDS_COLOR_CUSTOM"};
// Gamma codes 1 to 6; code 0 ("off") takes its text from the language file.
constexpr const char* kGammaLabels[] = {"-1.2", "-1.1", "2.0", "2.2", "2.8", "KOV"};

// The label carries key as its caption key, so RelabelDialog gives it the language text.
QLabel* Caption(const char* key, QWidget* parent) {
    auto* label = new QLabel(parent);
    SetCaptionKey(label, key);
    return label;
}

}  // namespace

PictureAdjustPage::PictureAdjustPage(AppContext& context, const CardPageFrame& owner, CardKind kind,
                                     const PictureControlIds& ids, QWidget* parent)
    : EditorPage(parent),
      context_(context),
      owner_(owner),
      kind_(kind),
      sender_(new service::LatestSender(context.editor, context.link, this)) {
    auto* grid = new QGridLayout(this);
    int row = 0;
    // row advances with i, so the lists start on the row after the last slider.
    for (std::size_t i = 0; i < values_.size(); ++i, ++row) {
        values_[i] = new LinkedSlider(context.dialogs, ids.sliders[i], ids.boxes[i],
                                      kPictureValueRanges[i], this);
        grid->addWidget(Caption(ids.captionKeys[i], this), row, 0);
        grid->addWidget(values_[i], row, 1);
        // i is captured by value so each slider reports its own index.
        connect(values_[i], &LinkedSlider::valueChanged, this,
                [this, i](int value) { OnValueChanged(i, value); });
        // Starts at the same initial value InitialiseValues restores.
        last_[i] = kPictureValueRanges[i].initial;
    }
    colorTemperature_ = new QComboBox(this);
    SetControlId(colorTemperature_, ids.colorTemperature);
    grid->addWidget(Caption(ids.colorTemperatureCaptionKey, this), row, 0);
    grid->addWidget(colorTemperature_, row++, 1);
    connect(colorTemperature_, &QComboBox::currentIndexChanged, this,
            &PictureAdjustPage::OnColorTemperatureChosen);
    // Only cards with a gamma id get the list; gamma_ stays null otherwise, and SelectCodes,
    // Relabel and Reset test it.
    if (ids.gamma != 0) {
        gamma_ = new QComboBox(this);
        SetControlId(gamma_, ids.gamma);
        grid->addWidget(Caption(ids.gammaCaptionKey, this), row, 0);
        grid->addWidget(gamma_, row++, 1);
        connect(gamma_, &QComboBox::currentIndexChanged, this, &PictureAdjustPage::OnGammaChosen);
    }
    reset_ = new QPushButton(this);
    SetControlId(reset_, ids.reset);
    // The button spans both columns; the stretch on the row below it keeps every row at the top.
    grid->addWidget(reset_, row++, 0, 1, 2, Qt::AlignCenter);
    grid->setRowStretch(row, 1);
    connect(reset_, &QPushButton::clicked, this, &PictureAdjustPage::Reset);
    // Fills both lists now; without it they stay empty until the language is applied.
    Relabel();
}

int PictureAdjustPage::CurrentCard() const {
    return owner_.CurrentCardId();
}

void PictureAdjustPage::OnValueChanged(std::size_t index, int value) {
    const int card = CurrentCard();
    // Card 0 means no card is shown. A new card written by ShowCard passes here, e.g. 50 where
    // last_ holds 40, so 50 is stored; the same card shown again has set last_ to 50 first, so the
    // echo stops here.
    if (card == 0 || value == last_[index])
        return;
    last_[index] = value;
    context_.editor.SetPictureValue(card, kind_, index, value);
}

void PictureAdjustPage::OnColorTemperatureChosen(int index) {
    const int card = CurrentCard();
    // A negative index means no item is selected.
    if (card == 0 || index < 0)
        return;
    // The item's data, not its position, is the code stored.
    context_.editor.SetColorTemperature(card, kind_, colorTemperature_->itemData(index).toInt());
}

void PictureAdjustPage::OnGammaChosen(int index) {
    const int card = CurrentCard();
    if (card == 0 || index < 0)
        return;
    context_.editor.SetGamma(card, gamma_->itemData(index).toInt());
}

void PictureAdjustPage::ShowCard(int cardId) {
    const auto picture = FindPicture(context_.records, kind_, cardId);
    // A card with no picture record leaves every control as it is.
    if (!picture)
        return;
    // Only for the card already shown is last_ updated before the write, so its values are shown
    // but not applied again.
    const bool again = cardId == shownCard_;
    shownCard_ = cardId;
    for (std::size_t i = 0; i < values_.size(); ++i) {
        if (again)
            last_[i] = picture->values[i];
        values_[i]->Write(picture->values[i]);
    }
    SelectCodes(*picture);
    context_.editor.MarkChanged();
}

void PictureAdjustPage::SelectCodes(const PictureValues& picture) {
    SelectListData(*colorTemperature_, picture.colorTemperature);
    if (gamma_)
        SelectListData(*gamma_, picture.gamma);
}

void PictureAdjustPage::InitialiseValues() {
    shownCard_ = 0;  // the sliders show no card's values now
    for (std::size_t i = 0; i < values_.size(); ++i) {
        values_[i]->Initialise();
        last_[i] = kPictureValueRanges[i].initial;
    }
}

void PictureAdjustPage::Initialise() {
    InitialiseValues();
    SelectCodes(PictureValues{});
}

void PictureAdjustPage::Reset() {
    InitialiseValues();
    SelectCodes(PictureValues{});
    // The page goes back first, then the record; the last argument tells the editor whether this
    // card has gamma.
    context_.editor.ResetPicture(CurrentCard(), kind_, gamma_ != nullptr);
}

void PictureAdjustPage::Relabel() {
    const Language& language = context_.language;
    {
        // Without the blocker, clear and addItem would reach OnColorTemperatureChosen and store a
        // code for the current card.
        const QSignalBlocker quiet(colorTemperature_);
        colorTemperature_->clear();
        for (int code = 0; code < 4; ++code)
            colorTemperature_->addItem(ToQString(language.Named(kColorTemperatureKeys[code])),
                                       code);
    }
    if (gamma_) {
        const QSignalBlocker quiet(gamma_);
        gamma_->clear();
        // Code 0 takes the language text; codes 1 to 6 use the fixed labels in code order.
        gamma_->addItem(ToQString(language.Named("IDS_GAMMA_CLOSE")), 0);
        for (int code = 1; code <= 6; ++code)
            gamma_->addItem(QString::fromLatin1(kGammaLabels[code - 1]), code);
    }
    // Falls back to the first record when the current card has none, and to default codes when
    // there is no record at all.
    auto picture = FindPicture(context_.records, kind_, CurrentCard());
    if (!picture)
        picture = FirstPicture(context_.records, kind_);
    SelectCodes(picture.value_or(PictureValues{}));
}

}  // namespace kov::ui
