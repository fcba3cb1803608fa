#pragma once
// The Edit menu's Undo and Redo: they take the card editor's history back and forth, keep
// the two menu items enabled only while there is something to undo or redo, and say on
// the outcome line what was done.

#include <QObject>

namespace kov::ui {

struct AppContext;
class MainMenu;
class StatusArea;

class EditCommands final : public QObject {
    Q_OBJECT

public:
    EditCommands(AppContext& context, MainMenu& menu, StatusArea& status, QObject* parent);
    ~EditCommands() override;

    void Undo();
    void Redo();

private:
    // Enables the items by what the history holds now.
    void UpdateActions();

    AppContext& context_;
    MainMenu& menu_;
    StatusArea& status_;
    int subscription_ = 0;
};

}  // namespace kov::ui
