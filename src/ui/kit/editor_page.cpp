/*
 * Gives pages a shared base: Enter, Return and Escape are accepted and stop here, and a click on
 * the background moves the focus to the page.
 */
#include "ui/kit/editor_page.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace kov::ui {

bool IsSwallowedKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter ||
           event.key() == Qt::Key_Escape;
}

EditorPage::EditorPage(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::ClickFocus);
}

void EditorPage::keyPressEvent(QKeyEvent* event) {
    if (IsSwallowedKey(*event))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void EditorPage::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    // Accepting the press keeps it from reaching the parent widget.
    event->accept();
}

}  // namespace kov::ui
