/*
 * Shows a ".smfx" schedule and starts or stops its run through IsScheduleEvent, which holds the
 * run itself; this window only displays it. path_ is the file shown. running_ copies
 * events_.ScheduleRunning() each time ShowRunState runs, which happens after every start or stop.
 * Browse and Close are disabled while a run is on. A timer refreshes the clock box once a second.
 */
#include "ui/schedule/schedule_runner_dialog.h"

#include <QDateTime>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>

#include "core/schedule/schedule_event.h"
#include "core/schedule/schedule_file.h"
#include "core/schedule/schedule_list.h"
#include "core/store/file_io.h"
#include "core/store/language.h"
#include "ui/kit/app_context.h"
#include "ui/kit/clock_text.h"
#include "ui/kit/editor_page.h"
#include "ui/kit/operator_dialogs.h"
#include "ui/kit/relabel.h"
#include "ui/schedule/schedule_ids.h"
#include "ui/schedule/schedule_list_widget.h"

namespace kov::ui {
namespace {

constexpr int kDialogId = 161;

}  // namespace

CRunScheduleDlg::CRunScheduleDlg(AppContext& context, IsScheduleEvent& events, QWidget* parent)
    : QDialog(parent), context_(context), events_(events) {
    setObjectName("CRunScheduleDlg");
    setWindowTitle("Run Schedule");
    BuildLayout();
    RelabelDialog(this, kDialogId, context_.language);
    LabelScheduleList(*list_, context_.language);
    // When the window opens during a run, it shows the running file. If that file cannot be
    // loaded, path_ stays empty and the list stays blank.
    if (events_.ScheduleRunning()) {
        const QString running = QString::fromStdString(events_.RunningSchedulePath());
        if (LoadDisplay(running))
            path_ = running;
    }
    ShowRunState();
    // The clock is filled once straight away, so it does not stay blank until the first timer
    // tick.
    ShowClock();
    clockTimer_->start(1000);
}

void CRunScheduleDlg::BuildLayout() {
    const auto button = [this](int id) {
        auto* b = WithId(new QPushButton(this), id);
        b->setAutoDefault(false);  // Enter presses no button
        return b;
    };
    pathBox_ = WithId(new QLineEdit(this), ids::schedule_runner::kSchedulePath);
    pathBox_->setReadOnly(true);
    browse_ = button(ids::schedule_runner::kBrowse);
    startStop_ = button(ids::schedule_runner::kStartStop);
    close_ = button(ids::schedule_runner::kClose);
    list_ = MakeScheduleList(this, ids::schedule_runner::kScheduleList, kRunnerColumnWidths);
    clock_ = WithId(new QLineEdit(this), ids::schedule_runner::kClock);
    clock_->setReadOnly(true);
    // The box is wide enough for a sample clock text with the most digits, plus a small margin.
    clock_->setMinimumWidth(clock_->fontMetrics().horizontalAdvance("2026/12/31 23:59:59") + 16);

    auto* layout = new QGridLayout(this);
    layout->addWidget(pathBox_, 0, 0, 1, 3);
    layout->addWidget(browse_, 0, 3);
    layout->addWidget(list_, 1, 0, 1, 4);
    layout->addWidget(clock_, 2, 0);
    layout->setColumnStretch(1, 1);
    layout->addWidget(startStop_, 2, 2);
    layout->addWidget(close_, 2, 3);
    resize(640, 420);

    clockTimer_ = new QTimer(this);
    connect(clockTimer_, &QTimer::timeout, this, &CRunScheduleDlg::ShowClock);
    connect(browse_, &QPushButton::clicked, this, &CRunScheduleDlg::Browse);
    connect(startStop_, &QPushButton::clicked, this, &CRunScheduleDlg::StartOrStop);
    // Close forgets the shown file and its rows before closing. It cannot be pressed during a run,
    // because ShowRunState disables it.
    connect(close_, &QPushButton::clicked, this, [this] {
        list_->clear();
        path_.clear();
        reject();
    });
}

void CRunScheduleDlg::ShowClock() {
    clock_->setText(ClockText(QDateTime::currentDateTime()));
}

// The state is read back from events_ rather than taken from the last action, so a start that
// failed still shows Start.
void CRunScheduleDlg::ShowRunState() {
    running_ = events_.ScheduleRunning();
    startStop_->setText(
        ToQString(context_.language.Named(running_ ? "IDS_SCHEDULE_STOP" : "IDS_SCHEDULE_START")));
    browse_->setEnabled(!running_);
    close_->setEnabled(!running_);
    pathBox_->setText(path_);
}

// On a load failure the list keeps its old rows and false is returned.
bool CRunScheduleDlg::LoadDisplay(const QString& path) {
    Schedule loaded;
    if (!LoadSchedule(std::filesystem::u8path(path.toStdString()), loaded))
        return false;
    FillScheduleList(*list_, loaded, context_.language, context_.names, -1);
    return true;
}

void CRunScheduleDlg::Browse() {
    const QString path = context_.dialogs.OpenFile(this, "KOV-Q730 Schedule File(*.smfx)", "smfx");
    if (path.isEmpty())
        return;
    // A file that cannot be read does not replace the one shown.
    if (!LoadDisplay(path))
        return Tell("IDS_FILEOPEN_FAILED");
    path_ = path;
    pathBox_->setText(path);
}

void CRunScheduleDlg::StartOrStop() {
    if (running_)
        Stop();
    else
        Start();
}

// The confirmation comes first. After it, the run needs a chosen file that can be read, and only
// then is StartSchedule asked to run it.
void CRunScheduleDlg::Start() {
    if (!context_.dialogs.Question(this, ToQString(context_.language.Named("IDS_SCHEDULE_START"))))
        return;
    if (path_.isEmpty())
        return Tell("IDS_SCHEDULE_SECLECT");
    if (!IsReadable(std::filesystem::u8path(path_.toStdString()))) {
        context_.dialogs.Message(
            this,
            ToQString(TextWithFile(context_.language.Text("IDS_FIND_FILE"), path_.toStdString())),
            MessageIcon::kWarning);
        return;
    }
    if (!events_.StartSchedule(path_.toStdString())) {
        Tell("IDS_FILEOPEN_FAILED");
        ShowRunState();
        return;
    }
    // The list shows the entries the run goes through, read at its start.
    LoadDisplay(path_);
    ShowRunState();
}

// Only stops after the operator confirms, then refreshes the button and the enabled controls.
void CRunScheduleDlg::Stop() {
    if (!context_.dialogs.Question(this, ToQString(context_.language.Named("IDS_SCHEDULE_STOP"))))
        return;
    events_.StopSchedule();
    ShowRunState();
}

void CRunScheduleDlg::Tell(const char* key) {
    context_.dialogs.Message(this, ToQString(context_.language.Named(key)),
                             MessageIcon::kInformation);
}

// The Escape key is swallowed here, so during a run, when Close is disabled, the keyboard cannot
// close the window either.
void CRunScheduleDlg::keyPressEvent(QKeyEvent* event) {
    // Enter and Escape never press a button or close the window.
    if (IsSwallowedKey(*event))
        event->accept();
    else
        QDialog::keyPressEvent(event);
}

}  // namespace kov::ui
