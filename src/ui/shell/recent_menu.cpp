/*
 * Builds File's recent-projects submenu once, with a fixed number of entries equal to
 * kMaxRecentProjects, followed by a separator and a Clear item. Show copies the list, relabels the
 * entries, hides the unused ones and marks missing files. Choosing an entry emits chosen with the
 * path stored at that index when it is triggered.
 */
#include "ui/shell/recent_menu.h"

#include <QAction>
#include <QMenu>

#include <filesystem>

#include "core/store/language.h"
#include "core/store/project_text_keys.h"
#include "ui/kit/relabel.h"

namespace kov::ui {

QString RecentEntryText(std::size_t n, const std::string& path, bool missing,
                        const Language& language) {
    std::string shown = path;
    if (missing) {
        const std::string mark = language.Text("IDS_RECENT_MISSING");
        // The language's mark gets the path as %1; when the mark is empty, the English " (not
        // found)" is appended instead.
        shown = mark.empty() ? path + " (not found)" : FillText(mark, {path});
    }
    // A menu takes "&" as the mark of its access key: the path's own are doubled.
    return "&" + QString::number(n + 1) + " " + ToQString(shown).replace("&", "&&");
}

RecentMenu::RecentMenu(QMenu& file, QAction* before) : QObject(&file) {
    menu_ = new QMenu(&file);
    menu_->setObjectName("RecentProjects");
    file.insertMenu(before, menu_);
    file.insertSeparator(before);
    for (std::size_t n = 0; n < entries_.size(); ++n) {
        QAction* entry = menu_->addAction(QString());
        entry->setObjectName(QString("recentProject%1").arg(n + 1));
        // Each entry captures its index rather than a path, so it follows whatever list the last
        // Show set.
        connect(entry, &QAction::triggered, this, [this, n] {
            if (n < paths_.size())
                emit chosen(paths_[n]);
        });
        entries_[n] = entry;
    }
    menu_->addSeparator();
    clear_ = menu_->addAction(QString());
    clear_->setObjectName("clearRecentProjects");
    connect(clear_, &QAction::triggered, this, &RecentMenu::clearChosen);
}

void RecentMenu::Show(const std::vector<std::string>& list, const Language& language) {
    paths_ = list;
    // A longer list is cut to the number of entries; the entries beyond that are never shown.
    if (paths_.size() > entries_.size())
        paths_.resize(entries_.size());
    menu_->setTitle(ToQString(language.Text("IDS_RECENT_PROJECTS")));
    clear_->setText(ToQString(language.Text("IDS_RECENT_CLEAR")));
    for (std::size_t n = 0; n < entries_.size(); ++n) {
        QAction* entry = entries_[n];
        entry->setVisible(n < paths_.size());
        if (n >= paths_.size())
            continue;
        std::error_code ec;
        // An error while checking the file counts as missing.
        const bool missing = !std::filesystem::exists(std::filesystem::path(paths_[n]), ec);
        entry->setText(RecentEntryText(n, paths_[n], missing, language));
        // A missing file is still chosen: the program then offers to remove it.
        entry->setStatusTip(ToQString(paths_[n]));
    }
    menu_->setEnabled(!paths_.empty());
}

QAction* RecentMenu::Action(int commandId) const {
    if (commandId == kClearRecentCommand)
        return clear_;
    // For example, kRecentProjectCommand + 2 gives entries_[2]; IDs outside the entries give
    // nullptr. The Clear ID is checked before this.
    const int n = commandId - kRecentProjectCommand;
    if (n < 0 || n >= static_cast<int>(entries_.size()))
        return nullptr;
    return entries_[static_cast<std::size_t>(n)];
}

}  // namespace kov::ui
