/*
 * Builds the output card's window tab from four boxes for its output window. An applied box is
 * stored in the current card's record, stateChanged is set and the window is sent to the card.
 * WM_OUTPUT_WINDOW_RELOAD redisplays the window of the card it names.
 */
#include "output/output_window_page.h"

#include <QGridLayout>

#include "link/commands.h"
#include "output/output_page_ids.h"
#include "shell/app_context.h"
#include "shell/window_messages.h"
#include "store/auto_reset_event.h"
#include "store/card_records.h"
#include "widgets/card_page_frame.h"
#include "widgets/window_boxes.h"

namespace kov::ui {
namespace {

using Out = OutputCardRecord;
constexpr WindowMembers<Out> kOutputWindow = {&Out::outputHLocation, &Out::outputHWidth,
                                              &Out::outputVLocation, &Out::outputVHeight};

}  // namespace

COPPageOne::COPPageOne(AppContext& context, const CardPageFrame& owner, QWidget* parent)
    : EditorPage(parent), context_(context), owner_(owner) {
    setObjectName("COPPageOne");
    auto* grid = new QGridLayout(this);
    window_ = new WindowBoxes(context.dialogs,
                              {ids::output_window::kHLocation, ids::output_window::kHWidth,
                               ids::output_window::kVLocation, ids::output_window::kVHeight},
                              {"IDS_1223", "IDS_1224", "IDS_1035", "IDS_1036"}, *grid, 0, this);
    // Row 4, below the four box rows, takes the spare height.
    grid->setRowStretch(4, 1);
    connect(window_, &WindowBoxes::applied, this, &COPPageOne::OnWindowApplied);
    // Card 0 fills the boxes without setting stateChanged.
    ShowCard(0);
}

void COPPageOne::ShowCard(int cardId) {
    const auto record = context_.records.OutputCopyOrFirst(cardId);
    if (!record)
        return;
    window_->Show(ReadWindow(*record, kOutputWindow));
    // Only a named card counts as a state change, while 0 just refreshes the display.
    if (cardId != 0)
        context_.stateChanged.Set();
}

void COPPageOne::OnWindowApplied(WindowField field, int value) {
    const int card = owner_.CurrentCardId();
    // ApplyWindowBox is also given the record's outputReso and returns the edited record, or
    // nothing when none changed.
    const auto changed = ApplyWindowBox(context_.records, context_.records.output, card,
                                        kOutputWindow, &Out::outputReso, *window_, field, value);
    if (!changed)
        return;
    context_.stateChanged.Set();
    // The card id is narrowed to one byte as the address.
    SendOutputWindow(context_.link, *changed, static_cast<std::uint8_t>(card));
}

bool COPPageOne::event(QEvent* event) {
    if (MessageOf(event) == WM_OUTPUT_WINDOW_RELOAD) {
        ShowCard(static_cast<int>(static_cast<KovMessage*>(event)->wParam));
        return true;
    }
    return EditorPage::event(event);
}

}  // namespace kov::ui
