/*
 * Hosts the window's schedule run on the link and serves as its view. The run arms and stops a
 * precise single-shot timer that calls Tick, asks for a 50 ms retry that calls RunPending, and
 * calls back Report, Log, RunEnded and the synchronise and open-project hooks. A status label in
 * the status bar shows the run's state. The editor and runner dialogs are modal; runner_ points at
 * the runner only while it is shown.
 */
#include "ui/shell/schedule_panel.h"

#include <QStatusBar>
#include <QTimer>

#include <chrono>

#include "core/link/command_log.h"
#include "core/link/serial_comm.h"
#include "core/store/language.h"
#include "ui/kit/app_context.h"
#include "ui/kit/eliding_label.h"
#include "ui/kit/operator_dialogs.h"
#include "ui/kit/relabel.h"
#include "ui/schedule/schedule_editor_dialog.h"
#include "ui/schedule/schedule_runner_dialog.h"

namespace kov::ui {
namespace {

// Timer 3 wakes this long after each whole second, so a due second is acted on at once.
constexpr std::chrono::milliseconds kTickAfterSecond{2};
// How soon a fired entry tries again while another worker holds the link.
constexpr int kLinkBusyRetryMs = 50;

}  // namespace

SchedulePanel::SchedulePanel(AppContext& context, QWidget& window, IsScheduleEvent& owner,
                             QStatusBar& statusBar, SchedulePanelHooks hooks)
    : QObject(&window),
      context_(context),
      window_(window),
      owner_(owner),
      hooks_(std::move(hooks)),
      run_(context.link, *this) {
    timer_ = new QTimer(this);
    timer_->setObjectName("scheduleTimer");
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    // The timer is single-shot, so Tick runs once per arming and does not fire again until the
    // timer is armed again.
    connect(timer_, &QTimer::timeout, this, [this] { run_.Tick(); });
    retry_ = new QTimer(this);
    retry_->setSingleShot(true);
    retry_->setInterval(kLinkBusyRetryMs);
    connect(retry_, &QTimer::timeout, this, [this] { run_.RunPending(); });
    status_ = new ElidingLabel(&window);
    status_->setObjectName("scheduleStatus");
    status_->SetHiddenWhenEmpty(true);
    // The label is at most 80 average characters wide and is hidden while empty.
    status_->setMaximumWidth(status_->fontMetrics().averageCharWidth() * 80);
    // Between the outcome line (index 0) and the port line and clock.
    statusBar.insertPermanentWidget(1, status_);
}

SchedulePanel::~SchedulePanel() = default;

void SchedulePanel::Edit() {
    CCUSTOMSCHEDULEDLG editor(context_, &window_);
    context_.dialogs.ShowModal(editor);
}

void SchedulePanel::OpenRunner() {
    CRunScheduleDlg runner(context_, owner_, &window_);
    // runner_ is set only for as long as the modal dialog runs, so RunEnded updates the runner
    // only while it is on screen.
    runner_ = &runner;
    context_.dialogs.ShowModal(runner);
    runner_ = nullptr;
}

void SchedulePanel::ShowStatus(bool recompute) {
    const auto status = run_.Status(recompute, context_.language);
    // An empty result leaves the label as it is; a null key clears the label, which hides it.
    if (!status)
        return;
    if (!status->key) {
        status_->clear();
        return;
    }
    QString text = ToQString(context_.language.Text(status->key));
    if (!status->next.empty())
        text = text.arg(ToQString(status->next));
    status_->setText(text);
}

void SchedulePanel::ArmTimer() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    // For example, at 10.500 s the next tick is 11.002 and the wait is 502 ms; at 10.999 s, 11.001
    // rounds up to 12, so the next tick is 12.002 and the wait is 1003 ms.
    const auto next = ceil<seconds>(now + kTickAfterSecond) + kTickAfterSecond;
    // Rounding up to whole milliseconds means the timer never wakes before the target.
    timer_->start(ceil<milliseconds>(next - now));
}

void SchedulePanel::StopTimer() {
    timer_->stop();
}

void SchedulePanel::RetrySoon() {
    retry_->start();
}

void SchedulePanel::StopRetry() {
    retry_->stop();
}

bool SchedulePanel::Synchronising() const {
    return hooks_.synchronising();
}

bool SchedulePanel::OpenProject(const std::string& utf8Path) {
    return hooks_.openProject(utf8Path);
}

void SchedulePanel::Synchronise() {
    hooks_.synchronise();
}

void SchedulePanel::Log(const std::string& line) {
    if (BrellLog* log = hooks_.log())
        log->WriteLine(line);
}

void SchedulePanel::Report(const char* key, int entryNumber) {
    // The entry number is passed as text for the report's argument.
    hooks_.report(key, std::to_string(entryNumber));
}

void SchedulePanel::RunEnded() {
    ShowStatus(true);
    if (runner_)
        runner_->ShowRunState();
}

}  // namespace kov::ui
