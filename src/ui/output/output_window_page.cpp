/*
 * Shows and edits the output window of the card chosen on the owning page, using one set of four
 * WindowBoxes. An edit to a box goes through ApplyWindowBox with the owner's current card id. A
 * WM_OUTPUT_WINDOW_RELOAD message carries a card id in wParam and refills the boxes from that
 * card's record.
 */
#include "ui/output/output_window_page.h"

#include <QGridLayout>

#include "core/link/commands.h"
#include "core/store/auto_reset_event.h"
#include "core/store/card_records.h"
#include "core/store/record_windows.h"
#include "ui/kit/app_context.h"
#include "ui/kit/card_page_frame.h"
#include "ui/kit/window_boxes.h"
#include "ui/kit/window_messages.h"
#include "ui/output/output_page_ids.h"

namespace kov::ui {
namespace {

using Out = OutputCardRecord;

}  // namespace

COPPageOne::COPPageOne(AppContext& context, const CardPageFrame& owner, QWidget* parent)
    : EditorPage(parent), context_(context), owner_(owner) {
    setObjectName("COPPageOne");
    auto* grid = new QGridLayout(this);
    window_ = new WindowBoxes(context.dialogs,
                              {ids::output_window::kHLocation, ids::output_window::kHWidth,
                               ids::output_window::kVLocation, ids::output_window::kVHeight},
                              {"IDS_1223", "IDS_1224", "IDS_1035", "IDS_1036"}, *grid, 0, this);
    grid->setRowStretch(4, 1);
    connect(window_, &WindowBoxes::applied, this, &COPPageOne::OnWindowApplied);
    // Card 0 fills the boxes from the first record without marking the editor changed.
    ShowCard(0);
}

void COPPageOne::ShowCard(int cardId) {
    const auto record = context_.records.OutputCopyOrFirst(cardId);
    // With no record to show, the boxes keep what they held.
    if (!record)
        return;
    window_->Show(ReadWindow(*record, kOutputWindow));
    // Only a real card id marks the editor changed, so building the page does not.
    if (cardId != 0)
        context_.editor.MarkChanged();
}

void COPPageOne::OnWindowApplied(WindowField field, int value) {
    ApplyWindowBox(context_.editor, owner_.CurrentCardId(), CardWindow::kOutput, *window_, field,
                   value);
}

bool COPPageOne::event(QEvent* event) {
    if (MessageOf(event) == WM_OUTPUT_WINDOW_RELOAD) {
        ShowCard(static_cast<int>(static_cast<KovMessage*>(event)->wParam));
        return true;
    }
    return EditorPage::event(event);
}

}  // namespace kov::ui
