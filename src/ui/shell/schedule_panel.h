#pragma once
// The online schedules' part of the main window: the editor and runner windows, timer 3
// and the retry timer of the run, and the schedule's field of the status area. The run's
// rules are the ScheduleRun's; this gives it its timers and shows what it reports.

#include <QObject>
#include <QPointer>

#include <functional>
#include <string>

#include "app/schedule_run.h"

class QStatusBar;
class QTimer;
class QWidget;

namespace kov {
class BrellLog;
class IsScheduleEvent;
}  // namespace kov

namespace kov::ui {

struct AppContext;
class CRunScheduleDlg;
class ElidingLabel;

// What the panel asks of the window it sits in.
struct SchedulePanelHooks {
    // Reads a project file into the records and shows it; false when it cannot be read.
    std::function<bool(const std::string& utf8Path)> openProject;
    std::function<void()> synchronise;
    std::function<bool()> synchronising;
    // Says the text of a language key with its %1 filled on the outcome line.
    std::function<void(const char* key, const std::string& arg)> report;
    std::function<BrellLog*()> log;
};

class SchedulePanel final : public QObject, private ScheduleRunHost {
    Q_OBJECT

public:
    // owner: the window the runner window starts and stops the run through; its status bar
    // gets the schedule's field.
    SchedulePanel(AppContext& context, QWidget& window, IsScheduleEvent& owner,
                  QStatusBar& statusBar, SchedulePanelHooks hooks);
    ~SchedulePanel() override;

    ScheduleRun& Run() { return run_; }
    QTimer* Timer() const { return timer_; }
    ElidingLabel* StatusField() const { return status_; }

    // The editor (menu 32798) and the runner window (menu 32799).
    void Edit();
    void OpenRunner();
    // Writes the schedule's field again (after a language switch).
    void ShowStatus(bool recompute) override;

private:
    void ArmTimer() override;
    void StopTimer() override;
    void RetrySoon() override;
    void StopRetry() override;
    bool Synchronising() const override;
    bool OpenProject(const std::string& utf8Path) override;
    void Synchronise() override;
    void Log(const std::string& line) override;
    void Report(const char* key, int entryNumber) override;
    void RunEnded() override;

    AppContext& context_;
    QWidget& window_;
    IsScheduleEvent& owner_;
    SchedulePanelHooks hooks_;
    ScheduleRun run_;
    QTimer* timer_ = nullptr;  // timer 3
    QTimer* retry_ = nullptr;  // the link was busy with another worker
    ElidingLabel* status_ = nullptr;
    QPointer<CRunScheduleDlg> runner_;
};

}  // namespace kov::ui
