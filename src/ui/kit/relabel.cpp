/*
 * Keeps a control id and an optional caption key on each widget as Qt dynamic properties.
 * RelabelDialog walks every widget below a window, looks up each caption in the language and sets
 * it on labels, buttons and group boxes. A caption key takes precedence over the control id.
 */
#include "ui/kit/relabel.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include "core/store/language.h"

namespace kov::ui {
namespace {
constexpr const char* kControlIdProperty = "kovControlId";
constexpr const char* kCaptionKeyProperty = "kovCaptionKey";

// Caption key first, read as raw text; otherwise the control id's caption; a widget with neither
// gives an empty string.
QString CaptionOf(const QWidget* widget, const Language& language) {
    const QVariant key = widget->property(kCaptionKeyProperty);
    if (key.isValid())
        return ToQString(language.RawText(key.toString().toStdString()));
    const int id = ControlId(widget);
    return id == 0 ? QString() : ToQString(language.ControlCaption(id));
}

}  // namespace

void SetControlId(QWidget* widget, int id) {
    widget->setProperty(kControlIdProperty, id);
}

void SetCaptionKey(QWidget* widget, const char* key) {
    widget->setProperty(kCaptionKeyProperty, QString::fromLatin1(key));
}

int ControlId(const QWidget* widget) {
    const QVariant id = widget->property(kControlIdProperty);
    // An unmarked widget reads as 0.
    return id.isValid() ? id.toInt() : 0;
}

void RelabelDialog(QWidget* window, int dialogId, const Language& language) {
    const QString title = ToQString(language.DialogTitle(dialogId));
    if (!title.isEmpty())
        window->setWindowTitle(title);
    // findChildren searches recursively, so controls inside group boxes are relabelled too.
    for (QWidget* child : window->findChildren<QWidget*>()) {
        const QString caption = CaptionOf(child, language);
        // An empty text keeps whatever caption the widget already has.
        if (caption.isEmpty())
            continue;
        if (auto* label = qobject_cast<QLabel*>(child)) {
            label->setText(caption);
        } else if (auto* button = qobject_cast<QAbstractButton*>(child)) {
            button->setText(caption);
        } else if (auto* group = qobject_cast<QGroupBox*>(child)) {
            group->setTitle(caption);
        }
    }
}

}  // namespace kov::ui
