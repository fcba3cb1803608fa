/*
 * Builds and runs the input card page: three lists, the capture-window boxes and three tabs on a
 * CardPageFrame, filled from the first input record at start-up. ShowCard makes a card current and
 * pushes its record into the page and each tab. Editor changes to that card, or to every card,
 * call ShowCard again through FollowChanges. The list and window handlers write to the card editor
 * for the current card only. After an accepted edit, the transparency and window handlers post a
 * message to the top-level window. Custom events carry a card to show or a resolution change,
 * which is also forwarded to the base map tab.
 */
#include "ui/input/input_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>
#include <QTabWidget>

#include "core/store/auto_reset_event.h"
#include "core/store/card_records.h"
#include "core/store/language.h"
#include "core/store/picture_values.h"
#include "core/store/record_windows.h"
#include "core/store/tables.h"
#include "ui/input/base_map_page.h"
#include "ui/input/input_page_ids.h"
#include "ui/input/input_picture_page.h"
#include "ui/input/picture_word_page.h"
#include "ui/kit/app_context.h"
#include "ui/kit/confirm_dialogs.h"
#include "ui/kit/form_rows.h"
#include "ui/kit/list_fill.h"
#include "ui/kit/operator_dialogs.h"
#include "ui/kit/relabel.h"
#include "ui/kit/window_boxes.h"
#include "ui/kit/window_messages.h"

namespace kov::ui {
namespace {

using In = InputCardRecord;

namespace page_ids = ids::input_page;

// Subtracted from the card ID for the number box, so card ID 130 is shown as 2.
constexpr int kInputIdOffset = 128;
// One title key per tab, in the order the sub-pages are added: picture adjustment, picture word,
// base map.
constexpr const char* kSubPageTitleKeys[] = {"IDS_TABLE_PICADJUST", "IDS_TABLE_PICWORD",
                                             "IDS_TABLE_BASEMAP"};

}  // namespace

CInPutPage::CInPutPage(AppContext& context, QWidget* parent)
    : CardPageFrame(page_ids::kCardNumber, page_ids::kSubPageTabs, kInputIdOffset, parent),
      context_(context),
      source_(AddList(*fields_, 0, page_ids::kSource, "IDS_1070", this)),
      resolution_(AddList(*fields_, 1, page_ids::kResolution, "IDS_1055", this)),
      transparency_(AddList(*fields_, 2, page_ids::kTransparency, "IDS_1090", this)),
      reset_(AddButton(*buttons_, page_ids::kResetCard, this)),
      autoAdjust_(AddButton(*buttons_, page_ids::kAutoAdjust, this)) {
    setObjectName("CInPutPage");
    FillList(*source_, InputSourceListItems());
    FillList(*resolution_, ResolutionListItems());
    FillList(*transparency_, TransparencyListItems());
    // The resolution list is display only; code selects it through SelectResolution, ShowCard and
    // ShowFields.
    resolution_->setEnabled(false);
    window_ = new WindowBoxes(
        context.dialogs,
        {page_ids::kHLocation, page_ids::kHWidth, page_ids::kVLocation, page_ids::kVHeight},
        {"IDS_1071", "IDS_1073", "IDS_1072", "IDS_1025"}, *fields_, 3, this);
    picture_ = new CIPPageOne(context, *this, tabs_);
    word_ = new CIPPageTwo(context, *this, tabs_);
    baseMap_ = new CIPPageThree(context, *this, tabs_);
    AddSubPage(picture_);
    AddSubPage(word_);
    AddSubPage(baseMap_);
    // With no input record at all, the three lists keep the selection FillList left them with.
    if (const auto first = context.records.InputCopyOrFirst(0)) {
        SelectListData(*source_, first->inputSrc);
        SelectListData(*resolution_, first->inputResolution.code);
        SelectListData(*transparency_, first->inputtranspy);
    }
    // The handlers are connected after the initial selection, and they also ignore changes while
    // no card is shown (card 0).
    connect(source_, &QComboBox::currentIndexChanged, this, &CInPutPage::OnSourceChosen);
    connect(transparency_, &QComboBox::currentIndexChanged, this,
            &CInPutPage::OnTransparencyChosen);
    connect(window_, &WindowBoxes::applied, this, &CInPutPage::OnWindowApplied);
    connect(reset_, &QPushButton::clicked, this, &CInPutPage::ResetCard);
    connect(autoAdjust_, &QPushButton::clicked, this, &CInPutPage::AutoAdjust);
    // The page reshows its own current card whenever the editor reports a change to that card or
    // to every card.
    FollowChanges(context.editor, [this](int cardId) { ShowCard(cardId); });
    ApplyTexts();
}

void CInPutPage::ApplyTexts() {
    SetPrefix(ToQString(context_.language.Named("IDS_INPUTCARD")));
    // Indexes kSubPageTitleKeys by tab position, so there must be a key for every tab; the
    // constructor adds exactly three tabs for its three keys.
    for (int i = 0; i < tabs_->count(); ++i)
        tabs_->setTabText(i, ToQString(context_.language.Named(kSubPageTitleKeys[i])));
    picture_->Relabel();
}

void CInPutPage::SelectResolution(int code) {
    SelectListData(*resolution_, code);
}

void CInPutPage::ShowCard(int cardId) {
    const auto found = context_.records.InputCopy(cardId);
    // An unknown card ID changes nothing: the page keeps the card it showed before.
    if (!found)
        return;
    const In& record = *found;
    // The card becomes current before the lists are selected and the tabs shown, so anything
    // reading CurrentCardId during these steps sees the new card.
    SetCard(cardId);
    window_->Show(ReadWindow(record, kCaptureWindow));
    SelectListData(*transparency_, record.inputtranspy);
    SelectListData(*source_, record.inputSrc);
    SelectListData(*resolution_, record.inputResolution.code);
    context_.editor.MarkChanged();
    picture_->ShowCard(cardId);
    word_->ShowCard(cardId);
    baseMap_->ShowCard(cardId);
}

// The source, transparency and window of the card (the first record for 0, which also
// selects that record's resolution).
void CInPutPage::ShowFields(int cardId) {
    const auto found = context_.records.InputCopyOrFirst(cardId);
    if (!found)
        return;
    const In& record = *found;
    // Only the card-0 path selects a resolution here; for a real card the resolution list is left
    // as it is.
    if (cardId == 0)
        SelectListData(*resolution_, record.inputResolution.code);
    SelectListData(*source_, record.inputSrc);
    SelectListData(*transparency_, record.inputtranspy);
    window_->Show(ReadWindow(record, kCaptureWindow));
}

void CInPutPage::RefreshAll(int cardId) {
    ShowFields(cardId);
    // The picture and picture-word tabs go back to their initial values instead of showing the
    // record; the base map tab is refreshed for cardId.
    picture_->Initialise();
    word_->Initialise();
    baseMap_->Refresh(cardId);
}

void CInPutPage::OnSourceChosen(int index) {
    const int card = CurrentCardId();
    // Index -1 comes from a list with no selection, and card 0 means no card is shown; in both
    // cases nothing is written.
    if (card == 0 || index < 0)
        return;
    context_.editor.SetSource(card, SourceLayer::kInputPicture, source_->itemData(index).toInt());
}

void CInPutPage::OnTransparencyChosen(int index) {
    const int card = CurrentCardId();
    if (card == 0 || index < 0)
        return;
    const int transparency = transparency_->itemData(index).toInt();
    // When the editor does not accept the value, the top-level window is not told.
    if (!context_.editor.SetInputTransparency(card, transparency))
        return;
    // Posts to the top-level window, carrying the card ID and the new transparency value as the
    // two parameters.
    PostKovMessage(window(), WM_INPUT_TRANSPARENCY, card, transparency);
}

void CInPutPage::OnWindowApplied(WindowField field, int value) {
    // ApplyWindowBox writes the edited capture-window field through the editor. A false result
    // means no layout-change message is posted.
    if (!ApplyWindowBox(context_.editor, CurrentCardId(), CardWindow::kCapture, *window_, field,
                        value)) {
        return;
    }
    PostKovMessage(window(), WM_INPUT_LAYOUT_CHANGED);
}

void CInPutPage::ResetCard() {
    // RefreshAll is handed to the reset helper as the callback for the reset card. A returned 0
    // posts nothing; any other ID is posted with WM_CARD_RESET.
    const int card =
        ResetCardAfterConfirm(context_, *this, *resolution_, [this](int id) { RefreshAll(id); });
    if (card == 0)
        return;
    PostKovMessage(window(), WM_CARD_RESET, card);
}

void CInPutPage::AutoAdjust() {
    AutoAdjustCard(context_, this, CurrentCardId());
}

void CInPutPage::OnResolutionChanged(qintptr wParam, qintptr lParam) {
    // With a card shown, the capture-window boxes are re-read from its record so they show the
    // window as it stands after the change.
    if (const int card = CurrentCardId()) {
        if (const auto record = context_.records.InputCopy(card))
            window_->Show(ReadWindow(*record, kCaptureWindow));
        context_.editor.MarkChanged();
    }
    // Both parameters go to the base map tab unchanged, whether or not a card is shown.
    PostKovMessage(baseMap_, WM_BASEMAP_RELOAD, wParam, lParam);
}

bool CInPutPage::event(QEvent* event) {
    switch (MessageOf(event)) {
        case WM_INPUT_CARD_SHOW:
            // The message's wParam carries the card ID to show.
            ShowCard(static_cast<int>(static_cast<KovMessage*>(event)->wParam));
            return true;
        case WM_INPUT_RESOLUTION_CHANGED: {
            const auto* message = static_cast<KovMessage*>(event);
            OnResolutionChanged(message->wParam, message->lParam);
            return true;
        }
        default:
            return CardPageFrame::event(event);
    }
}

}  // namespace kov::ui
