/*
 * Builds the output card page: the whole-screen size boxes, the source list, a read-only
 * resolution list, the splice window boxes, reset and auto-adjust buttons, and three tabs for the
 * window, picture and double picture. ShowCard shows a card's record here and passes the card to
 * every tab, directly to the picture tab and as posted messages to the other two. Edits go through
 * the card editor; changes that move the layout post WM_OUTPUT_LAYOUT_CHANGED to the top-level
 * window so the diagram is rebuilt after the handler returns.
 */
#include "ui/output/output_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>

#include "core/link/commands.h"
#include "core/link/exchange.h"
#include "core/store/auto_reset_event.h"
#include "core/store/card_records.h"
#include "core/store/language.h"
#include "core/store/picture_values.h"
#include "core/store/record_windows.h"
#include "core/store/tables.h"
#include "core/store/value_rules.h"
#include "ui/kit/app_context.h"
#include "ui/kit/confirm_dialogs.h"
#include "ui/kit/digits_box.h"
#include "ui/kit/form_rows.h"
#include "ui/kit/list_fill.h"
#include "ui/kit/operator_dialogs.h"
#include "ui/kit/relabel.h"
#include "ui/kit/window_boxes.h"
#include "ui/kit/window_messages.h"
#include "ui/output/double_picture_page.h"
#include "ui/output/output_page_ids.h"
#include "ui/output/output_picture_page.h"
#include "ui/output/output_window_page.h"

namespace kov::ui {
namespace {

using Out = OutputCardRecord;

namespace page_ids = ids::output_page;

// Indexed by tab position, in the order the constructor adds the tabs.
constexpr const char* kSubPageTitleKeys[] = {"IDS_TABLE_OUTPUTSET", "IDS_TABLE_PICADJUST",
                                             "IDS_TABLE_DOUBLEPIC"};

// A titled group in row of grid, spanning both columns, with a grid of its own rows.
QGridLayout* AddGroup(QGridLayout& grid, int row, int id, QWidget* parent) {
    // The group gets its title from its control id when relabelled.
    auto* group = new QGroupBox(parent);
    SetControlId(group, id);
    grid.addWidget(group, row, 0, 1, 2);
    return new QGridLayout(group);
}

}  // namespace

CPageDlg::CPageDlg(AppContext& context, QWidget* parent)
    : CardPageFrame(page_ids::kCardNumber, page_ids::kSubPageTabs, 0, parent), context_(context) {
    setObjectName("CPageDlg");
    QGridLayout* screen = AddGroup(*fields_, 0, page_ids::kWholeScreenGroup, this);
    screenWidth_ =
        AddDigitsBox(context.dialogs, *screen, 0, page_ids::kWholeScreenH, "IDS_1220", this);
    screenHeight_ =
        AddDigitsBox(context.dialogs, *screen, 1, page_ids::kWholeScreenV, "IDS_1020", this);
    source_ = AddList(*fields_, 1, page_ids::kSource, "IDS_1070", this);
    QGridLayout* resolution = AddGroup(*fields_, 2, page_ids::kResolutionGroup, this);
    resolution_ = AddList(*resolution, 0, page_ids::kResolution, "IDS_1055", this);
    QGridLayout* splice = AddGroup(*fields_, 3, page_ids::kSpliceGroup, this);
    splice_ = new WindowBoxes(context.dialogs,
                              {page_ids::kSpliceHLocation, page_ids::kSpliceHWidth,
                               page_ids::kSpliceVLocation, page_ids::kSpliceVHeight},
                              {"IDS_1221", "IDS_1022", "IDS_1023", "IDS_1222"}, *splice, 0, this);
    reset_ = AddButton(*buttons_, page_ids::kResetCard, this);
    autoAdjust_ = AddButton(*buttons_, page_ids::kAutoAdjust, this);

    // Each tab gets this page as its owner so it reads the current card from it.
    window_ = new COPPageOne(context, *this, tabs_);
    picture_ = new COPPageTwo(context, *this, tabs_);
    doublePicture_ = new COPPageThree(context, *this, tabs_);
    AddSubPage(window_);
    AddSubPage(picture_);
    AddSubPage(doublePicture_);

    FillList(*source_, OutputSourceListItems());
    FillList(*resolution_, ResolutionListItems());
    // Shown only; ResetCardAfterConfirm reads it.
    resolution_->setEnabled(false);
    // Before any card is shown: the stored whole screen, then the first record's splice, source
    // and resolution.
    const WholeScreen wall = context.records.ScreenCopy();
    ShowWholeScreen(wall.width, wall.height);
    if (const auto first = context.records.OutputCopyOrFirst(0)) {
        splice_->Show(ReadWindow(*first, kSplice));
        SelectListData(*source_, first->OutPutinputSrc);
        SelectListData(*resolution_, first->outputReso.code);
    }
    // Connections come after the first view, so its selections store nothing.
    connect(screenWidth_, &DigitsBox::applied, this,
            [this] { OnWholeScreenApplied(ScreenAxis::kHorizontal, *screenWidth_); });
    connect(screenHeight_, &DigitsBox::applied, this,
            [this] { OnWholeScreenApplied(ScreenAxis::kVertical, *screenHeight_); });
    connect(source_, &QComboBox::currentIndexChanged, this, &CPageDlg::OnSourceChosen);
    connect(splice_, &WindowBoxes::applied, this, &CPageDlg::OnSpliceApplied);
    connect(reset_, &QPushButton::clicked, this, &CPageDlg::ResetCard);
    connect(autoAdjust_, &QPushButton::clicked, this, &CPageDlg::AutoAdjust);
    // Each card id the callback passes is shown through ShowCard.
    FollowChanges(context.editor, [this](int cardId) { ShowCard(cardId); });
    ApplyTexts();
}

void CPageDlg::ApplyTexts() {
    SetPrefix(ToQString(context_.language.Named("IDS_OUTPUT")));
    for (int i = 0; i < tabs_->count(); ++i)
        tabs_->setTabText(i, ToQString(context_.language.Named(kSubPageTitleKeys[i])));
    // Only the picture tab rebuilds its lists here, since they hold language texts.
    picture_->Relabel();
}

void CPageDlg::SelectResolution(int code) {
    SelectListData(*resolution_, code);
}

void CPageDlg::ShowWholeScreen(std::int32_t width, std::int32_t height) {
    screenWidth_->SetValue(width);
    screenHeight_->SetValue(height);
}

void CPageDlg::ShowSplice(const Out& record) {
    splice_->Show(ReadWindow(record, kSplice));
}

void CPageDlg::ShowCard(int cardId) {
    // Card 0 (after a resolution change) names no record: the page keeps its card, the
    // tabs reload what they show.
    if (const auto record = context_.records.OutputCopy(cardId)) {
        SetCard(cardId);
        ShowSplice(*record);
        // The size shown comes from the card's record, not from the stored whole screen.
        ShowWholeScreen(record->outputHparam, record->outputVparam);
        SelectListData(*source_, record->OutPutinputSrc);
        SelectListData(*resolution_, record->outputReso.code);
        context_.editor.MarkChanged();
    }
    // Card 0 reaches every tab too; the window and double picture tabs handle their messages after
    // this method returns.
    PostKovMessage(window_, WM_OUTPUT_WINDOW_RELOAD, cardId);
    picture_->ShowCard(cardId);
    PostKovMessage(doublePicture_, WM_DOUBLEPIC_RELOAD, cardId);
}

void CPageDlg::RefreshAll(int cardId) {
    if (const auto record = context_.records.OutputCopyOrFirst(cardId)) {
        SelectListData(*source_, record->OutPutinputSrc);
        SelectListData(*resolution_, record->outputReso.code);
        ShowSplice(*record);
    }
    // Card 0 rereads the whole screen from the store.
    if (cardId == 0) {
        const WholeScreen screen = context_.records.ScreenCopy();
        ShowWholeScreen(screen.width, screen.height);
    }
    window_->ShowCard(cardId);
    // The picture tab goes back to initial values; the double picture tab shows the record with
    // both switches off.
    picture_->Initialise();
    doublePicture_->ResetView(cardId);
}

void CPageDlg::OnSourceChosen(int index) {
    const int card = CurrentCardId();
    // Card 0 means no card is shown; a negative index means no item is selected.
    if (card == 0 || index < 0)
        return;
    context_.editor.SetSource(card, SourceLayer::kOutputPicture1, source_->itemData(index).toInt());
}

void CPageDlg::OnSpliceApplied(WindowField field, int value) {
    if (!ApplyWindowBox(context_.editor, CurrentCardId(), CardWindow::kSplice, *splice_, field,
                        value)) {
        return;
    }
    // Posted to the top-level window, which handles it after this slot returns.
    PostKovMessage(window(), WM_OUTPUT_LAYOUT_CHANGED);
}

void CPageDlg::OnWholeScreenApplied(ScreenAxis axis, DigitsBox& box) {
    const int typed = box.Value();
    const WholeScreenEdit edit = context_.editor.ChangeWholeScreen(axis, typed);
    // Example: typed 100000 stored as a smaller fitted value puts that value back in the box.
    if (edit.stored != typed)
        box.SetValue(edit.stored);
    if (!edit.changed)
        return;  // the same size again: nothing to rescale, store or send
    // The splice values may change with the screen, so they are shown again from the current card,
    // or the first.
    if (const auto record = context_.records.OutputCopyOrFirst(CurrentCardId()))
        ShowSplice(*record);
    PostKovMessage(window(), WM_OUTPUT_LAYOUT_CHANGED);
}

void CPageDlg::ResetCard() {
    const int card =
        ResetCardAfterConfirm(context_, *this, *resolution_, [this](int id) { RefreshAll(id); });
    // 0 means nothing was reset, and nothing is posted.
    if (card == 0)
        return;
    PostKovMessage(window(), WM_CARD_RESET, card);
}

void CPageDlg::AutoAdjust() {
    AutoAdjustCard(context_, this, CurrentCardId());
}

bool CPageDlg::event(QEvent* event) {
    if (MessageOf(event) == WM_OUTPUT_CARD_SHOW) {
        // wParam carries the card id to show.
        ShowCard(static_cast<int>(static_cast<KovMessage*>(event)->wParam));
        return true;
    }
    return CardPageFrame::event(event);
}

}  // namespace kov::ui
