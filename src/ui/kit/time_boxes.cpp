#include "ui/kit/time_boxes.h"

#include <QDateTimeEdit>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace kov::ui {
namespace {

// Watches the box's text field: by the time the button is released the press has placed
// the cursor, and the box knows which part it is in.
class PartOnClick final : public QObject {
public:
    explicit PartOnClick(QDateTimeEdit& box) : QObject(&box), box_(box) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            const auto* text = qobject_cast<QLineEdit*>(watched);
            if (text != nullptr && !text->hasSelectedText() && !box_.isReadOnly())
                box_.setSelectedSection(box_.currentSection());
        }
        return false;
    }

private:
    QDateTimeEdit& box_;
};

}  // namespace

void SelectPartOnClick(QDateTimeEdit& box) {
    if (auto* text = box.findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
        text->installEventFilter(new PartOnClick(box));
}

}  // namespace kov::ui
