/*
 * Builds the output card page's third tab: the picture-2 switch, source list, window boxes and
 * transparency list in the top grid, and a splice group with its own switch, two total boxes and
 * splice window boxes. Every operator edit goes through the card editor for the owner's current
 * card. ShowCard reads a copy of the card's record and sets the values and both switches;
 * ResetView shows values with both switches off. CPageDlg reloads the tab with a posted
 * WM_DOUBLEPIC_RELOAD whose wParam is the card id.
 */
#include "ui/output/double_picture_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>

#include "core/link/commands.h"
#include "core/store/auto_reset_event.h"
#include "core/store/card_records.h"
#include "core/store/record_windows.h"
#include "core/store/tables.h"
#include "ui/kit/app_context.h"
#include "ui/kit/card_page_frame.h"
#include "ui/kit/digits_box.h"
#include "ui/kit/form_rows.h"
#include "ui/kit/list_fill.h"
#include "ui/kit/relabel.h"
#include "ui/kit/window_boxes.h"
#include "ui/kit/window_messages.h"
#include "ui/output/output_page_ids.h"

namespace kov::ui {
namespace {

namespace double_ids = ids::double_picture;

using Out = OutputCardRecord;

// The box spans both columns; its text comes from its control id when the window is relabelled.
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
    // Rows: switch 0, source 1, the four window boxes 2 to 5, transparency 6, splice group 7.
    picture2On_ = AddCheckBox(*grid, 0, double_ids::kDoublePictureOn, this);
    source_ = AddList(*grid, 1, double_ids::kSource, "IDS_1070", this);
    window_ = new WindowBoxes(context.dialogs,
                              {double_ids::kPictureHLocation, double_ids::kPictureHWidth,
                               double_ids::kPictureVLocation, double_ids::kPictureVHeight},
                              {"IDS_1045", "IDS_1046", "IDS_1225", "IDS_1226"}, *grid, 2, this);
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
    // Splice window boxes start at row 3 of the group's grid, after the switch and the two totals.
    splice_ = new WindowBoxes(context.dialogs,
                              {double_ids::kSpliceHLocation, double_ids::kSpliceHWidth,
                               double_ids::kSpliceVLocation, double_ids::kSpliceVHeight},
                              {"IDS_1229", "IDS_1230", "IDS_1023", "IDS_1231"}, *splice, 3, this);
    // Stretch below the last row keeps the rows at the top.
    grid->setRowStretch(8, 1);

    // Lists are filled before ResetView so their codes can be selected, and the connections come
    // after, so neither the filling nor the first view reaches the editor.
    FillList(*transparency_, TransparencyListItems());
    FillList(*source_, OutputSourceListItems());
    ResetView(0);

    connect(picture2On_, &QCheckBox::clicked, this, &COPPageThree::OnPicture2Clicked);
    connect(spliceOn_, &QCheckBox::clicked, this, &COPPageThree::OnSpliceClicked);
    connect(source_, &QComboBox::currentIndexChanged, this, &COPPageThree::OnSourceChosen);
    connect(transparency_, &QComboBox::currentIndexChanged, this,
            &COPPageThree::OnTransparencyChosen);
    connect(window_, &WindowBoxes::applied, this, &COPPageThree::OnWindowApplied);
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
    // The splice boxes keep their state here; EnableSplice turns them off.
    spliceOn_->setEnabled(on);
}

// The splice boxes follow the splice switch, which is set to match.
void COPPageThree::EnableSplice(bool on) {
    // setChecked does not emit clicked, so OnSpliceClicked is not entered again.
    spliceOn_->setChecked(on);
    totalH_->setEnabled(on);
    totalV_->setEnabled(on);
    for (auto field : {WindowField::kHLocation, WindowField::kHWidth, WindowField::kVLocation,
                       WindowField::kVHeight}) {
        splice_->Box(field)->setEnabled(on);
    }
}

void COPPageThree::ShowValues(const Out& record) {
    // Writes values only; no switch or enabled state changes.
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
    const auto record = context_.records.OutputCopy(cardId);
    if (!record)
        return;
    ShowValues(*record);
    // A non-zero isOn means the second picture is shown.
    picture2On_->setChecked(record->isOn != 0);
    EnablePicture2(record->isOn != 0);
    EnableSplice(record->isSpliceDouble != 0);
    context_.editor.MarkChanged();
}

void COPPageThree::ResetView(int cardId) {
    const auto record = context_.records.OutputCopyOrFirst(cardId);
    if (!record)
        return;
    ShowValues(*record);
    picture2On_->setChecked(false);
    EnablePicture2(false);
    EnableSplice(false);
}

void COPPageThree::OnPicture2Clicked(bool on) {
    const int card = owner_.CurrentCardId();
    if (on) {
        // The controls are enabled before the store; turning off they are disabled only after it.
        EnablePicture2(true);
    } else if (spliceOn_->isChecked()) {
        // The second picture's splice goes off before the picture itself.
        EnableSplice(false);
        // Turns the splice off in the record before the picture goes off.
        context_.editor.SetPicture2Splice(card, false);
    }
    context_.editor.SetPicture2Shown(card, on);
    if (!on)
        EnablePicture2(false);
}

void COPPageThree::OnSpliceClicked(bool on) {
    EnableSplice(on);
    context_.editor.SetPicture2Splice(owner_.CurrentCardId(), on);
}

void COPPageThree::OnSourceChosen(int index) {
    const int card = owner_.CurrentCardId();
    if (index < 0)
        return;
    // The item's data is the source code stored for the second picture layer.
    context_.editor.SetSource(card, SourceLayer::kOutputPicture2, source_->itemData(index).toInt());
}

void COPPageThree::OnTransparencyChosen(int index) {
    const int card = owner_.CurrentCardId();
    if (index < 0)
        return;
    // While the second picture is off the device learns its transparency when it goes on.
    context_.editor.SetPicture2Transparency(card, transparency_->itemData(index).toInt(),
                                            picture2On_->isChecked());
}

void COPPageThree::OnWindowApplied(WindowField field, int value) {
    // ApplyWindowBox already rewrites the box, so its result is not needed here.
    ApplyWindowBox(context_.editor, owner_.CurrentCardId(), CardWindow::kPicture2, *window_, field,
                   value);
}

void COPPageThree::OnTotalApplied(ScreenAxis axis) {
    // Horizontal pairs the total with the splice width, vertical with the splice height.
    const bool horizontal = axis == ScreenAxis::kHorizontal;
    DigitsBox& totalBox = horizontal ? *totalH_ : *totalV_;
    DigitsBox& extentBox = *splice_->Box(horizontal ? WindowField::kHWidth : WindowField::kVHeight);
    const int typed = totalBox.Value();
    // The editor gets the typed total with the current extent and may give back a fitted total and
    // a new extent; empty means nothing was stored.
    const auto fitted =
        context_.editor.SetPicture2Total(owner_.CurrentCardId(), axis, typed, extentBox.Value());
    if (!fitted)
        return;
    // Example: typed 5000 fitted to 3840 rewrites the total box; an extent returned alongside
    // rewrites the splice box too.
    if (fitted->total != typed)
        totalBox.SetValue(fitted->total);
    if (fitted->extent)
        extentBox.SetValue(*fitted->extent);
}

void COPPageThree::OnSpliceApplied(WindowField field, int value) {
    ApplyWindowBox(context_.editor, owner_.CurrentCardId(), CardWindow::kPicture2Splice, *splice_,
                   field, value);
}

bool COPPageThree::event(QEvent* event) {
    if (MessageOf(event) == WM_DOUBLEPIC_RELOAD) {
        // wParam is the card id CPageDlg::ShowCard posted; 0 rewrites only the picture window.
        ShowCard(static_cast<int>(static_cast<KovMessage*>(event)->wParam));
        return true;
    }
    return EditorPage::event(event);
}

}  // namespace kov::ui
