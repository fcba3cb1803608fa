#pragma once
// The card tree at the left of the main window: the rack's input and output cards by slot,
// each with a check mark that says whether its cell is shown. A click selects a card; a
// double click shows or hides it (a single click waits out the double-click interval, so a
// double click is not also a selection). A card with a name shows it after its slot; F2 or
// the context menu's Name... asks for the card to be named.

#include <QObject>

#include <functional>

class QPoint;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace kov::ui {

struct AppContext;

struct CardTreeHooks {
    std::function<void(int slot)> select;
    std::function<void(int slot)> toggle;
    std::function<void(int slot)> rename;
};

class CardTree final : public QObject {
    Q_OBJECT

public:
    // The tree widget is a child of parent; owner owns this.
    CardTree(AppContext& context, QObject& owner, QWidget& parent, CardTreeHooks hooks);

    QTreeWidget* Widget() const { return tree_; }
    // Fills the tree in the current language, every check mark cleared.
    void Build();
    // Writes every card item's text again: its slot, and its name when it has one.
    void ShowNames();
    // The item of the card in that slot (nullptr when the tree has none).
    QTreeWidgetItem* ItemOfSlot(int slot) const;
    // Sets the check mark of the card's item, when the tree has one.
    void SetShown(int cardId, bool shown);
    // Makes the card's item the current one; no card (0) leaves none current.
    void MakeCurrent(int cardId);
    // Drops a click that waits for the double-click interval.
    void StopClicks();

private:
    void OnClicked(QTreeWidgetItem* item);
    void OnDoubleClicked(QTreeWidgetItem* item);
    void OnClickTimer();
    void OnContextMenu(const QPoint& at);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Asks for the card of item to be named, when item is a card.
    void Rename(QTreeWidgetItem* item);

    AppContext& context_;
    CardTreeHooks hooks_;
    QTreeWidget* tree_ = nullptr;
    QTimer* clickTimer_ = nullptr;
    QTreeWidgetItem* pendingItem_ = nullptr;
    QTreeWidgetItem* doubleClickedItem_ = nullptr;
};

}  // namespace kov::ui
