#pragma once
// The cards' part of the main window: the card tree, the two diagrams in their tabs and the
// page of the current card, and which card is current. A card chosen anywhere (tree,
// diagram, page) becomes the current card everywhere. The pages and diagrams tell the window
// what they changed through window messages, which the window hands on to HandleMessage.

#include <QObject>

#include <vector>

class QComboBox;
class QLayout;
class QTabWidget;
class QTreeWidget;
class QWidget;

namespace kov::ui {

struct AppContext;
class CardTree;
class CInPutFieldDlg;
class COutPutFieldDLg;
class CInPutPage;
class CPageDlg;
class DiagramCtrl;

class CardArea final : public QObject {
    Q_OBJECT

public:
    // Makes the tree, the tabs with the diagrams and the pages inside central; the
    // diagrams' messages go to window. resolutions: the window's resolution list.
    CardArea(AppContext& context, QWidget& window, QWidget& central, QComboBox& resolutions);

    // The tree, the tabs and the pages side by side, for the window's layout.
    QLayout* Body() const { return body_; }
    QTreeWidget* Tree() const;
    QTabWidget* Tabs() const { return tabs_; }
    CInPutPage* InputPage() const { return inputPage_; }
    CPageDlg* OutputPage() const { return outputPage_; }
    CInPutFieldDlg* InputDiagram() const { return inputField_; }
    COutPutFieldDLg* OutputDiagram() const { return outputField_; }

    // Builds both diagrams from the records, the input one at the first input's resolution.
    void BuildDiagrams();
    // Fills the tree again in the current language.
    void BuildTree();
    // Shows the records after they were read from a file: each page shows its first card.
    void RefreshAfterRead();
    // After an undo or redo: the diagrams, the tree and the resolution list show the
    // records; the pages keep their cards.
    void RefreshAfterUndo();
    // Shows the records after they were loaded from the defaults again.
    void RefreshAfterDefaults();
    // The pages' and tabs' texts in the current language.
    void ApplyTexts();

    void SelectCard(int slot);
    // Shows or hides the card in that slot: writes its record, tells the device and makes
    // it the current card.
    void ToggleCard(int slot);
    // Makes cardId the current card everywhere: its page shows it and is the visible page,
    // its diagram tab is showing with the card's cell highlighted, and its tree item is
    // selected. lParam is passed on to the page.
    void ShowCurrentCard(int cardId, qintptr lParam = 0);
    // The same for a card the pages already show: everything but telling the page.
    void HighlightCard(int cardId);
    // The card the visible page shows (0 when it shows none).
    int CurrentCardId() const;
    void ChangeResolution(int index);
    // Which cells of the input or output diagram are hidden, in record order.
    std::vector<bool> HiddenFlags(bool input) const;
    // A message of a page or diagram (WM_CARD_SELECTED, WM_INPUT_LAYOUT_CHANGED, ...).
    void HandleMessage(int message, qintptr wParam, qintptr lParam);
    // Drops a tree click still waiting.
    void StopClicks();
    // Shows the names of the cards again (tree and diagrams) after they changed.
    void ShowNames();

signals:
    // The operator asked to name the card (F2 or the context menu of the tree).
    void nameRequested(int cardId);

private:
    void BringTreeInLine();
    // The card ID of the first input or output record (0 when there is none).
    int FirstCardId(bool input) const;
    void SelectFirstInputResolution();
    void OnTabChosen(int index);
    void ShowInputPage(bool input);
    void ShowTab(int tab);
    DiagramCtrl& PictureOf(bool input) const;
    void ResendVisibleSplices();

    AppContext& context_;
    QWidget& window_;
    QComboBox& resolutions_;
    CardTree* tree_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    CInPutFieldDlg* inputField_ = nullptr;
    COutPutFieldDLg* outputField_ = nullptr;
    CInPutPage* inputPage_ = nullptr;
    CPageDlg* outputPage_ = nullptr;
    QLayout* body_ = nullptr;
};

}  // namespace kov::ui
