#include "ui/kit/digits_box.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

#include "core/store/profile.h"
#include "ui/kit/operator_dialogs.h"
#include "ui/kit/relabel.h"

namespace kov::ui {
namespace {

// A key that types something other than a digit (control keys and shortcuts pass).
bool TypesNonDigit(const QKeyEvent& event) {
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event.text();
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (!c.isPrint())
            return false;
        if (c < u'0' || c > u'9')
            return true;
    }
    return false;
}

// Ctrl+Z, Ctrl+Shift+Z or Ctrl+Y (and whatever the platform calls undo and redo).
bool IsUndoKey(QKeyEvent& event) {
    const QKeyCombination key = event.keyCombination();
    return event.matches(QKeySequence::Undo) || event.matches(QKeySequence::Redo) ||
           key == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z) ||
           key == QKeyCombination(Qt::ControlModifier, Qt::Key_Y);
}

}  // namespace

DigitsBox::DigitsBox(OperatorDialogs& dialogs, int controlId, QWidget* parent)
    : QLineEdit(parent), dialogs_(dialogs) {
    SetControlId(this, controlId);
    // Pasted or dropped text that is not all digits is refused as a whole.
    setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), this));
    setMaxLength(10);
}

int DigitsBox::Value() const {
    return DecimalValue(text().toStdString());
}

void DigitsBox::SetValue(int value) {
    setText(QString::number(value));  // also clears the edited mark
}

// The mark is cleared before the signal, so a handler that rewrites the box (or leaves it
// as it is) ends with a box that counts as written by the program.
void DigitsBox::Apply() {
    setModified(false);
    emit applied();
}

bool DigitsBox::event(QEvent* event) {
    // Not taking the shortcut over leaves it to the window's Edit menu.
    if (event->type() == QEvent::ShortcutOverride && !isModified() &&
        IsUndoKey(*static_cast<QKeyEvent*>(event))) {
        event->ignore();
        return true;
    }
    return QLineEdit::event(event);
}

void DigitsBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        Apply();
        return;
    }
    if (!isModified() && IsUndoKey(*event)) {
        event->accept();  // nothing typed to undo, and nothing in the window to undo either
        return;
    }
    if (TypesNonDigit(*event)) {
        event->accept();
        dialogs_.Beep();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DigitsBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // QLineEdit marks text typed, pasted or deleted by the operator; setText() clears it.
    if (isModified())
        Apply();
}

}  // namespace kov::ui
