/*
 * Builds the input card's base-map tab, with a source list and four window boxes filled from the
 * card's record. Each user edit writes the shared records, sets the stateChanged event and sends a
 * matching command frame over the link, addressed by the card id. A WM_BASEMAP_RELOAD event
 * refreshes only the window boxes and leaves the source choice as it is.
 */
#include "input/base_map_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "input/input_page_ids.h"
#include "link/commands.h"
#include "link/exchange.h"
#include "shell/app_context.h"
#include "shell/window_messages.h"
#include "store/auto_reset_event.h"
#include "store/card_records.h"
#include "store/tables.h"
#include "widgets/card_page_frame.h"
#include "widgets/list_fill.h"
#include "widgets/relabel.h"
#include "widgets/window_boxes.h"

namespace kov::ui {
namespace {

using In = InputCardRecord;
// Maps the four window fields to the record's base-map members, so ReadWindow and ApplyWindowBox
// read and write them through one table.
constexpr WindowMembers<In> kBaseMapWindow = {&In::baseMapHLocation, &In::baseMapHWidth,
                                              &In::baseMapVLocation, &In::baseMapVHeight};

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
    FillList(*source_, InputSourceListItems());
    grid->addWidget(caption, 0, 0);
    grid->addWidget(source_, 0, 1);
    window_ = new WindowBoxes(context.dialogs,
                              {ids::base_map::kHLocation, ids::base_map::kHWidth,
                               ids::base_map::kVLocation, ids::base_map::kVHeight},
                              {"IDS_1071", "IDS_1073", "IDS_1072", "IDS_1074"}, *grid, 1, frame);
    connect(source_, &QComboBox::currentIndexChanged, this, &CIPPageThree::OnSourceChosen);
    connect(window_, &WindowBoxes::applied, this, &CIPPageThree::OnWindowApplied);
    // Refresh(0) fills the page without setting stateChanged, so building the page raises no
    // change.
    Refresh(0);
}

void CIPPageThree::ShowCard(int cardId) {
    // Card 0 is skipped here, and stateChanged is set only when a record was found and shown.
    if (cardId != 0 && Fill(cardId))
        context_.stateChanged.Set();
}

void CIPPageThree::Refresh(int cardId) {
    if (cardId == 0)
        Fill(0);
    else
        ShowCard(cardId);
}

bool CIPPageThree::Fill(int cardId) {
    const auto record = context_.records.InputCopyOrFirst(cardId);
    // With no record the controls keep what they showed and false is returned.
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
    window_->Show(ReadWindow(*record, kBaseMapWindow));
    return true;
}

void CIPPageThree::ResetAllSources() {
    const int source = kInternalBusSource;
    {
        // The lock is held only while the records are written, and its scope ends before the list
        // is updated. Only the stored records change: no command frame is sent for any card.
        auto lock = context_.records.Lock();
        for (In& record : context_.records.input.Records())
            record.baseMapinputSrc = source;
    }
    SelectListData(*source_, source);
    context_.stateChanged.Set();
}

void CIPPageThree::OnSourceChosen(int index) {
    const int card = owner_.CurrentCardId();
    // With no card chosen, or an index of -1 from an empty list, nothing is stored or sent.
    if (card == 0 || index < 0)
        return;
    const int source = source_->itemData(index).toInt();
    // The frame goes out only when the card's record exists and was edited.
    if (!context_.records.EditInput(card, [source](In& r) { r.baseMapinputSrc = source; }))
        return;
    context_.stateChanged.Set();
    SendCommand(context_.link,
                SelectSourceFrame(static_cast<std::uint8_t>(card), kInputLayerBaseMap, source));
}

void CIPPageThree::OnWindowApplied(WindowField field, int value) {
    const int card = owner_.CurrentCardId();
    // ApplyWindowBox is also given the record's inputResolution member and returns the edited
    // record, or nothing when no record changed.
    const auto changed =
        ApplyWindowBox(context_.records, context_.records.input, card, kBaseMapWindow,
                       &In::inputResolution, *window_, field, value);
    if (!changed)
        return;
    context_.stateChanged.Set();
    // The card id is narrowed to one byte as the frame's address.
    SendBaseMapWindow(context_.link, *changed, static_cast<std::uint8_t>(card));
}

bool CIPPageThree::event(QEvent* event) {
    if (MessageOf(event) == WM_BASEMAP_RELOAD) {
        // wParam carries the card id whose window boxes are redisplayed.
        ShowWindow(static_cast<int>(static_cast<KovMessage*>(event)->wParam));
        return true;
    }
    return EditorPage::event(event);
}

}  // namespace kov::ui
