#pragma once
// Modal dialogs that keep remote clients off the link while they are open: card
// configuration, the offline schedule, the link settings and the confirmations of device
// commands. A client's command that would send frames meanwhile answers "ERR busy".

#include <string>

class QDialog;

namespace kov::ui {

struct AppContext;

// Shows dialog modally through the operator dialogs while holding the control gate; reason
// is what a refused client is told ("the window's card configuration is open").
int ShowModalHeld(AppContext& context, QDialog& dialog, std::string reason);

}  // namespace kov::ui
