// The main window's online schedules: the run lives in the schedule panel; the window
// gives it what it needs and forwards the runner window's calls to it.

#include <QTimer>

#include <filesystem>

#include "app/schedule_run.h"
#include "core/store/project_file.h"
#include "ui/shell/kov_window.h"
#include "ui/shell/schedule_panel.h"

namespace kov::ui {

void CKovDlg::BuildScheduleRun() {
    schedule_ = new SchedulePanel(
        context_, *this, *this, *statusBar(),
        {[this](const std::string& path) {
             if (!ReadProjectFile(std::filesystem::u8path(path), context_.records).opened)
                 return false;
             RefreshAfterRead();
             return true;
         },
         [this] { SynchroniseDevice(); }, [this] { return syncThread_.joinable(); },
         [this](const char* key, const std::string& arg) { ReportStatusKey(key, {arg}); },
         [this] { return log_.get(); }});
    // A script entry's synchronisation has ended: what waited behind it runs now.
    connect(this, &CKovDlg::synchroniseFinished, this, [this] { schedule_->Run().RunPending(); });
}

void CKovDlg::EditSchedule() {
    schedule_->Edit();
}

void CKovDlg::RunSchedule() {
    schedule_->OpenRunner();
}

bool CKovDlg::StartSchedule(const std::string& utf8Path) {
    return schedule_->Run().Start(utf8Path);
}

void CKovDlg::StopSchedule() {
    schedule_->Run().Stop();
}

bool CKovDlg::ScheduleRunning() const {
    return schedule_->Run().Active();
}

std::string CKovDlg::RunningSchedulePath() const {
    return schedule_->Run().Path();
}

void CKovDlg::ScheduleTick() {
    schedule_->Run().Tick();
}

void CKovDlg::SetClock(Clock& clock) {
    timeSource_ = &clock;
    schedule_->Run().SetClock(clock);
}

QTimer* CKovDlg::ScheduleTimer() const {
    return schedule_->Timer();
}

ElidingLabel* CKovDlg::ScheduleStatus() const {
    return schedule_->StatusField();
}

std::size_t CKovDlg::PendingScheduleEntries() const {
    return schedule_->Run().Pending();
}

}  // namespace kov::ui
