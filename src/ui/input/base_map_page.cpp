/*
 * Runs the base map tab of the input card page: a source list and four window boxes for horizontal
 * location and width and vertical location and height. Fill reads the card's record through
 * InputCopyOrFirst and sets both the source and the window, while ShowWindow sets only the window.
 * ShowCard also calls context_.editor.MarkChanged after filling a nonzero card, and Refresh(0)
 * fills from the first record without it. Edits flow back through the editor: a chosen source goes
 * to SetSource and an applied box value to ApplyWindowBox, both for the owner's current card. A
 * WM_BASEMAP_RELOAD event reloads only the window boxes.
 */
#include "ui/input/base_map_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/link/commands.h"
#include "core/store/auto_reset_event.h"
#include "core/store/card_records.h"
#include "core/store/record_windows.h"
#include "core/store/tables.h"
#include "ui/input/input_page_ids.h"
#include "ui/kit/app_context.h"
#include "ui/kit/card_page_frame.h"
#include "ui/kit/list_fill.h"
#include "ui/kit/relabel.h"
#include "ui/kit/window_boxes.h"
#include "ui/kit/window_messages.h"

namespace kov::ui {
namespace {

using In = InputCardRecord;

}  // namespace

CIPPageThree::CIPPageThree(AppContext& context, const CardPageFrame& owner, QWidget* parent)
    : EditorPage(parent), context_(context), owner_(owner), source_(new QComboBox(this)) {
    setObjectName("CIPPageThree");
    auto* outer = new QVBoxLayout(this);
    auto* frame = new QGroupBox(this);
    SetCaptionKey(frame, "IDS_LABEL_BASEMAP");
    outer->addWidget(frame);
    outer->addStretch(1);
    auto* grid = new QGridLayout(frame);
    auto* caption = new QLabel(frame);
    SetCaptionKey(caption, "IDS_1070");
    SetControlId(source_, ids::base_map::kSource);
    // Each item carries a source value; SelectListData and itemData use that value, not the item's
    // position.
    FillList(*source_, InputSourceListItems());
    grid->addWidget(caption, 0, 0);
    grid->addWidget(source_, 0, 1);
    // The four control IDs pair in order with the four caption keys, and the boxes are placed from
    // grid row 1, under the source row.
    window_ = new WindowBoxes(context.dialogs,
                              {ids::base_map::kHLocation, ids::base_map::kHWidth,
                               ids::base_map::kVLocation, ids::base_map::kVHeight},
                              {"IDS_1071", "IDS_1073", "IDS_1072", "IDS_1074"}, *grid, 1, frame);
    // Connected after FillList, so filling the list reaches no handler.
    connect(source_, &QComboBox::currentIndexChanged, this, &CIPPageThree::OnSourceChosen);
    connect(window_, &WindowBoxes::applied, this, &CIPPageThree::OnWindowApplied);
    // Shows the first record when the page is built.
    Refresh(0);
}

void CIPPageThree::ShowCard(int cardId) {
    // Card 0 is ignored here, and MarkChanged runs only when a record was found and shown.
    if (cardId != 0 && Fill(cardId))
        context_.editor.MarkChanged();
}

void CIPPageThree::Refresh(int cardId) {
    if (cardId == 0)
        Fill(0);
    else
        ShowCard(cardId);
}

bool CIPPageThree::Fill(int cardId) {
    const auto record = context_.records.InputCopyOrFirst(cardId);
    // Without a record the controls keep what they showed.
    if (!record)
        return false;
    SelectListData(*source_, record->baseMapinputSrc);
    window_->Show(ReadWindow(*record, kBaseMapWindow));
    return true;
}

bool CIPPageThree::ShowWindow(int cardId) {
    const auto record = context_.records.InputCopyOrFirst(cardId);
    if (!record)
        return false;
    // The source list is left as it is, so a window reload does not touch the chosen source.
    window_->Show(ReadWindow(*record, kBaseMapWindow));
    return true;
}

void CIPPageThree::ResetAllSources() {
    context_.editor.ResetBaseMapSources();
    // The list shows the internal bus without passing through OnSourceChosen's per-card path.
    SelectListData(*source_, kInternalBusSource);
}

void CIPPageThree::OnSourceChosen(int index) {
    const int card = owner_.CurrentCardId();
    // Index -1 comes from an empty list, and card 0 means no card is current; neither can be
    // stored.
    if (card == 0 || index < 0)
        return;
    context_.editor.SetSource(card, SourceLayer::kBaseMap, source_->itemData(index).toInt());
}

void CIPPageThree::OnWindowApplied(WindowField field, int value) {
    // The owner's current card is passed as given, along with the box that changed and its value.
    ApplyWindowBox(context_.editor, owner_.CurrentCardId(), CardWindow::kBaseMap, *window_, field,
                   value);
}

bool CIPPageThree::event(QEvent* event) {
    if (MessageOf(event) == WM_BASEMAP_RELOAD) {
        // wParam carries the card ID; 0 reloads from the first record.
        ShowWindow(static_cast<int>(static_cast<KovMessage*>(event)->wParam));
        return true;
    }
    return EditorPage::event(event);
}

}  // namespace kov::ui
