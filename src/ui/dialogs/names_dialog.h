#pragma once
// The Names dialog (CNamesDlg, dialog 172): a table of the rack's cards (slot, kind, ID,
// name) and one of the fifteen templates (number, when it was stored, name). Its OK checks
// every name, writes "names.ini" and takes the names into the program; Cancel changes
// nothing.

#include <QDialog>

#include <optional>

#include "core/store/names.h"

class QTableWidget;

namespace kov::ui {

struct AppContext;

class CNamesDlg final : public QDialog {
    Q_OBJECT

public:
    // focusCardId: the card whose name is edited first when the dialog shows (0: none).
    CNamesDlg(AppContext& context, int focusCardId, QWidget* parent = nullptr);

    QTableWidget* CardTable() const { return cards_; }
    QTableWidget* TemplateTable() const { return templates_; }

    // Ends the dialog with the names written and taken over; stays open with a message when
    // a name is refused or the file cannot be written.
    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildLayout();
    void FillCards();
    void FillTemplates();
    // The names of the tables over the program's (which keep the names of cards that are
    // not in the rack now); nothing, after saying which, when a name is refused.
    std::optional<Names> TableNames();

    AppContext& context_;
    int focusCardId_ = 0;
    QTableWidget* cards_ = nullptr;
    QTableWidget* templates_ = nullptr;
};

}  // namespace kov::ui
