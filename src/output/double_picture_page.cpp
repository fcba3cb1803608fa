/*
 * Builds the output card's second-picture tab: an on switch, source and transparency lists, a
 * picture window, and a splice group with two totals and a splice window. The picture switch
 * enables or disables every other control, and the splice switch does the same for the splice
 * boxes. Each edit writes the current card's record, sets stateChanged and sends a command frame
 * with the card id as its one-byte address. Total and splice edits are fitted before they are
 * stored, and the boxes are rewritten with the fitted values.
 */
#include "output/double_picture_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>

#include "link/commands.h"
#include "link/exchange.h"
#include "output/output_page_ids.h"
#include "shell/app_context.h"
#include "shell/window_messages.h"
#include "store/auto_reset_event.h"
#include "store/card_records.h"
#include "store/tables.h"
#include "widgets/card_page_frame.h"
#include "widgets/digits_box.h"
#include "widgets/form_rows.h"
#include "widgets/list_fill.h"
#include "widgets/relabel.h"
#include "widgets/window_boxes.h"

namespace kov::ui {
namespace {

namespace double_ids = ids::double_picture;

using Out = OutputCardRecord;
// Record members of the picture-2 window and of its splice window, used by ReadWindow and the
// apply helpers.
constexpr WindowMembers<Out> kPicture2Window = {&Out::doublePicHLocation, &Out::doublePicHWidth,
                                                &Out::doublePicVLocation, &Out::doublePicVHeight};
constexpr WindowMembers<Out> kPicture2Splice = {
    &Out::doubleSpliceHLocation, &Out::doubleSpliceHWidth, &Out::doubleSpliceVLocation,
    &Out::doubleSpliceVHeight};

// Chooses which splice command an edited field belongs to: location and width are on the
// horizontal axis.
bool IsHorizontal(WindowField field) {
    return field == WindowField::kHLocation || field == WindowField::kHWidth;
}

// The box spans both grid columns, since no separate caption label sits beside it.
QCheckBox* AddCheckBox(QGridLayout& grid, int row, int id, QWidget* parent) {
    auto* box = new QCheckBox(parent);
    SetControlId(box, id);
    grid.addWidget(box, row, 0, 1, 2);
    return box;
}

}  // namespace

COPPageThree::COPPageThree(AppContext& context, const CardPageFrame& owner, QWidget* parent)
    : EditorPage(parent), context_(context), owner_(owner) {
    setObjectName("COPPageThree");
    // The tab holds more rows than a small window has room for: the card page lets them
    // scroll within the tab.
    auto* grid = new QGridLayout(this);
    picture2On_ = AddCheckBox(*grid, 0, double_ids::kDoublePictureOn, this);
    source_ = AddList(*grid, 1, double_ids::kSource, "IDS_1070", this);
    window_ = new WindowBoxes(context.dialogs,
                              {double_ids::kPictureHLocation, double_ids::kPictureHWidth,
                               double_ids::kPictureVLocation, double_ids::kPictureVHeight},
                              {"IDS_1045", "IDS_1046", "IDS_1225", "IDS_1226"}, *grid, 2, this);
    // Rows 2 to 5 are taken by the four picture window boxes, so transparency goes on row 6.
    transparency_ = AddList(*grid, 6, double_ids::kTransparency, "IDS_1047", this);

    auto* group = new QGroupBox(this);
    SetControlId(group, double_ids::kSpliceGroup);
    grid->addWidget(group, 7, 0, 1, 2);
    auto* splice = new QGridLayout(group);
    spliceOn_ = AddCheckBox(*splice, 0, double_ids::kSpliceOn, this);
    totalH_ =
        AddDigitsBox(context.dialogs, *splice, 1, double_ids::kSpliceTotalH, "IDS_1227", this);
    totalV_ =
        AddDigitsBox(context.dialogs, *splice, 2, double_ids::kSpliceTotalV, "IDS_1228", this);
    splice_ = new WindowBoxes(context.dialogs,
                              {double_ids::kSpliceHLocation, double_ids::kSpliceHWidth,
                               double_ids::kSpliceVLocation, double_ids::kSpliceVHeight},
                              {"IDS_1229", "IDS_1230", "IDS_1023", "IDS_1231"}, *splice, 3, this);
    // Row 8 takes the spare height, so the rows stay packed at the top.
    grid->setRowStretch(8, 1);

    FillList(*transparency_, TransparencyListItems());
    FillList(*source_, OutputSourceListItems());
    // ResetView leaves both switches off. The connections are made after it, so this first fill
    // triggers no handler and sends nothing.
    ResetView(0);

    connect(picture2On_, &QCheckBox::clicked, this, &COPPageThree::OnPicture2Clicked);
    connect(spliceOn_, &QCheckBox::clicked, this, &COPPageThree::OnSpliceClicked);
    connect(source_, &QComboBox::currentIndexChanged, this, &COPPageThree::OnSourceChosen);
    connect(transparency_, &QComboBox::currentIndexChanged, this,
            &COPPageThree::OnTransparencyChosen);
    connect(window_, &WindowBoxes::applied, this, &COPPageThree::OnWindowApplied);
    // Both totals share one handler, told apart by the axis captured in each lambda.
    connect(totalH_, &DigitsBox::applied, this,
            [this] { OnTotalApplied(ScreenAxis::kHorizontal); });
    connect(totalV_, &DigitsBox::applied, this, [this] { OnTotalApplied(ScreenAxis::kVertical); });
    connect(splice_, &WindowBoxes::applied, this, &COPPageThree::OnSpliceApplied);
}

// The picture-2 controls follow its switch; the switch itself always stays usable.
void COPPageThree::EnablePicture2(bool on) {
    source_->setEnabled(on);
    for (auto field : {WindowField::kHLocation, WindowField::kHWidth, WindowField::kVLocation,
                       WindowField::kVHeight}) {
        window_->Box(field)->setEnabled(on);
    }
    transparency_->setEnabled(on);
    spliceOn_->setEnabled(on);
}

// The splice boxes follow the splice switch, which is set to match.
void COPPageThree::EnableSplice(bool on) {
    // setChecked does not emit clicked, so this never reenters OnSpliceClicked.
    spliceOn_->setChecked(on);
    totalH_->setEnabled(on);
    totalV_->setEnabled(on);
    for (auto field : {WindowField::kHLocation, WindowField::kHWidth, WindowField::kVLocation,
                       WindowField::kVHeight}) {
        splice_->Box(field)->setEnabled(on);
    }
}

void COPPageThree::ShowValues(const Out& record) {
    window_->Show(ReadWindow(record, kPicture2Window));
    totalH_->SetValue(record.doubleSpliceHparam);
    totalV_->SetValue(record.doubleSpliceVparam);
    splice_->Show(ReadWindow(record, kPicture2Splice));
    SelectListData(*transparency_, record.doublePictranspy);
    SelectListData(*source_, record.DoublePicinputSrc);
}

void COPPageThree::ShowCard(int cardId) {
    if (cardId == 0) {
        // Card 0 follows a resolution change: the page keeps showing its own card.
        if (const auto record = context_.records.OutputCopyOrFirst(owner_.CurrentCardId()))
            window_->Show(ReadWindow(*record, kPicture2Window));
        return;
    }
    // Unlike the card-0 path, an unknown card leaves the page untouched and sets no state.
    const auto record = context_.records.OutputCopy(cardId);
    if (!record)
        return;
    ShowValues(*record);
    // Any nonzero isOn or isSpliceDouble counts as on.
    picture2On_->setChecked(record->isOn != 0);
    EnablePicture2(record->isOn != 0);
    EnableSplice(record->isSpliceDouble != 0);
    context_.stateChanged.Set();
}

void COPPageThree::ResetView(int cardId) {
    // Shows the record's values but forces both switches off, whatever the record holds.
    const auto record = context_.records.OutputCopyOrFirst(cardId);
    if (!record)
        return;
    ShowValues(*record);
    picture2On_->setChecked(false);
    EnablePicture2(false);
    EnableSplice(false);
}

void COPPageThree::StoreSpliceSwitch(int card, bool on) {
    // The switch is stored as 1 or 0, and the frame is sent only when the card's record was
    // edited.
    if (!context_.records.EditOutput(card, [on](Out& r) { r.isSpliceDouble = on ? 1 : 0; }))
        return;
    context_.stateChanged.Set();
    SendCommand(context_.link, Picture2SpliceFrame(static_cast<std::uint8_t>(card), on ? 1 : 0));
}

void COPPageThree::OnPicture2Clicked(bool on) {
    const int card = owner_.CurrentCardId();
    // Turning on enables the controls before the record is written, while turning off disables
    // them only at the end, after the record and the device are updated.
    if (on) {
        EnablePicture2(true);
    } else if (spliceOn_->isChecked()) {
        // The second picture's splice goes off before the picture itself.
        EnableSplice(false);
        StoreSpliceSwitch(card, false);
    }
    // changed takes a copy of the record inside the edit, so the frame carries the stored
    // transparency.
    Out changed;
    const bool found = context_.records.EditOutput(card, [&](Out& r) {
        r.isOn = on ? 1 : 0;
        changed = r;
    });
    if (found) {
        context_.stateChanged.Set();
        SendCommand(context_.link, OutputPictureDisplayFrame(static_cast<std::uint8_t>(card),
                                                             on ? 1 : 0, changed.doublePictranspy));
    }
    if (!on)
        EnablePicture2(false);
}

void COPPageThree::OnSpliceClicked(bool on) {
    EnableSplice(on);
    StoreSpliceSwitch(owner_.CurrentCardId(), on);
}

void COPPageThree::OnSourceChosen(int index) {
    const int card = owner_.CurrentCardId();
    // There is no check for card 0 here: only the result of the edit decides whether a frame is
    // sent.
    if (index < 0)
        return;
    const int source = source_->itemData(index).toInt();
    if (!context_.records.EditOutput(card, [source](Out& r) { r.DoublePicinputSrc = source; }))
        return;
    context_.stateChanged.Set();
    SendCommand(context_.link,
                SelectSourceFrame(static_cast<std::uint8_t>(card), kOutputLayerPicture2, source));
}

void COPPageThree::OnTransparencyChosen(int index) {
    const int card = owner_.CurrentCardId();
    if (index < 0)
        return;
    const int transparency = transparency_->itemData(index).toInt();
    if (!context_.records.EditOutput(card, [transparency](Out& r) {
            // The list data is stored narrowed to 16 bits.
            r.doublePictranspy = static_cast<std::uint16_t>(transparency);
        })) {
        return;
    }
    context_.stateChanged.Set();
    // While the second picture is off the device learns its transparency when it goes on.
    if (picture2On_->isChecked()) {
        // The frame repeats the on state of 1 together with the new transparency.
        SendCommand(context_.link,
                    OutputPictureDisplayFrame(static_cast<std::uint8_t>(card), 1, transparency));
    }
}

void COPPageThree::OnWindowApplied(WindowField field, int value) {
    const int card = owner_.CurrentCardId();
    const auto changed = ApplyWindowBox(context_.records, context_.records.output, card,
                                        kPicture2Window, &Out::outputReso, *window_, field, value);
    if (!changed)
        return;
    context_.stateChanged.Set();
    SendPicture2Window(context_.link, *changed, static_cast<std::uint8_t>(card));
}

void COPPageThree::OnTotalApplied(ScreenAxis axis) {
    const bool horizontal = axis == ScreenAxis::kHorizontal;
    DigitsBox& totalBox = horizontal ? *totalH_ : *totalV_;
    // The extent box on the same axis (width for horizontal, height for vertical) is fetched
    // because fitting the total can return a new extent for it.
    DigitsBox& extentBox = *splice_->Box(horizontal ? WindowField::kHWidth : WindowField::kVHeight);
    const int card = owner_.CurrentCardId();
    const int typed = totalBox.Value();
    // FitSpliceTotal returns the total to store and, optionally, an extent to store with it.
    const SpliceTotal fitted = FitSpliceTotal(typed, extentBox.Value());
    Out changed;
    const bool found = context_.records.EditOutput(card, [&](Out& r) {
        (horizontal ? r.doubleSpliceHparam : r.doubleSpliceVparam) = fitted.total;
        if (fitted.extent)
            (horizontal ? r.doubleSpliceHWidth : r.doubleSpliceVHeight) = *fitted.extent;
        changed = r;
    });
    if (!found)
        return;
    // The total box is rewritten only when the fitted total differs from what was typed, and the
    // extent box whenever an extent was returned.
    if (fitted.total != typed)
        totalBox.SetValue(fitted.total);
    if (fitted.extent)
        extentBox.SetValue(*fitted.extent);
    context_.stateChanged.Set();
    // changed is the copy taken inside the edit, so the frame carries the stored values.
    SendSpliceAxis(changed, axis);
}

void COPPageThree::OnSpliceApplied(WindowField field, int value) {
    // The fit runs on the card's record, against that record's own splice totals and the picture-2
    // rule.
    const auto changed =
        ApplyBox(context_.records, context_.records.output, owner_.CurrentCardId(), *splice_, field,
                 value, [&](Out& r) {
                     return FitRecordSplice(r, kPicture2Splice, field, value, r.doubleSpliceHparam,
                                            r.doubleSpliceVparam, SpliceRule::kPicture2);
                 });
    if (!changed)
        return;
    context_.stateChanged.Set();
    // Only the axis of the edited field is sent.
    SendSpliceAxis(*changed, IsHorizontal(field) ? ScreenAxis::kHorizontal : ScreenAxis::kVertical);
}

void COPPageThree::SendSpliceAxis(const Out& record, ScreenAxis axis) {
    // The current card is read again here rather than passed in by the caller.
    const auto address = static_cast<std::uint8_t>(owner_.CurrentCardId());
    if (axis == ScreenAxis::kHorizontal)
        SendPicture2HorizontalSplice(context_.link, record, address);
    else
        SendPicture2VerticalSplice(context_.link, record, address);
}

bool COPPageThree::event(QEvent* event) {
    if (MessageOf(event) == WM_DOUBLEPIC_RELOAD) {
        // wParam is the card id, and 0 takes ShowCard's resolution-change path.
        ShowCard(static_cast<int>(static_cast<KovMessage*>(event)->wParam));
        return true;
    }
    return EditorPage::event(event);
}

}  // namespace kov::ui
