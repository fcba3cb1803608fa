/*
 * Builds the window's menu bar from the kMenuKeys table in one pass and keeps each item's QAction
 * by command ID. A key with no command and no submenu opens a top-level menu, a key with no
 * command but a submenu opens the nested menu held in onlineMenu_, and every other key becomes an
 * item in one of these. Table order matters, because an item's menu has to exist before the item.
 * Wire connects the items to the window's commands, Relabel writes all the texts, and
 * ShowTemplates rewrites the template items.
 */
#include "ui/shell/main_menu.h"

#include <QAction>
#include <QMenuBar>

#include <iterator>
#include <string>
#include <string_view>

#include "core/store/language.h"
#include "core/store/language_keys.h"
#include "core/store/names.h"
#include "core/store/template_files.h"
#include "ui/kit/app_context.h"
#include "ui/kit/relabel.h"
#include "ui/shell/kov_window.h"

namespace kov::ui {

namespace {

// The command IDs of the Recall and Store template items, indexed by template number minus one.
// The static_assert keeps both lists exactly kLastTemplate long.
constexpr int kRecallCommands[] = {32778, 32779, 32780, 32781, 32782, 32783, 32784, 32804,
                                   32805, 32806, 32807, 32808, 32809, 32810, 32811};
constexpr int kStoreCommands[] = {32785, 32786, 32787, 32788, 32789, 32812, 32813, 32814,
                                  32815, 32816, 32817, 32818, 32819, 32820, 32821};
static_assert(std::size(kRecallCommands) == static_cast<std::size_t>(kLastTemplate) &&
              std::size(kStoreCommands) == static_cast<std::size_t>(kLastTemplate));

// A template item: its usual text, its name, and when its copy was stored.
QString TemplateItemText(const AppContext& context, std::string_view key, int n) {
    const Language& language = context.language;
    // The item's usual text is first combined with the template's name. When the template has a
    // stored copy, its time is appended. For example, text T and time M give "T (M)" through the
    // fallback pattern when IDS_NAMES_STORED is empty.
    std::string text = WithName(language.Text(key), context.names.Template(n), language);
    if (const auto stored = TemplateStoredAt(context.programDir, n)) {
        const std::string pattern = language.Text("IDS_NAMES_STORED");
        text = FillText(pattern.empty() ? "%1 (%2)" : pattern, {text, LocalMinuteText(*stored)});
    }
    // A name's "&" is a letter, not the mark of a shortcut key.
    return ToQString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

// The window is the QObject parent, so the menu object lives as long as the window does. Texts
// stay empty until Relabel runs.
MainMenu::MainMenu(CKovDlg& window, AppContext& context) : QObject(&window), context_(context) {
    for (const MenuKey& key : kMenuKeys) {
        // A title key with no submenu index opens a top-level menu, and its position in menus_ is
        // the menu number that later items refer to.
        if (key.commandId == 0 && key.submenu < 0) {
            menus_.push_back(window.menuBar()->addMenu(QString()));
        } else if (key.commandId == 0) {
            onlineMenu_ = menus_[key.menu]->addMenu(QString());
        } else {
            // An item with a submenu index always lands in the latest nested menu, whatever that
            // index is.
            QMenu* menu = key.submenu < 0 ? menus_[key.menu] : onlineMenu_;
            QAction* action = menu->addAction(QString());
            // If an ID appears twice in the table, the later action replaces the earlier one in
            // the map.
            actions_[key.commandId] = action;
            // Opening a template menu shows the names and stored times as they are now,
            // also after another program stored a template.
            if (key.commandId == kRecallCommands[0] || key.commandId == kStoreCommands[0])
                connect(menu, &QMenu::aboutToShow, this, &MainMenu::ShowTemplates);
        }
    }
    Wire(window);
}

// actions_.at throws std::out_of_range for any ID the table did not create. The connections use
// this as their context, so they end when the menu object is destroyed.
void MainMenu::Wire(CKovDlg& window) {
    auto on = [this](int id, auto&& handler) {
        connect(actions_.at(id), &QAction::triggered, this, handler);
    };
    CKovDlg* w = &window;
    on(32774, [w] { w->OpenProject(true); });
    on(32775, [w] { w->SaveProject(); });
    on(32776, [w] { w->close(); });
    on(32827, [w] { w->Undo(); });
    on(32828, [w] { w->Redo(); });
    // Template n is wired to the recall and store commands at index n - 1.
    for (int n = kFirstTemplate; n <= kLastTemplate; ++n) {
        on(kRecallCommands[n - 1], [w, n] { w->RecallTemplate(n); });
        on(kStoreCommands[n - 1], [w, n] { w->StoreTemplate(n); });
    }
    // Keyboard shortcuts for the commands an operator runs most.
    actions_.at(32774)->setShortcut(QKeySequence::Open);
    actions_.at(32775)->setShortcut(QKeySequence::Save);
    actions_.at(32791)->setShortcut(Qt::Key_F5);
    actions_.at(32803)->setShortcut(Qt::Key_F1);
    on(32790, [w] { w->CommunicationSettings(); });
    on(32824, [w] { w->ConfigureCards(); });
    on(32829, [w] { w->EditNames(); });
    on(32791, [w] { w->SynchroniseDevice(); });
    on(32792, [w] { w->FactoryReset(); });
    on(32794, [w] { w->AutoAdjust(); });
    on(32825, [w] { w->InternalBusReset(); });
    on(32826, [w] { w->CommunicationMonitor(); });
    on(32797, [w] { w->OfflineSchedule(); });
    on(32798, [w] { w->EditSchedule(); });
    on(32799, [w] { w->RunSchedule(); });
    on(32800, [w] { w->SwitchLanguage("chinese"); });
    on(32801, [w] { w->SwitchLanguage("english"); });
    on(32802, [w] { w->About(); });
    on(32803, [w] { w->UserManual(); });
}

QAction* MainMenu::Action(int commandId) const {
    // Uses find rather than at, so an unknown ID gives nullptr instead of throwing.
    const auto it = actions_.find(commandId);
    return it == actions_.end() ? nullptr : it->second;
}

void MainMenu::Relabel(const Language& language) {
    for (const MenuKey& key : kMenuKeys) {
        const QString text = ToQString(language.Text(key.key));
        if (key.commandId != 0) {
            actions_.at(key.commandId)->setText(text);
        } else if (key.submenu < 0) {
            menus_[key.menu]->setTitle(text);
        } else {
            onlineMenu_->setTitle(text);
        }
    }
    // Runs last, because the loop above writes the plain template texts and ShowTemplates then
    // replaces them with names and stored times.
    ShowTemplates();
}

// Checks every table key against every template number. A key that matches template n's recall or
// store ID gets text built for n, and any other key is left unchanged.
void MainMenu::ShowTemplates() {
    for (const MenuKey& key : kMenuKeys) {
        for (int n = kFirstTemplate; n <= kLastTemplate; ++n) {
            if (key.commandId == kRecallCommands[n - 1] || key.commandId == kStoreCommands[n - 1])
                actions_.at(key.commandId)->setText(TemplateItemText(context_, key.key, n));
        }
    }
}

}  // namespace kov::ui
