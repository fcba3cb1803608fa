// The main window's card tree, card selection and show/hide, the messages of the pages
// and diagrams, and the resolution list.

#include <QApplication>
#include <QComboBox>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include "core/link/commands.h"
#include "core/link/exchange.h"
#include "core/store/auto_reset_event.h"
#include "core/store/card_records.h"
#include "core/store/language.h"
#include "core/store/profile.h"
#include "core/store/tables.h"
#include "ui/diagram/diagram_ctrl.h"
#include "ui/input/input_field_host.h"
#include "ui/input/input_page.h"
#include "ui/kit/relabel.h"
#include "ui/kit/window_messages.h"
#include "ui/output/output_field_host.h"
#include "ui/output/output_page.h"
#include "ui/shell/kov_window.h"

namespace kov::ui {
namespace {

// Tab indices of the input and output diagrams. OnTabChosen ignores every other index, and
// HighlightCard switches to one of these two.
constexpr int kInputTab = 0;
constexpr int kOutputTab = 1;
// BuildTree stores each card item's slot number under this role. Root and group items have no such
// data, so toInt() gives 0 and the click handlers' check for 1 to kSlotCount skips them.
constexpr int kSlotRole = Qt::UserRole;

// Tree items do not toggle their check mark themselves: a double click does that.
constexpr Qt::ItemFlags kItemFlags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;

// Level 0 is the root, 1 a group and 2 a card item. level must be 0, 1 or 2, because the array has
// exactly three entries.
QIcon TreeIcon(QStyle* style, int level) {
    static constexpr QStyle::StandardPixmap kIcons[] = {QStyle::SP_ComputerIcon, QStyle::SP_DirIcon,
                                                        QStyle::SP_DriveHDIcon};
    return style->standardIcon(kIcons[level]);
}

}  // namespace

void CKovDlg::BuildTree() {
    const Language& language = context_.language;
    tree_->clearSelection();
    tree_->clear();
    // clear() deletes every item, so both remembered click items are dropped. Otherwise
    // OnClickTimer could act on a deleted item.
    pendingItem_ = nullptr;
    doubleClickedItem_ = nullptr;
    auto* root = new QTreeWidgetItem(tree_, {ToQString(language.Named("IDS_TREE_CARDLIST"))});
    root->setIcon(0, TreeIcon(style(), 0));
    const QString slotText = ToQString(language.Named("IDS_TREE_SLOT"));
    // The input group is built first and the output group second. Each card item's label is the
    // slot text followed by the slot number, which is exactly what TreeItemOfSlot rebuilds to find
    // the item.
    for (const bool input : {true, false}) {
        auto* group = new QTreeWidgetItem(
            root, {ToQString(language.Named(input ? "IDS_TREE_INPUTCARDLIST"
                                                  : "IDS_TREE_OUTPUTCARDLIST"))});
        group->setIcon(0, TreeIcon(style(), 1));
        group->setFlags(kItemFlags);
        for (const CardSlot& card :
             input ? context_.config.inputCards : context_.config.outputCards) {
            auto* item = new QTreeWidgetItem(group, {slotText + QString::number(card.slot)});
            item->setIcon(0, TreeIcon(style(), 2));
            item->setFlags(kItemFlags);
            item->setData(0, kSlotRole, card.slot);
            // Each card starts unchecked. BringTreeInLine then sets the marks from the records.
            item->setCheckState(0, Qt::Unchecked);
        }
    }
    root->setFlags(kItemFlags);
    tree_->expandAll();
    BringTreeInLine();
    tree_->setStyleSheet("QTreeWidget { background: rgb(240, 240, 240); }");
}

QTreeWidgetItem* CKovDlg::TreeItemOfSlot(int slot) const {
    // Items are found by their text, the slot label of the card's slot.
    const QString text =
        ToQString(context_.language.Named("IDS_TREE_SLOT")) + QString::number(slot);
    // If two items carry the same label, only the first one found is returned. A slot with no item
    // gives nullptr.
    const auto found = tree_->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

void CKovDlg::BringTreeInLine() {
    std::vector<std::pair<int, bool>> inputs, outputs;  // (card ID, shown)
    // The diagrams and the tree are both set from one snapshot of the records. Any nonzero show
    // flag counts as shown.
    const RecordsSnapshot records = context_.records.Snapshot();
    for (const auto& r : records.inputs)
        inputs.emplace_back(r.cardId, r.inputPicShow != 0);
    for (const auto& r : records.outputs)
        outputs.emplace_back(r.cardId, r.outputPicshow != 0);
    auto apply = [this](DiagramCtrl& picture, const std::vector<std::pair<int, bool>>& cards) {
        for (const auto& [cardId, shown] : cards) {
            picture.SetCardHidden(cardId, !shown);
            // The diagram is updated even when the card's slot has no tree item.
            if (QTreeWidgetItem* item = TreeItemOfSlot(context_.config.SlotOf(cardId))) {
                item->setCheckState(0, shown ? Qt::Checked : Qt::Unchecked);
            }
        }
    };
    apply(inputField_->Picture(), inputs);
    apply(outputField_->Picture(), outputs);
    tree_->viewport()->update();
}

void CKovDlg::OnTreeClicked(QTreeWidgetItem* item) {
    // The release of a double click's second press is not a new single click.
    if (item == doubleClickedItem_) {
        doubleClickedItem_ = nullptr;
        return;
    }
    // A single click is held back for the double-click interval so that a double click can cancel
    // it. For example, with a 400 ms interval, a second click within 400 ms reaches
    // OnTreeDoubleClicked, which stops the timer, so SelectCard never runs. A click on another
    // item replaces the pending one and restarts the timer.
    pendingItem_ = item;
    clickTimer_->start(QApplication::doubleClickInterval());
}

void CKovDlg::OnTreeDoubleClicked(QTreeWidgetItem* item) {
    clickTimer_->stop();
    pendingItem_ = nullptr;
    // Remembers the item so that the click signal which follows the double click on that same item
    // is swallowed in OnTreeClicked.
    doubleClickedItem_ = item;
    tree_->setCurrentItem(item);
    const int slot = item->data(0, kSlotRole).toInt();
    // Root and group items only become current. Only card items toggle.
    if (slot >= 1 && slot <= kSlotCount)
        ToggleCard(slot);
}

void CKovDlg::OnClickTimer() {
    clickTimer_->stop();
    QTreeWidgetItem* item = pendingItem_;
    // The pending item is taken and cleared first, so a second timeout without a new click does
    // nothing.
    pendingItem_ = nullptr;
    if (item == nullptr)
        return;
    tree_->setCurrentItem(item);
    const int slot = item->data(0, kSlotRole).toInt();
    if (slot >= 1 && slot <= kSlotCount)
        SelectCard(slot);
}

void CKovDlg::ShowInputPage(bool input) {
    // Exactly one page is visible at a time, and CurrentCardId relies on this.
    inputPage_->setVisible(input);
    outputPage_->setVisible(!input);
}

void CKovDlg::SelectCard(int slot) {
    // Slots missing from slotMap are ignored.
    const auto it = context_.config.slotMap.find(slot);
    if (it != context_.config.slotMap.end())
        ShowCurrentCard(DecimalValue(it->second));
}

void CKovDlg::ShowCurrentCard(int cardId, qintptr lParam) {
    const bool input = IsInputCardId(cardId);
    // The card's kind picks both the page and the message: an input ID goes to inputPage_ with
    // WM_INPUT_CARD_SHOW, and any other ID goes to outputPage_ with WM_OUTPUT_CARD_SHOW. lParam is
    // passed on unchanged.
    PostKovMessage(input ? static_cast<QObject*>(inputPage_) : outputPage_,
                   input ? WM_INPUT_CARD_SHOW : WM_OUTPUT_CARD_SHOW, cardId, lParam);
    HighlightCard(cardId);
}

void CKovDlg::HighlightCard(int cardId) {
    // Card 0 means no card, so only the tree's current item is cleared. The diagrams, page and tab
    // stay as they are.
    if (cardId == 0) {
        tree_->setCurrentItem(nullptr);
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
    if (QTreeWidgetItem* item = TreeItemOfSlot(context_.config.SlotOf(cardId)))
        tree_->setCurrentItem(item);
}

int CKovDlg::CurrentCardId() const {
    // isVisibleTo(this) asks whether the page would be visible with the window shown. The answer
    // is therefore right even while the window itself is hidden.
    return inputPage_->isVisibleTo(this) ? inputPage_->CurrentCardId()
                                         : outputPage_->CurrentCardId();
}

DiagramCtrl& CKovDlg::PictureOf(bool input) const {
    // The cast gives both branches of the conditional the common type DiagramCtrl&.
    return input ? static_cast<DiagramCtrl&>(inputField_->Picture()) : outputField_->Picture();
}

void CKovDlg::ShowTab(int tab) {
    if (tabs_->currentIndex() != tab)
        tabs_->setCurrentIndex(tab);
}

void CKovDlg::ToggleCard(int slot) {
    const auto it = context_.config.slotMap.find(slot);
    if (it == context_.config.slotMap.end())
        return;
    const int cardId = DecimalValue(it->second);
    const bool input = IsInputCardId(cardId);
    DiagramCtrl& picture = PictureOf(input);
    // The diagram's own hidden flag decides the direction: a hidden card is shown, and a shown
    // card is hidden.
    const bool show = picture.IsCardHidden(cardId);
    // The editor is asked first. If it refuses, the diagram, the tree and the current card all
    // stay as they were.
    if (!context_.editor.SetCardShown(cardId, show))
        return;
    picture.SetCardHidden(cardId, !show);
    if (QTreeWidgetItem* item = TreeItemOfSlot(slot))
        item->setCheckState(0, show ? Qt::Checked : Qt::Unchecked);
    // The tab switches to the card's diagram, and the page follows it.
    ShowCurrentCard(cardId);
    picture.update();
}

void CKovDlg::OnTabChosen(int index) {
    if (index != kInputTab && index != kOutputTab)
        return;
    // The page of the chosen kind comes forward with the card it shows.
    const int cardId =
        index == kInputTab ? inputPage_->CurrentCardId() : outputPage_->CurrentCardId();
    ShowInputPage(index == kInputTab);
    // Card 0 means the page shows no card, so the page switches but nothing is highlighted.
    if (cardId != 0)
        ShowCurrentCard(cardId);
}

bool CKovDlg::event(QEvent* event) {
    // Kov messages are consumed here and never reach QMainWindow::event. Every other event passes
    // through.
    if (IsKovMessage(event)) {
        const auto* message = static_cast<KovMessage*>(event);
        HandleMessage(static_cast<int>(event->type()), message->wParam, message->lParam);
        return true;
    }
    return QMainWindow::event(event);
}

void CKovDlg::HandleMessage(int message, qintptr wParam, qintptr lParam) {
    // For every message except the input layout change, wParam carries a card ID.
    const int cardId = static_cast<int>(wParam);
    switch (message) {
        case WM_CARD_SELECTED:
            ShowCurrentCard(cardId, lParam);
            break;
        case WM_INPUT_LAYOUT_CHANGED:
            // A nonzero wParam becomes resolution code wParam + 1, the same offset
            // ChangeResolution uses, so wParam 3 gives code 4. Zero leaves the code as it is.
            if (wParam != 0)
                inputField_->SetResolutionCode(static_cast<int>(wParam) + 1);
            inputField_->Refresh();
            break;
        case WM_OUTPUT_LAYOUT_CHANGED:
            outputField_->Refresh();
            // After the output layout is refreshed, the splices of the shown output cards are sent
            // again.
            ResendVisibleSplices();
            break;
        case WM_INPUT_TRANSPARENCY:
            context_.editor.SendInputDisplay(cardId, !inputField_->Picture().IsCardHidden(cardId));
            break;
        case WM_CARD_RESET: {
            const bool input = IsInputCardId(cardId);
            DiagramCtrl& picture = PictureOf(input);
            // A reset card is hidden in its diagram and unchecked in the tree, and only the field
            // of its kind is refreshed.
            picture.SetCardHidden(cardId, true);
            if (QTreeWidgetItem* item = TreeItemOfSlot(context_.config.SlotOf(cardId))) {
                item->setCheckState(0, Qt::Unchecked);
            }
            if (input) {
                inputField_->Refresh();
            } else {
                outputField_->Refresh();
            }
            tree_->viewport()->update();
            break;
        }
        default:
            break;
    }
}

void CKovDlg::ResendVisibleSplices() {
    std::vector<int> shown;
    // Card IDs are taken from the output records inside Read and checked against the diagram
    // afterwards. Record order is kept, and an empty list is still passed to the editor.
    for (const int cardId : context_.records.Read(
             [](const RecordsView& records) { return diagram::CardIds(records.output); })) {
        if (!outputField_->Picture().IsCardHidden(cardId))
            shown.push_back(cardId);
    }
    context_.editor.ResendSplices(shown);
}

std::vector<bool> CKovDlg::HiddenFlags(bool input) const {
    // Returns one flag per card, in the order the records list the card IDs. Index i belongs to
    // the i-th ID of that kind, so callers must pair the flags by that order.
    const std::vector<int> cards = context_.records.Read([input](const RecordsView& records) {
        return input ? diagram::CardIds(records.input) : diagram::CardIds(records.output);
    });
    const DiagramCtrl& picture = PictureOf(input);
    std::vector<bool> hidden;
    for (const int cardId : cards)
        hidden.push_back(picture.IsCardHidden(cardId));
    return hidden;
}

void CKovDlg::ChangeResolution(int index) {
    const auto table = ResolutionTable();
    // An index outside 0 to kResolutionCount - 1 changes nothing.
    if (index < 0 || index >= static_cast<int>(kResolutionCount))
        return;
    const ResolutionEntry entry = table[static_cast<std::size_t>(index)];
    context_.editor.ChangeResolution(entry);
    // The field stores index + 1, while both pages select by the entry's code. For example, index
    // 0 gives field code 1.
    inputField_->SetResolutionCode(index + 1);
    inputField_->Refresh();
    inputPage_->SelectResolution(entry.code);
    outputPage_->SelectResolution(entry.code);
    // The message names no card: the page reloads whichever card it shows.
    PostKovMessage(inputPage_, WM_INPUT_RESOLUTION_CHANGED, 0);
    PostKovMessage(outputPage_, WM_OUTPUT_CARD_SHOW, 0);
    // The change is marked last, after the editor, the field and the pages have all taken the new
    // resolution.
    context_.editor.MarkChanged();
}

}  // namespace kov::ui
