#pragma once
// The main window's menu bar. Its shape follows the menu key table: titles open menus or
// submenus, every other key is an item that runs one of the window's commands.

#include <QObject>

#include <map>
#include <vector>

class QAction;
class QMenu;

namespace kov {
class Language;
}

namespace kov::ui {

class CKovDlg;

class MainMenu final : public QObject {
    Q_OBJECT

public:
    // Builds the menus into window's menu bar, their texts still empty (see Relabel).
    explicit MainMenu(CKovDlg& window);

    // The item of that command ID (nullptr when there is none).
    QAction* Action(int commandId) const;
    // The menu at that place of the menu bar (0: File).
    QMenu* Menu(std::size_t index) const { return menus_.at(index); }
    // Writes every title and item in that language.
    void Relabel(const Language& language);

private:
    void Wire(CKovDlg& window);

    std::map<int, QAction*> actions_;
    std::vector<QMenu*> menus_;
    QMenu* onlineMenu_ = nullptr;
};

}  // namespace kov::ui
