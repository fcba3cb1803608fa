#pragma once
// File's submenu of recent projects: the list, newest first, numbered 1-8, a file that is
// not there any more marked "(not found)", and "Clear List" at the end. The submenu is
// filled afresh each time File opens, so a file deleted meanwhile shows as missing.

#include <QObject>

#include <array>
#include <string>
#include <vector>

#include "core/store/recent_projects.h"

class QAction;
class QMenu;

namespace kov {
class Language;
}

namespace kov::ui {

class RecentMenu final : public QObject {
    Q_OBJECT

public:
    // Puts the submenu into file, before its item before (Exit), with a separator.
    RecentMenu(QMenu& file, QAction* before);

    // Shows list in language's texts; the submenu is disabled while the list is empty.
    void Show(const std::vector<std::string>& list, const Language& language);

    QMenu* Menu() const { return menu_; }
    // The item of that command ID (32831-32839), or nullptr.
    QAction* Action(int commandId) const;

signals:
    void chosen(const std::string& path);
    void clearChosen();

private:
    QMenu* menu_ = nullptr;
    std::array<QAction*, kMaxRecentProjects> entries_{};
    std::vector<std::string> paths_;
    QAction* clear_ = nullptr;
};

// The text of entry n (from 0) of the recent list: "&1 /srv/walls/lobby.scpx", or with the
// language's "(not found)" mark when the file is gone.
QString RecentEntryText(std::size_t n, const std::string& path, bool missing,
                        const Language& language);

}  // namespace kov::ui
