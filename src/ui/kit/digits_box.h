#pragma once
// A value box that takes digits only: any other typed character is refused with a beep,
// pasted text keeps its digits only. Enter applies the box; losing the keyboard focus
// applies it only when the operator edited the text since the program last wrote it, so
// a menu, a dialog or a drag that takes the focus never resends a value nobody typed.
// Undo and redo keys undo the typing while there is typing not yet applied; otherwise they
// are left to the window, whose Undo takes the last applied change back.

#include <QLineEdit>

namespace kov::ui {

class OperatorDialogs;

class DigitsBox final : public QLineEdit {
    Q_OBJECT

public:
    DigitsBox(OperatorDialogs& dialogs, int controlId, QWidget* parent = nullptr);

    // The text read as a decimal number; text that is no number reads as 0.
    int Value() const;
    // Writes the box as the program: the text counts as not edited.
    void SetValue(int value);

signals:
    // Enter was pressed in the box, or the box lost the keyboard focus with edited text.
    void applied();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Apply();

    OperatorDialogs& dialogs_;
};

}  // namespace kov::ui
