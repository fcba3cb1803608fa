#include "ui/shell/kov_window.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "core/link/command_log.h"
#include "core/link/serial_comm.h"
#include "core/store/language.h"
#include "core/store/state_saver.h"
#include "core/store/value_rules.h"
#include "ui/kit/editor_page.h"
#include "ui/kit/relabel.h"
#include "ui/kit/window_messages.h"
#include "ui/shell/edit_commands.h"
#include "ui/shell/main_window_ids.h"
#include "ui/shell/qt_translations.h"
#include "ui/shell/remote_activity.h"

namespace kov::ui {

CKovDlg::CKovDlg(AppContext& context, QWidget* parent)
    : QMainWindow(parent), context_(context), qtTexts_(std::make_unique<QtTranslations>()) {
    setObjectName("CKovDlg");
    setWindowTitle("KOV-Q730");
    auto* central = new QWidget(this);
    bar_ = new CommandBar(context_, *this, *central);
    status_ = new StatusArea(context_, *this);
    port_ = new PortPanel(
        context_, *this, *Button(ids::main_window::kPortToggle), *PortLine(),
        {[this](StatusArea::StatusText text) { status_->ReportOutcome(std::move(text)); },
         [this] { SynchroniseDevice(); }, [this] { return sync_->Busy(); },
         [this] { return log_.get(); }});
    status_->Place();
    cards_ = new CardArea(context_, *this, *central, *ResolutionList());
    connect(cards_, &CardArea::nameRequested, this, [this](int cardId) { EditNames(cardId); });
    auto* layout = new QVBoxLayout(central);
    layout->addLayout(bar_->Row());
    layout->addLayout(cards_->Body(), 1);
    setCentralWidget(central);
    // The first size leaves room for the title bar and the frame on the screen's free area,
    // so the status line shows whole on a 1366 x 768 screen.
    constexpr int kFrameAllowance = 40;
    const QRect room = screen()->availableGeometry();
    const QSize least = minimumSizeHint();
    resize(FirstWindowExtent(1200, room.width() - kFrameAllowance, least.width()),
           FirstWindowExtent(760, room.height() - kFrameAllowance, least.height()));
    portWatch_ = new QTimer(this);
    portWatch_->setInterval(250);
    connect(portWatch_, &QTimer::timeout, this, &CKovDlg::WatchPort);
    connect(portWatch_, &QTimer::timeout, this, &CKovDlg::WatchStorage);

    menu_ = new MainMenu(*this, context_);
    edit_ = new EditCommands(context_, *menu_, *status_, this);
    sync_ = new SyncPanel(context_, *this, *status_,
                          {[this](bool input) { return cards_->HiddenFlags(input); },
                           [this](int sent) { emit synchroniseFinished(sent); }});
    project_ = new ProjectCommands(context_, *this, *status_, *cards_);
    recent_ = new RecentMenu(*menu_->Menu(0), MenuAction(32776));  // before Exit
    connect(recent_, &RecentMenu::chosen, this, &CKovDlg::OpenRecentProject);
    connect(recent_, &RecentMenu::clearChosen, project_, &ProjectCommands::ClearRecent);
    connect(project_, &ProjectCommands::recentChanged, this, &CKovDlg::ShowRecent);
    // A file deleted meanwhile shows as missing the next time File opens.
    connect(menu_->Menu(0), &QMenu::aboutToShow, this, &CKovDlg::ShowRecent);
    connect(project_, &ProjectCommands::stateChanged, this, &CKovDlg::ShowTitle);
    schedule_ = new SchedulePanel(
        context_, *this, *this, *statusBar(),
        {[this](const std::string& path) { return project_->OpenScheduled(path); },
         [this] { SynchroniseDevice(); }, [this] { return sync_->Busy(); },
         [this](const char* key, const std::string& arg) { status_->ReportStatusKey(key, {arg}); },
         [this] { return log_.get(); }});
    remote_ = new RemoteActivity(context_, *status_, *schedule_, this);
    // A script entry's synchronisation has ended: what waited behind it runs now.
    connect(this, &CKovDlg::synchroniseFinished, this, [this] { schedule_->Run().RunPending(); });
}

CKovDlg::~CKovDlg() {
    // A window destroyed without the confirmed exit (a test, a crash path) still lets a
    // running synchronisation finish, stops the saver cleanly, and the link must no longer
    // log into a deleted log.
    sync_->Wait();
    port_->Watch().WaitForHeartbeat();
    if (saver_)
        saver_->Stop();
    if (context_.link.Log() == log_.get())
        context_.link.SetLog(nullptr);
}

void CKovDlg::ApplyTexts() {
    const Language& language = context_.language;
    // Without Qt's translation installed its texts stay English; the program's own follow.
    qtTexts_->Apply(language.Name());
    RelabelDialog(this, 102, language);
    cards_->ApplyTexts();
    Button(ids::main_window::kPortToggle)->setToolTip(ToQString(language.Named("IDS_BNT_COM")));
    ShowTitle();
    ShowRecent();
}

void CKovDlg::ShowTitle() {
    std::string title = context_.language.DialogTitle(102);
    if (title.empty())
        title = "KOV-Q730";
    setWindowTitle(
        ToQString(ProjectWindowTitle(project_->Name(), project_->State().Unsaved(), title)));
}

void CKovDlg::ShowRecent() {
    recent_->Show(project_->Recent(), context_.language);
}

void CKovDlg::SwitchLanguage(const std::string& name) {
    context_.language.Load(name);
    menu_->Relabel(context_.language);
    menuBar()->update();
    context_.language.LoadNamedTexts();
    ApplyTexts();
    // The status area's texts in the new language; the outcome keeps its time, and a
    // schedule run that ended says so until the next.
    status_->ShowOutcome();
    port_->ShowPort();
    schedule_->ShowStatus(true);
    cards_->BuildTree();
    HighlightCard(CurrentCardId());  // the rebuilt tree selects the current card again
    if (monitor_)
        monitor_->ApplyTexts();
    update();
}

bool CKovDlg::event(QEvent* event) {
    if (IsKovMessage(event)) {
        const auto* message = static_cast<KovMessage*>(event);
        cards_->HandleMessage(static_cast<int>(event->type()), message->wParam, message->lParam);
        return true;
    }
    return QMainWindow::event(event);
}

void CKovDlg::keyPressEvent(QKeyEvent* event) {
    // Enter never presses a button here and Escape never closes the window.
    if (IsSwallowedKey(*event))
        event->accept();
    else
        QMainWindow::keyPressEvent(event);
}

void CKovDlg::Undo() {
    edit_->Undo();
}

void CKovDlg::Redo() {
    edit_->Redo();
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

void CKovDlg::SetClock(Clock& clock) {
    clock_ = &clock;
    status_->SetClock(clock);
    schedule_->Run().SetClock(clock);
}

}  // namespace kov::ui
