#include "ui/shell/card_tree.h"

#include <QApplication>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>

#include <utility>

#include "core/store/card_inventory.h"
#include "core/store/language.h"
#include "core/store/tables.h"
#include "ui/kit/app_context.h"
#include "ui/kit/relabel.h"
#include "ui/shell/main_window_ids.h"

namespace kov::ui {
namespace {

constexpr int kTreeIconSize = 32;
constexpr int kSlotRole = Qt::UserRole;

// Tree items do not toggle their check mark themselves: a double click does that.
constexpr Qt::ItemFlags kItemFlags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;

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
    clickTimer_ = new QTimer(this);
    clickTimer_->setSingleShot(true);
    connect(clickTimer_, &QTimer::timeout, this, &CardTree::OnClickTimer);
}

void CardTree::Build() {
    const Language& language = context_.language;
    tree_->clearSelection();
    tree_->clear();
    pendingItem_ = nullptr;
    doubleClickedItem_ = nullptr;
    auto* root = new QTreeWidgetItem(tree_, {ToQString(language.Named("IDS_TREE_CARDLIST"))});
    root->setIcon(0, TreeIcon(tree_->parentWidget()->style(), 0));
    const QString slotText = ToQString(language.Named("IDS_TREE_SLOT"));
    for (const bool input : {true, false}) {
        auto* group = new QTreeWidgetItem(
            root, {ToQString(language.Named(input ? "IDS_TREE_INPUTCARDLIST"
                                                  : "IDS_TREE_OUTPUTCARDLIST"))});
        group->setIcon(0, TreeIcon(tree_->parentWidget()->style(), 1));
        group->setFlags(kItemFlags);
        for (const CardSlot& card :
             input ? context_.config.inputCards : context_.config.outputCards) {
            auto* item = new QTreeWidgetItem(group, {slotText + QString::number(card.slot)});
            item->setIcon(0, TreeIcon(tree_->parentWidget()->style(), 2));
            item->setFlags(kItemFlags);
            item->setData(0, kSlotRole, card.slot);
            item->setCheckState(0, Qt::Unchecked);
        }
    }
    root->setFlags(kItemFlags);
    tree_->expandAll();
    tree_->setStyleSheet("QTreeWidget { background: rgb(240, 240, 240); }");
}

QTreeWidgetItem* CardTree::ItemOfSlot(int slot) const {
    // Items are found by their text, the slot label of the card's slot.
    const QString text =
        ToQString(context_.language.Named("IDS_TREE_SLOT")) + QString::number(slot);
    const auto found = tree_->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

void CardTree::SetShown(int cardId, bool shown) {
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
    pendingItem_ = item;
    clickTimer_->start(QApplication::doubleClickInterval());
}

void CardTree::OnDoubleClicked(QTreeWidgetItem* item) {
    clickTimer_->stop();
    pendingItem_ = nullptr;
    doubleClickedItem_ = item;
    tree_->setCurrentItem(item);
    const int slot = item->data(0, kSlotRole).toInt();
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

}  // namespace kov::ui
