#pragma once
// The main window: card tree on the left, the two diagrams in the middle, the page of the
// selected card on the right, command buttons, resolution list, fades and clock on top.
// Its parts do the work (see the classes below); the window puts them together, starts
// and shuts the program down, and runs the menu's and buttons' commands through them.

#include <QMainWindow>
#include <QPointer>

#include <filesystem>
#include <memory>
#include <string>

#include "core/platform/clock.h"
#include "core/schedule/schedule_event.h"
#include "ui/dialogs/comm_monitor_dialog.h"
#include "ui/kit/app_context.h"
#include "ui/kit/eliding_label.h"
#include "ui/schedule/offline_schedule_dialog.h"
#include "ui/shell/card_area.h"
#include "ui/shell/command_bar.h"
#include "ui/shell/main_menu.h"
#include "ui/shell/port_panel.h"
#include "ui/shell/project_commands.h"
#include "ui/shell/recent_menu.h"
#include "ui/shell/schedule_panel.h"
#include "ui/shell/status_area.h"
#include "ui/shell/sync_panel.h"

namespace kov {
class BrellLog;
struct OpenOutcome;
class StateSaver;
}  // namespace kov

namespace kov::ui {

class EditCommands;
class QtTranslations;
class RemoteActivity;

class CKovDlg final : public QMainWindow, public IsScheduleEvent {
    Q_OBJECT

public:
    explicit CKovDlg(AppContext& context, QWidget* parent = nullptr);
    ~CKovDlg() override;

    // The start-up steps, from the language texts to the relabelled menu.
    void Initialise();

    // Controls by their ids (tests and the relabelling use them).
    QPushButton* Button(int id) const { return bar_->Button(id); }
    QAction* MenuAction(int commandId) const {
        QAction* action = menu_->Action(commandId);
        return action ? action : recent_->Action(commandId);
    }
    // File's submenu of recent projects.
    QMenu* RecentProjectsMenu() const { return recent_->Menu(); }
    QTreeWidget* Tree() const { return cards_->Tree(); }
    QComboBox* ResolutionList() const { return bar_->Resolutions(); }
    QTabWidget* Tabs() const { return cards_->Tabs(); }
    QLineEdit* FadeEdit() const { return bar_->FadeTime(); }
    QLineEdit* ClockBox() const { return status_->ClockBox(); }
    // The status area's fields: what the last command did and when ("12:03:44 Project
    // saved: ..."), the schedule run's state and the port in use with its state. Each shows
    // what fits and holds its whole text in its tooltip.
    ElidingLabel* OutcomeLine() const { return status_->OutcomeLine(); }
    ElidingLabel* PortLine() const { return status_->PortLine(); }
    CInPutPage* InputPage() const { return cards_->InputPage(); }
    CPageDlg* OutputPage() const { return cards_->OutputPage(); }
    CInPutFieldDlg* InputDiagram() const { return cards_->InputDiagram(); }
    COutPutFieldDLg* OutputDiagram() const { return cards_->OutputDiagram(); }
    BrellLog* CommandLog() const { return log_.get(); }

    // Commands of the buttons and the menu. Opening another project first offers to save
    // unsaved changes (see ProjectCommands).
    void OpenProject(bool fromMenu) { project_->OpenProject(fromMenu); }
    // The Edit menu: takes the last change of a card back, or makes it again.
    void Undo();
    void Redo();
    void SaveProject() { project_->SaveProject(); }
    void OpenRecentProject(const std::string& path) { project_->OpenRecent(path); }
    // The open project file and whether the records changed since it was opened or saved.
    const ProjectState& Project() const { return project_->State(); }
    // Compares the records with the open project now (edits are compared as they come).
    void CheckProject() { project_->Check(); }
    void AutoAdjust();
    void FactoryReset();
    void InternalBusReset();
    // Opens the offline schedule dialog on the device's timed template recalls; it shows
    // the tasks read last time (they stay here until the operator reads again).
    void OfflineSchedule();
    void Fade(int picture) { bar_->Fade(picture); }
    void TogglePort() { port_->Toggle(); }
    void CommunicationSettings() { port_->CommunicationSettings(); }
    void ConfigureCards();
    // Opens the communication monitor, or brings it to the front when it is open.
    void CommunicationMonitor();
    CCommMonitorDlg* Monitor() const { return monitor_; }
    void SwitchLanguage(const std::string& name);
    void About();
    void UserManual();
    void SynchroniseDevice() { sync_->Start(); }
    void RecallTemplate(int n) { project_->RecallTemplate(n); }
    void StoreTemplate(int n);
    // Opens the Names dialog (on the card's row when cardId is one); its OK shows the new
    // names everywhere.
    void EditNames(int cardId = 0);

    // Card tree and selection (see CardArea).
    void SelectCard(int slot) { cards_->SelectCard(slot); }
    void ToggleCard(int slot) { cards_->ToggleCard(slot); }
    void ShowCurrentCard(int cardId, qintptr lParam = 0) {
        cards_->ShowCurrentCard(cardId, lParam);
    }
    void HighlightCard(int cardId) { cards_->HighlightCard(cardId); }
    int CurrentCardId() const { return cards_->CurrentCardId(); }
    void ChangeResolution(int index) { cards_->ChangeResolution(index); }

    // One tick of the port watcher: after the device has gone it shows the port closed,
    // says so in the status bar and reopens the same port as soon as it is back, then
    // offers to synchronise. Runs every 250 ms.
    void WatchPort() { port_->Watch().Tick(context_.config.motherBoardId); }
    // Says in the status bar when the automatic save or the command log starts failing,
    // and again when it works again. Runs with the port watcher.
    // Says the text of key, with args for %1, %2 ..., on the outcome line.
    void ReportStatusKey(const char* key, std::vector<std::string> args) {
        status_->ReportStatusKey(key, std::move(args));
    }
    void WatchStorage() { status_->WatchStorage(saver_.get(), log_.get()); }

    // Online schedules (see SchedulePanel): the editor (menu 32798), the runner window
    // (menu 32799) and the run itself, which this window owns.
    void EditSchedule() { schedule_->Edit(); }
    void RunSchedule() { schedule_->OpenRunner(); }
    bool StartSchedule(const std::string& utf8Path) override;
    void StopSchedule() override;
    bool ScheduleRunning() const override;
    std::string RunningSchedulePath() const override;
    void ScheduleTick() { schedule_->Run().Tick(); }
    // The clock the schedule run and the outcome's time read (the system clock unless a
    // test gives its own).
    void SetClock(Clock& clock);
    QTimer* ScheduleTimer() const { return schedule_->Timer(); }
    ElidingLabel* ScheduleStatus() const { return schedule_->StatusField(); }
    // Fired entries not carried out yet (waiting for a synchronisation or the link).
    std::size_t PendingScheduleEntries() const { return schedule_->Run().Pending(); }

signals:
    // Emitted when a synchronisation started on its worker thread has finished.
    void synchroniseFinished(int framesSent);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ApplyTexts();
    // The title: the open project's name, "*" while it has unsaved changes, and the
    // language's title of the window.
    void ShowTitle();
    void ShowRecent();
    void Shutdown();
    // Says why the user manual did not open, when the desktop's opener failed.
    void ReportManualOutcome(const std::filesystem::path& path, const OpenOutcome& outcome);

    AppContext& context_;
    std::unique_ptr<QtTranslations> qtTexts_;  // Qt's own texts in the current language
    std::unique_ptr<BrellLog> log_;
    Clock* clock_ = &SystemClock();
    OfflineTaskList offlineTasks_;  // what the offline schedule dialog read last
    std::unique_ptr<StateSaver> saver_;
    bool closing_ = false;
    QPointer<CCommMonitorDlg> monitor_;

    // The window's parts, its children.
    CommandBar* bar_ = nullptr;
    StatusArea* status_ = nullptr;
    PortPanel* port_ = nullptr;  // the port button's lamp, the port line and the port watch
    CardArea* cards_ = nullptr;
    MainMenu* menu_ = nullptr;
    EditCommands* edit_ = nullptr;  // Undo and Redo
    SyncPanel* sync_ = nullptr;
    ProjectCommands* project_ = nullptr;
    RecentMenu* recent_ = nullptr;       // File's recent projects
    SchedulePanel* schedule_ = nullptr;  // the online schedule run, its timers and field
    RemoteActivity* remote_ = nullptr;   // what remote clients did, in the status area
    QTimer* portWatch_ = nullptr;
};

}  // namespace kov::ui
