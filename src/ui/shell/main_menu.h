#pragma once
// The main window's menu bar. Its shape follows the menu key table: titles open menus or
// submenus, every other key is an item that runs one of the window's commands. The template
// menus name each template with its name and, when the program holds a copy of it, the time
// it was stored; they are brought up to date each time they open.

#include <QObject>

#include <map>
#include <vector>

class QAction;
class QMenu;

namespace kov {
class Language;
}

namespace kov::ui {

struct AppContext;
class CKovDlg;

class MainMenu final : public QObject {
    Q_OBJECT

public:
    // Builds the menus into window's menu bar, their texts still empty (see Relabel).
    MainMenu(CKovDlg& window, AppContext& context);

    // The item of that command ID (nullptr when there is none).
    QAction* Action(int commandId) const;
    // The menu at that place of the menu bar (0: File).
    QMenu* Menu(std::size_t index) const { return menus_.at(index); }
    // Writes every title and item in that language.
    void Relabel(const Language& language);
    // Writes the Recall Template and Store Template items again: names and stored times.
    void ShowTemplates();

private:
    void Wire(CKovDlg& window);

    AppContext& context_;
    std::map<int, QAction*> actions_;
    std::vector<QMenu*> menus_;
    QMenu* onlineMenu_ = nullptr;
};

}  // namespace kov::ui
