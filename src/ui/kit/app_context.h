#pragma once
// What the windows work on: the program's folders and the program-wide objects. The
// windows keep references; the application owns the objects, the context its card editor
// and the names of cards and templates.

#include <filesystem>

#include "app/card_editor.h"
#include "app/control_gate.h"
#include "core/store/card_inventory.h"
#include "core/store/names.h"

namespace kov {
class AutoResetEvent;
class BrellLog;
class CardRecords;
class CSerialComm;
class DocumentOpener;
class Language;
}  // namespace kov

namespace kov::ui {

class OperatorDialogs;

struct AppContext {
    // Where the program keeps its writable files: the program directory, or the per-user
    // folder when that cannot be written.
    std::filesystem::path programDir;
    // Where the shipped read-only files are (manuals, pictures): the program directory.
    std::filesystem::path shippedDir;
    CSerialComm& link;
    CardRecords& records;
    CardConfiguration& config;
    Language& language;
    AutoResetEvent& stateChanged;
    OperatorDialogs& dialogs;
    DocumentOpener& documents;
    // The operator's names of the cards and templates ("names.ini"), read at start-up.
    Names names{};
    // Every change of a card record goes through here.
    CardEditor editor{records, link, stateChanged};
    // Every command of a remote client goes through here, and so into the editor.
    ControlGate gate{editor, link, programDir};
};

}  // namespace kov::ui
