/*
 * Fills a three-level tree (a root, an input group and an output group, then one item per
 * configured card) and turns clicks and keys on it into calls of the select, toggle and rename
 * hooks. Each card item keeps its slot and card ID in item data roles; root and group items have
 * none, so their slot reads as 0 and every handler skips them. A click is held in pendingItem_
 * until the double-click interval passes, while doubleClickedItem_ swallows the extra click that
 * follows a double click. Build must run before any lookup, since the items exist only after it.
 */
#include "ui/shell/card_tree.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <utility>

#include "core/store/card_inventory.h"
#include "core/store/language.h"
#include "core/store/names.h"
#include "core/store/tables.h"
#include "ui/kit/app_context.h"
#include "ui/kit/relabel.h"
#include "ui/shell/main_window_ids.h"

namespace kov::ui {
namespace {

// Edge length in pixels of every item's icon.
constexpr int kTreeIconSize = 32;
// Item data roles: the slot number is what the hooks receive, and the card ID is what the names
// are looked up by.
constexpr int kSlotRole = Qt::UserRole;
constexpr int kCardRole = Qt::UserRole + 1;

// Tree items do not toggle their check mark themselves: a double click does that.
constexpr Qt::ItemFlags kItemFlags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;

// level picks the icon by depth: 0 root, 1 group, 2 card.
QIcon TreeIcon(QStyle* style, int level) {
    static constexpr QStyle::StandardPixmap kIcons[] = {QStyle::SP_ComputerIcon, QStyle::SP_DirIcon,
                                                        QStyle::SP_DriveHDIcon};
    return style->standardIcon(kIcons[level]);
}

}  // namespace

CardTree::CardTree(AppContext& context, QObject& owner, QWidget& parent, CardTreeHooks hooks)
    : QObject(&owner), context_(context), hooks_(std::move(hooks)) {
    tree_ = new QTreeWidget(&parent);
    SetControlId(tree_, ids::main_window::kCardTree);
    tree_->setHeaderHidden(true);
    tree_->setIconSize(QSize(kTreeIconSize, kTreeIconSize));
    tree_->setMinimumWidth(170);
    tree_->setMaximumWidth(220);
    connect(tree_, &QTreeWidget::itemClicked, this, &CardTree::OnClicked);
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, &CardTree::OnDoubleClicked);
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree_, &QTreeWidget::customContextMenuRequested, this, &CardTree::OnContextMenu);
    tree_->installEventFilter(this);
    // Single-shot, so a waiting click fires at most once per press.
    clickTimer_ = new QTimer(this);
    clickTimer_->setSingleShot(true);
    connect(clickTimer_, &QTimer::timeout, this, &CardTree::OnClickTimer);
}

void CardTree::Build() {
    const Language& language = context_.language;
    tree_->clearSelection();
    // clear() deletes every item, so the pointers to old items held for click handling are reset
    // right after.
    tree_->clear();
    pendingItem_ = nullptr;
    doubleClickedItem_ = nullptr;
    auto* root = new QTreeWidgetItem(tree_, {ToQString(language.Named("IDS_TREE_CARDLIST"))});
    root->setIcon(0, TreeIcon(tree_->parentWidget()->style(), 0));
    for (const bool input : {true, false}) {
        auto* group = new QTreeWidgetItem(
            root, {ToQString(language.Named(input ? "IDS_TREE_INPUTCARDLIST"
                                                  : "IDS_TREE_OUTPUTCARDLIST"))});
        group->setIcon(0, TreeIcon(tree_->parentWidget()->style(), 1));
        group->setFlags(kItemFlags);
        // Items follow the configured order of the input or output card list; every check mark
        // starts cleared and BringTreeInLine sets them from the records.
        for (const CardSlot& card :
             input ? context_.config.inputCards : context_.config.outputCards) {
            auto* item = new QTreeWidgetItem(group);
            item->setIcon(0, TreeIcon(tree_->parentWidget()->style(), 2));
            item->setFlags(kItemFlags);
            item->setData(0, kSlotRole, card.slot);
            item->setData(0, kCardRole, card.cardId);
            item->setCheckState(0, Qt::Unchecked);
        }
    }
    root->setFlags(kItemFlags);
    // Names are written only now, after all card items exist and carry their roles.
    ShowNames();
    tree_->expandAll();
    tree_->setStyleSheet("QTreeWidget { background: rgb(240, 240, 240); }");
}

void CardTree::ShowNames() {
    const std::string slotText = context_.language.Named("IDS_TREE_SLOT");
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        const int slot = (*it)->data(0, kSlotRole).toInt();
        // Skips the root and the groups, which have no slot data.
        if (slot < 1)
            continue;
        // The name is looked up by card ID, not by slot.
        const std::string& name = context_.names.Card((*it)->data(0, kCardRole).toInt());
        const QString text =
            ToQString(WithName(slotText + std::to_string(slot), name, context_.language));
        (*it)->setText(0, text);
        // The tree is narrow: a long name is cut, its tooltip holds it whole.
        (*it)->setToolTip(0, name.empty() ? QString() : text);
    }
}

QTreeWidgetItem* CardTree::ItemOfSlot(int slot) const {
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        // The slot >= 1 test keeps a query for slot 0 from matching the root or a group.
        if ((*it)->data(0, kSlotRole).toInt() == slot && slot >= 1)
            return *it;
    }
    return nullptr;
}

void CardTree::SetShown(int cardId, bool shown) {
    // A card ID with no slot in the config finds no item, and nothing changes.
    if (QTreeWidgetItem* item = ItemOfSlot(context_.config.SlotOf(cardId)))
        item->setCheckState(0, shown ? Qt::Checked : Qt::Unchecked);
}

void CardTree::MakeCurrent(int cardId) {
    if (cardId == 0) {
        tree_->setCurrentItem(nullptr);
        return;
    }
    if (QTreeWidgetItem* item = ItemOfSlot(context_.config.SlotOf(cardId)))
        tree_->setCurrentItem(item);
}

void CardTree::StopClicks() {
    clickTimer_->stop();
}

void CardTree::OnClicked(QTreeWidgetItem* item) {
    // The release of a double click's second press is not a new single click.
    if (item == doubleClickedItem_) {
        doubleClickedItem_ = nullptr;
        return;
    }
    // A second single click within the interval replaces the waiting item and restarts the timer.
    pendingItem_ = item;
    clickTimer_->start(QApplication::doubleClickInterval());
}

void CardTree::OnDoubleClicked(QTreeWidgetItem* item) {
    // Drops the first click's waiting selection, so a double click only toggles; the item is
    // remembered so the click reported after it is ignored.
    clickTimer_->stop();
    pendingItem_ = nullptr;
    doubleClickedItem_ = item;
    tree_->setCurrentItem(item);
    const int slot = item->data(0, kSlotRole).toInt();
    // Root and group items become current but trigger no hook.
    if (slot >= 1 && slot <= kSlotCount)
        hooks_.toggle(slot);
}

void CardTree::OnClickTimer() {
    clickTimer_->stop();
    QTreeWidgetItem* item = pendingItem_;
    pendingItem_ = nullptr;
    if (item == nullptr)
        return;
    tree_->setCurrentItem(item);
    const int slot = item->data(0, kSlotRole).toInt();
    if (slot >= 1 && slot <= kSlotCount)
        hooks_.select(slot);
}

void CardTree::OnContextMenu(const QPoint& at) {
    QTreeWidgetItem* item = tree_->itemAt(at);
    // Only card items get the menu.
    if (item == nullptr || item->data(0, kSlotRole).toInt() < 1)
        return;
    QMenu menu(tree_);
    QAction* name = menu.addAction(ToQString(context_.language.Text("IDS_NAMES_RENAME")));
    // The shortcut is only shown in the menu; the key itself is caught by eventFilter.
    name->setShortcut(Qt::Key_F2);
    if (menu.exec(tree_->viewport()->mapToGlobal(at)) == name)
        Rename(item);
}

bool CardTree::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tree_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2 &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        Rename(tree_->currentItem());
        // Consumed, so the tree does no handling of its own for F2.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void CardTree::Rename(QTreeWidgetItem* item) {
    const int slot = item == nullptr ? 0 : item->data(0, kSlotRole).toInt();
    // The rename hook may be left empty, in which case the request is dropped.
    if (slot >= 1 && slot <= kSlotCount && hooks_.rename)
        hooks_.rename(slot);
}

}  // namespace kov::ui
