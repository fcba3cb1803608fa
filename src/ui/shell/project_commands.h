#pragma once
// The main window's project and template commands: reading a project file or a template
// into the records and showing it, writing the records to one. The files' work is the
// store's and the templates'; this asks for the file, shows the outcome and says it.
//
// It also knows which project file is open and whether the records have changed since it
// was opened or saved (every edit reaches it through the card editor), asks to save those
// changes before they would be lost, and keeps File's list of recent projects.

#include <QObject>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "app/project_state.h"

class QWidget;

namespace kov::ui {

struct AppContext;
class CardArea;
class StatusArea;

class ProjectCommands final : public QObject {
    Q_OBJECT

public:
    // window: the parent of the file choosers. Reads the recent list of the program
    // directory; no project is open yet.
    ProjectCommands(AppContext& context, QWidget& window, StatusArea& status, CardArea& cards);
    ~ProjectCommands() override;

    // The menu's open offers "KOV-Q730 File(*.scpx)", the button's "KOV-Q730(*.scpx)".
    // Unsaved changes are offered for saving first.
    void OpenProject(bool fromMenu);
    // Opens a file of the recent list; a file that is gone is offered for removal instead.
    void OpenRecent(const std::string& path);
    // Asks for a file and writes the records to it; true when they were written.
    bool SaveProject();
    // Reads a project file a schedule names and shows it; false when it cannot be read.
    // It becomes the open project (the records are now its content) but stays off the
    // recent list, which holds the operator's own choices.
    bool OpenScheduled(const std::string& utf8Path);
    // Template n (1-15): recall reads it and sends it to the device, store writes it.
    void RecallTemplate(int n);
    void StoreTemplate(int n);

    // What became of unsaved changes before something would drop them.
    enum class Outcome { kNothingUnsaved, kSaved, kDiscarded, kCancelled };
    // With unsaved changes asks Save / Don't Save / Cancel; Save runs the save and gives
    // kCancelled when it did not write the file.
    Outcome SaveChangesFirst();
    // The records as they stand are the new start, with no project file (start-up,
    // factory reset).
    void StartUntitled();

    // Compares the records with the open project again (a change emits stateChanged).
    void Check();
    const ProjectState& State() const { return state_; }
    // The window title's name of the open project: its file name, or "Untitled".
    std::string Name() const;
    const std::vector<std::string>& Recent() const { return recent_; }
    void ClearRecent();

signals:
    // The open project or its unsaved mark changed.
    void stateChanged();
    // The recent list changed.
    void recentChanged();

private:
    std::filesystem::path TemplatePath(int n) const;
    // Says what was done with template n (key's %1), naming the template when it has a name.
    void ReportTemplate(const char* key, int n);
    // Reads path into the records and shows them; true when it was read.
    bool Read(const QString& path);
    void NoteRecent(const std::string& path);
    void SetRecent(std::vector<std::string> list);

    AppContext& context_;
    QWidget& window_;
    StatusArea& status_;
    CardArea& cards_;
    ProjectState state_;
    std::vector<std::string> recent_;
    int subscription_ = 0;
    std::atomic<bool> checkPending_{false};  // a check is queued for the window's thread
};

}  // namespace kov::ui
