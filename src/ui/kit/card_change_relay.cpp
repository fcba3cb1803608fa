/*
 * Subscribes to the card editor for the relay's lifetime and re-emits each change not made from
 * the window as a queued changed signal. The destructor ends the subscription with the stored ID.
 */
#include "ui/kit/card_change_relay.h"

#include <QMetaObject>

#include "app/card_editor.h"

namespace kov::ui {

CardChangeRelay::CardChangeRelay(CardEditor& editor, QObject* parent)
    : QObject(parent), editor_(editor) {
    subscription_ = editor_.Subscribe([this](const CardChange& change) {
        if (change.origin == EditOrigin::kWindow)
            return;  // the control the operator used already shows it
        // The emit is queued on this object, so it runs later in the event loop with copied values
        // rather than inside the editor's notification call.
        QMetaObject::invokeMethod(
            this,
            [this, cardId = change.cardId, part = static_cast<int>(change.part),
             origin = static_cast<int>(change.origin)] { emit changed(cardId, part, origin); },
            Qt::QueuedConnection);
    });
}

CardChangeRelay::~CardChangeRelay() {
    editor_.Unsubscribe(subscription_);
}

}  // namespace kov::ui
