#include "ui/shell/card_area.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/store/card_records.h"
#include "core/store/language.h"
#include "core/store/profile.h"
#include "core/store/tables.h"
#include "ui/diagram/diagram_ctrl.h"
#include "ui/input/input_field_host.h"
#include "ui/input/input_page.h"
#include "ui/kit/app_context.h"
#include "ui/kit/card_change_relay.h"
#include "ui/kit/card_page_frame.h"
#include "ui/kit/relabel.h"
#include "ui/kit/window_messages.h"
#include "ui/output/output_field_host.h"
#include "ui/output/output_page.h"
#include "ui/shell/card_tree.h"
#include "ui/shell/main_window_ids.h"

namespace kov::ui {
namespace {

constexpr int kInputTab = 0;
constexpr int kOutputTab = 1;
// The least height of the card page's area; the page scrolls within it.
constexpr int kMinimumPageHeight = 240;

// The two card pages, one shown at a time, in an area that scrolls when the window is
// lower than the page: the window fits a small screen and every control stays reachable.
// The area always keeps room for its scroll bar, so a page keeps its width either way.
QScrollArea* ScrollingPages(QWidget* parent, QWidget* input, QWidget* output) {
    auto* area = new QScrollArea(parent);
    area->setObjectName("CardPageArea");
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    auto* pages = new QWidget(area);
    auto* layout = new QVBoxLayout(pages);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(input);
    layout->addWidget(output);
    area->setWidget(pages);
    const int bar =
        area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area->verticalScrollBar());
    area->setFixedWidth(input->width() + bar);
    // However small the window, a part of the page worth scrolling stays in view.
    area->setMinimumHeight(kMinimumPageHeight);
    return area;
}

}  // namespace

CardArea::CardArea(AppContext& context, QWidget& window, QWidget& central, QComboBox& resolutions)
    : QObject(&window), context_(context), window_(window), resolutions_(resolutions) {
    tree_ = new CardTree(
        context_, *this, central,
        {[this](int slot) { SelectCard(slot); }, [this](int slot) { ToggleCard(slot); },
         [this](int slot) {
             const auto card = context_.config.slotMap.find(slot);
             if (card != context_.config.slotMap.end())
                 emit nameRequested(DecimalValue(card->second));
         }});
    tabs_ = new QTabWidget(&central);
    SetControlId(tabs_, ids::main_window::kTabArea);
    inputField_ = new CInPutFieldDlg(context_, &window, tabs_);
    outputField_ = new COutPutFieldDLg(context_, &window, tabs_);
    tabs_->addTab(inputField_, QString());
    tabs_->addTab(outputField_, QString());
    connect(tabs_, &QTabWidget::tabBarClicked, this, &CardArea::OnTabChosen);
    // Records replaced or a card shown or hidden by a schedule, a remote client or an
    // undo: the tree's ticks, the diagrams' hidden cells and the pages follow, as after a
    // read. A redo that resets a card again hides it, as the reset did.
    connect(new CardChangeRelay(context_.editor, this), &CardChangeRelay::changed, this,
            [this](int cardId, int part, int origin) {
                if (part == static_cast<int>(CardPart::kRecords) &&
                    origin == static_cast<int>(EditOrigin::kUndo))
                    RefreshAfterUndo();
                else if (part == static_cast<int>(CardPart::kRecords))
                    RefreshAfterRead();
                else if (part == static_cast<int>(CardPart::kShown))
                    BringTreeInLine();
                else if (part == static_cast<int>(CardPart::kReset) && cardId != 0)
                    HandleMessage(WM_CARD_RESET, cardId, 0);
            });

    inputPage_ = new CInPutPage(context_, &central);
    outputPage_ = new CPageDlg(context_, &central);
    inputPage_->setFixedWidth(kCardPageWidth);
    outputPage_->setFixedWidth(kCardPageWidth);
    outputPage_->hide();

    auto* body = new QHBoxLayout;
    body->addWidget(tree_->Widget());
    body->addWidget(tabs_, 1);
    body->addSpacing(5);
    body->addWidget(ScrollingPages(&central, inputPage_, outputPage_));
    body_ = body;
}

QTreeWidget* CardArea::Tree() const {
    return tree_->Widget();
}

void CardArea::BuildDiagrams() {
    inputField_->Build();
    SelectFirstInputResolution();
    inputField_->Refresh();
    outputField_->Initialise();
}

void CardArea::BuildTree() {
    tree_->Build();
    BringTreeInLine();
}

void CardArea::ApplyTexts() {
    const Language& language = context_.language;
    RelabelDialog(inputPage_, 102, language);
    RelabelDialog(outputPage_, 102, language);
    inputPage_->ApplyTexts();
    outputPage_->ApplyTexts();
    tabs_->setTabText(0, ToQString(language.Named("IDS_TABLE_INPUT")));
    tabs_->setTabText(1, ToQString(language.Named("IDS_TABLE_OUTPUT")));
}

void CardArea::StopClicks() {
    tree_->StopClicks();
}

void CardArea::ShowNames() {
    tree_->ShowNames();
    inputField_->Picture().update();
    outputField_->Picture().update();
}

void CardArea::SelectFirstInputResolution() {
    const auto first = context_.records.InputCopyOrFirst(0);
    const int code = first ? first->inputResolution.code : 0;
    resolutions_.setCurrentIndex(resolutions_.findData(code));
    // The input diagram shows the frame the cards capture from; a freshly built diagram
    // would otherwise keep its first resolution while the records hold another.
    if (code != 0)
        inputField_->SetResolutionCode(code);
}

int CardArea::FirstCardId(bool input) const {
    if (input) {
        const auto first = context_.records.InputCopyOrFirst(0);
        return first ? first->cardId : 0;
    }
    const auto first = context_.records.OutputCopyOrFirst(0);
    return first ? first->cardId : 0;
}

void CardArea::RefreshAfterRead() {
    const int firstInput = FirstCardId(true);
    const int firstOutput = FirstCardId(false);
    PostKovMessage(inputPage_, WM_INPUT_CARD_SHOW, firstInput);
    PostKovMessage(outputPage_, WM_OUTPUT_CARD_SHOW, firstOutput);
    SelectFirstInputResolution();
    inputField_->Refresh();
    outputField_->Refresh();
    BringTreeInLine();
    // The visible page keeps its kind; its first card is now the current one everywhere.
    HighlightCard(inputPage_->isVisibleTo(&window_) ? firstInput : firstOutput);
}

void CardArea::RefreshAfterUndo() {
    // The pages show their own card again and the diagrams redraw by themselves; the
    // operator stays where they were. A resolution put back needs the input diagram
    // rescaled to it.
    const int shown = resolutions_.currentData().toInt();
    SelectFirstInputResolution();
    if (resolutions_.currentData().toInt() != shown)
        inputField_->Refresh();
    BringTreeInLine();
}

void CardArea::RefreshAfterDefaults() {
    BuildDiagrams();
    inputPage_->RefreshAll(0);
    outputPage_->RefreshAll(0);
    BringTreeInLine();
    // The pages show the first records now; the first card of the visible kind becomes
    // the current one, so the page's number agrees with what it shows.
    const int first = FirstCardId(inputPage_->isVisibleTo(&window_));
    if (first != 0)
        ShowCurrentCard(first);
}

void CardArea::BringTreeInLine() {
    std::vector<std::pair<int, bool>> inputs, outputs;  // (card ID, shown)
    const RecordsSnapshot records = context_.records.Snapshot();
    for (const auto& r : records.inputs)
        inputs.emplace_back(r.cardId, r.inputPicShow != 0);
    for (const auto& r : records.outputs)
        outputs.emplace_back(r.cardId, r.outputPicshow != 0);
    auto apply = [this](DiagramCtrl& picture, const std::vector<std::pair<int, bool>>& cards) {
        for (const auto& [cardId, shown] : cards) {
            picture.SetCardHidden(cardId, !shown);
            tree_->SetShown(cardId, shown);
        }
    };
    apply(inputField_->Picture(), inputs);
    apply(outputField_->Picture(), outputs);
    tree_->Widget()->viewport()->update();
}

void CardArea::ShowInputPage(bool input) {
    inputPage_->setVisible(input);
    outputPage_->setVisible(!input);
}

void CardArea::SelectCard(int slot) {
    const auto it = context_.config.slotMap.find(slot);
    if (it != context_.config.slotMap.end())
        ShowCurrentCard(DecimalValue(it->second));
}

void CardArea::ShowCurrentCard(int cardId, qintptr lParam) {
    const bool input = IsInputCardId(cardId);
    PostKovMessage(input ? static_cast<QObject*>(inputPage_) : outputPage_,
                   input ? WM_INPUT_CARD_SHOW : WM_OUTPUT_CARD_SHOW, cardId, lParam);
    HighlightCard(cardId);
}

void CardArea::HighlightCard(int cardId) {
    if (cardId == 0) {
        tree_->MakeCurrent(0);
        return;
    }
    const bool input = IsInputCardId(cardId);
    // A cell the diagram itself has just highlighted (a click or a drag) is left alone, so
    // a drag under way is not ended.
    DiagramCtrl& picture = PictureOf(input);
    if (picture.SelectedCardId() != cardId)
        picture.SelectCard(cardId);
    ShowInputPage(input);
    ShowTab(input ? kInputTab : kOutputTab);
    tree_->MakeCurrent(cardId);
}

int CardArea::CurrentCardId() const {
    return inputPage_->isVisibleTo(&window_) ? inputPage_->CurrentCardId()
                                             : outputPage_->CurrentCardId();
}

DiagramCtrl& CardArea::PictureOf(bool input) const {
    return input ? static_cast<DiagramCtrl&>(inputField_->Picture()) : outputField_->Picture();
}

void CardArea::ShowTab(int tab) {
    if (tabs_->currentIndex() != tab)
        tabs_->setCurrentIndex(tab);
}

void CardArea::ToggleCard(int slot) {
    const auto it = context_.config.slotMap.find(slot);
    if (it == context_.config.slotMap.end())
        return;
    const int cardId = DecimalValue(it->second);
    const bool input = IsInputCardId(cardId);
    DiagramCtrl& picture = PictureOf(input);
    const bool show = picture.IsCardHidden(cardId);
    if (!context_.editor.SetCardShown(cardId, show))
        return;
    picture.SetCardHidden(cardId, !show);
    if (QTreeWidgetItem* item = tree_->ItemOfSlot(slot))
        item->setCheckState(0, show ? Qt::Checked : Qt::Unchecked);
    // The tab switches to the card's diagram, and the page follows it.
    ShowCurrentCard(cardId);
    picture.update();
}

void CardArea::OnTabChosen(int index) {
    if (index != kInputTab && index != kOutputTab)
        return;
    // The page of the chosen kind comes forward with the card it shows.
    const int cardId =
        index == kInputTab ? inputPage_->CurrentCardId() : outputPage_->CurrentCardId();
    ShowInputPage(index == kInputTab);
    if (cardId != 0)
        ShowCurrentCard(cardId);
}

void CardArea::HandleMessage(int message, qintptr wParam, qintptr lParam) {
    const int cardId = static_cast<int>(wParam);
    switch (message) {
        case WM_CARD_SELECTED:
            ShowCurrentCard(cardId, lParam);
            break;
        case WM_INPUT_LAYOUT_CHANGED:
            if (wParam != 0)
                inputField_->SetResolutionCode(static_cast<int>(wParam) + 1);
            inputField_->Refresh();
            break;
        case WM_OUTPUT_LAYOUT_CHANGED:
            outputField_->Refresh();
            ResendVisibleSplices();
            break;
        case WM_INPUT_TRANSPARENCY:
            context_.editor.SendInputDisplay(cardId, !inputField_->Picture().IsCardHidden(cardId));
            break;
        case WM_CARD_RESET: {
            const bool input = IsInputCardId(cardId);
            PictureOf(input).SetCardHidden(cardId, true);
            tree_->SetShown(cardId, false);
            if (input) {
                inputField_->Refresh();
            } else {
                outputField_->Refresh();
            }
            tree_->Widget()->viewport()->update();
            break;
        }
        default:
            break;
    }
}

void CardArea::ResendVisibleSplices() {
    std::vector<int> shown;
    for (const int cardId : context_.records.Read(
             [](const RecordsView& records) { return diagram::CardIds(records.output); })) {
        if (!outputField_->Picture().IsCardHidden(cardId))
            shown.push_back(cardId);
    }
    context_.editor.ResendSplices(shown);
}

std::vector<bool> CardArea::HiddenFlags(bool input) const {
    const std::vector<int> cards = context_.records.Read([input](const RecordsView& records) {
        return input ? diagram::CardIds(records.input) : diagram::CardIds(records.output);
    });
    const DiagramCtrl& picture = PictureOf(input);
    std::vector<bool> hidden;
    for (const int cardId : cards)
        hidden.push_back(picture.IsCardHidden(cardId));
    return hidden;
}

void CardArea::ChangeResolution(int index) {
    const auto table = ResolutionTable();
    if (index < 0 || index >= static_cast<int>(kResolutionCount))
        return;
    const ResolutionEntry entry = table[static_cast<std::size_t>(index)];
    context_.editor.ChangeResolution(entry);
    inputField_->SetResolutionCode(index + 1);
    inputField_->Refresh();
    inputPage_->SelectResolution(entry.code);
    outputPage_->SelectResolution(entry.code);
    // The message names no card: the page reloads whichever card it shows.
    PostKovMessage(inputPage_, WM_INPUT_RESOLUTION_CHANGED, 0);
    PostKovMessage(outputPage_, WM_OUTPUT_CARD_SHOW, 0);
    context_.editor.MarkChanged();
}

}  // namespace kov::ui
