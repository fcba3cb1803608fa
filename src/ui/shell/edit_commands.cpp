/*
 * Wires the Edit menu's Undo and Redo items to the card editor's history. It sets their shortcuts,
 * keeps them enabled only while the history can go that way, and reports each step on the outcome
 * line. The history subscription taken here is dropped in the destructor.
 */
#include "ui/shell/edit_commands.h"

#include <QAction>
#include <QKeySequence>
#include <QMetaObject>

#include <string>

#include "core/store/undo_text_keys.h"
#include "ui/kit/app_context.h"
#include "ui/shell/main_menu.h"
#include "ui/shell/status_area.h"

namespace kov::ui {

EditCommands::EditCommands(AppContext& context, MainMenu& menu, StatusArea& status, QObject* parent)
    : QObject(parent), context_(context), menu_(menu), status_(status) {
    if (QAction* undo = menu_.Action(kUndoCommandId))
        undo->setShortcut(QKeySequence::Undo);
    if (QAction* redo = menu_.Action(kRedoCommandId)) {
        redo->setShortcuts(
            {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    }
    // The history changes on whichever thread edited (a remote client clears it too).
    subscription_ = context_.editor.History().Subscribe([this] {
        // The history can change on another thread, so the refresh is queued to this object's
        // thread; Qt discards the queued call if this object is gone.
        QMetaObject::invokeMethod(
            this, [this] { UpdateActions(); }, Qt::QueuedConnection);
    });
    // Sets the items' first state before any change arrives.
    UpdateActions();
}

EditCommands::~EditCommands() {
    context_.editor.History().Unsubscribe(subscription_);
}

void EditCommands::Undo() {
    // An empty result reports nothing, but the items are still refreshed.
    if (const auto sent = context_.editor.Undo())
        status_.ReportStatusKey(kUndoneStatusKey, {std::to_string(*sent)});
    UpdateActions();
}

void EditCommands::Redo() {
    if (const auto sent = context_.editor.Redo())
        status_.ReportStatusKey(kRedoneStatusKey, {std::to_string(*sent)});
    UpdateActions();
}

void EditCommands::UpdateActions() {
    const UndoHistory& history = context_.editor.History();
    if (QAction* undo = menu_.Action(kUndoCommandId))
        undo->setEnabled(history.CanUndo());
    if (QAction* redo = menu_.Action(kRedoCommandId))
        redo->setEnabled(history.CanRedo());
}

}  // namespace kov::ui
