/*
 * Wraps one modal run in a control gate hold.
 */
#include "ui/kit/held_dialog.h"

#include "ui/kit/app_context.h"
#include "ui/kit/operator_dialogs.h"

namespace kov::ui {

int ShowModalHeld(AppContext& context, QDialog& dialog, std::string reason) {
    // Kept in a local, so it lasts until the dialog has returned.
    const ControlGate::Hold hold = context.gate.HoldLink(std::move(reason));
    return context.dialogs.ShowModal(dialog);
}

}  // namespace kov::ui
