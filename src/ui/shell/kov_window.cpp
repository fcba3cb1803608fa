#include "ui/shell/kov_window.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/port_status.h"
#include "core/link/command_log.h"
#include "core/link/serial_comm.h"
#include "core/platform/port_list.h"
#include "core/schedule/local_time.h"
#include "core/store/language.h"
#include "core/store/language_keys.h"
#include "core/store/state_saver.h"
#include "core/store/tables.h"
#include "ui/input/input_field_host.h"
#include "ui/input/input_page.h"
#include "ui/kit/clock_text.h"
#include "ui/kit/editor_page.h"
#include "ui/kit/operator_dialogs.h"
#include "ui/kit/relabel.h"
#include "ui/kit/window_messages.h"
#include "ui/output/output_field_host.h"
#include "ui/output/output_page.h"
#include "ui/shell/main_window_ids.h"
#include "ui/shell/port_panel.h"
#include "ui/shell/qt_translations.h"
#include "ui/shell/schedule_panel.h"

namespace kov::ui {
namespace {

namespace main_ids = ids::main_window;

constexpr int kTreeIconSize = 32;
// The least height of the card page's area; the page scrolls within it.
constexpr int kMinimumPageHeight = 240;

// The two card pages, one shown at a time, in an area that scrolls when the window is
// lower than the page: the window fits a small screen and every control stays reachable.
// The area always keeps room for its scroll bar, so a page keeps its width either way.
QScrollArea* ScrollingPages(QWidget* parent, QWidget* input, QWidget* output) {
    auto* area = new QScrollArea(parent);
    area->setObjectName("CardPageArea");
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    auto* pages = new QWidget(area);
    auto* layout = new QVBoxLayout(pages);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(input);
    layout->addWidget(output);
    area->setWidget(pages);
    const int bar =
        area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area->verticalScrollBar());
    area->setFixedWidth(input->width() + bar);
    // However small the window, a part of the page worth scrolling stays in view.
    area->setMinimumHeight(kMinimumPageHeight);
    return area;
}

}  // namespace

CKovDlg::CKovDlg(AppContext& context, QWidget* parent)
    : QMainWindow(parent), context_(context), qtTexts_(std::make_unique<QtTranslations>()) {
    setObjectName("CKovDlg");
    setWindowTitle("KOV-Q730");
    BuildControls();
    BuildMenu();
    BuildScheduleRun();
}

CKovDlg::~CKovDlg() {
    // A window destroyed without the confirmed exit (a test, a crash path) still lets a
    // running synchronisation finish, stops the saver cleanly, and the link must no longer
    // log into a deleted log.
    WaitForSynchronisation();
    port_->Watch().WaitForHeartbeat();
    if (saver_)
        saver_->Stop();
    if (context_.link.Log() == log_.get())
        context_.link.SetLog(nullptr);
}

QPushButton* CKovDlg::AddButton(int id, QStyle::StandardPixmap icon) {
    auto* button = new QPushButton(this);
    SetControlId(button, id);
    button->setIcon(style()->standardIcon(icon));
    buttons_[id] = button;
    return button;
}

void CKovDlg::BuildControls() {
    auto* central = new QWidget(this);
    auto* top = new QHBoxLayout;
    // A little closer than usual, so that the row fits the window's default width in English.
    top->setSpacing(4);

    auto* group = new QGroupBox(central);
    SetControlId(group, main_ids::kResolutionGroup);
    resolutions_ = new QComboBox(group);
    SetControlId(resolutions_, main_ids::kResolutionList);
    for (const ListItem& item : ResolutionListItems()) {
        resolutions_->addItem(ToQString(item.label), item.data);
    }
    resolutions_->setCurrentIndex(-1);
    connect(resolutions_, &QComboBox::activated, this, &CKovDlg::ChangeResolution);
    (new QHBoxLayout(group))->addWidget(resolutions_);
    top->addWidget(group);

    connect(AddButton(main_ids::kSaveProject, QStyle::SP_DialogSaveButton), &QPushButton::clicked,
            this, &CKovDlg::SaveProject);
    connect(AddButton(main_ids::kOpenProject, QStyle::SP_DialogOpenButton), &QPushButton::clicked,
            this, [this] { OpenProject(false); });
    connect(AddButton(main_ids::kAutoAdjust, QStyle::SP_BrowserReload), &QPushButton::clicked, this,
            &CKovDlg::AutoAdjust);
    connect(AddButton(main_ids::kFactoryReset, QStyle::SP_DialogResetButton), &QPushButton::clicked,
            this, &CKovDlg::FactoryReset);
    connect(AddButton(main_ids::kCommSettings, QStyle::SP_ComputerIcon), &QPushButton::clicked,
            this, &CKovDlg::CommunicationSettings);
    connect(AddButton(main_ids::kPortToggle, QStyle::SP_DriveNetIcon), &QPushButton::clicked, this,
            &CKovDlg::TogglePort);
    for (int id : {main_ids::kSaveProject, main_ids::kOpenProject, main_ids::kAutoAdjust,
                   main_ids::kFactoryReset, main_ids::kCommSettings, main_ids::kPortToggle})
        top->addWidget(buttons_[id]);

    auto* outputLabel = new QLabel(central);
    SetControlId(outputLabel, main_ids::kOutputLabel);
    top->addWidget(outputLabel);
    connect(AddButton(main_ids::kFadePicture1, QStyle::SP_MediaPlay), &QPushButton::clicked, this,
            [this] { Fade(0); });
    connect(AddButton(main_ids::kFadePicture2, QStyle::SP_MediaSeekForward), &QPushButton::clicked,
            this, [this] { Fade(1); });
    top->addWidget(buttons_[main_ids::kFadePicture1]);
    top->addWidget(buttons_[main_ids::kFadePicture2]);
    fadeTime_ = new QLineEdit(central);
    SetControlId(fadeTime_, main_ids::kFadeTime);
    fadeTime_->setValidator(new QIntValidator(0, 99, fadeTime_));
    fadeTime_->setMaximumWidth(40);
    connect(fadeTime_, &QLineEdit::textEdited, this, &CKovDlg::OnFadeEdited);
    top->addWidget(fadeTime_);
    auto* seconds = new QLabel(central);
    SetControlId(seconds, main_ids::kSecondsLabel);
    top->addWidget(seconds);
    top->addStretch(1);
    // The clock sits at the right end of the status bar, where it takes no room from the
    // buttons.
    clock_ = new QLineEdit(this);
    clock_->setReadOnly(true);
    clock_->setFrame(false);
    clock_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    clock_->setFixedWidth(clock_->fontMetrics().horizontalAdvance("2026/12/31 23:59:59") + 24);
    SetControlId(clock_, main_ids::kClock);
    // The outcome takes the room the other fields leave; the port field is as wide as its
    // text up to a limit. Each field cuts its own text, never another's.
    outcome_ = new ElidingLabel(this);
    outcome_->setObjectName("OutcomeLine");
    outcome_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    portLine_ = new ElidingLabel(this);
    portLine_->setObjectName("PortLine");
    portLine_->setMaximumWidth(portLine_->fontMetrics().averageCharWidth() * 50);
    port_ =
        new PortPanel(context_, *this, *buttons_.at(main_ids::kPortToggle), *portLine_,
                      {[this](StatusText text) {
                           if (text)
                               ReportOutcome(std::move(text));
                           else
                               ReportStatus(std::string());
                       },
                       [this] { SynchroniseDevice(); }, [this] { return syncThread_.joinable(); },
                       [this] { return log_.get(); }});
    statusBar()->addWidget(outcome_, 1);
    statusBar()->addPermanentWidget(portLine_);
    statusBar()->addPermanentWidget(clock_);

    tree_ = new QTreeWidget(central);
    SetControlId(tree_, main_ids::kCardTree);
    tree_->setHeaderHidden(true);
    tree_->setIconSize(QSize(kTreeIconSize, kTreeIconSize));
    tree_->setMinimumWidth(170);
    tree_->setMaximumWidth(220);
    connect(tree_, &QTreeWidget::itemClicked, this, &CKovDlg::OnTreeClicked);
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, &CKovDlg::OnTreeDoubleClicked);

    tabs_ = new QTabWidget(central);
    SetControlId(tabs_, main_ids::kTabArea);
    inputField_ = new CInPutFieldDlg(context_, this, tabs_);
    outputField_ = new COutPutFieldDLg(context_, this, tabs_);
    tabs_->addTab(inputField_, QString());
    tabs_->addTab(outputField_, QString());
    connect(tabs_, &QTabWidget::tabBarClicked, this, &CKovDlg::OnTabChosen);

    inputPage_ = new CInPutPage(context_, central);
    outputPage_ = new CPageDlg(context_, central);
    inputPage_->setFixedWidth(kCardPageWidth);
    outputPage_->setFixedWidth(kCardPageWidth);
    outputPage_->hide();

    auto* body = new QHBoxLayout;
    body->addWidget(tree_);
    body->addWidget(tabs_, 1);
    body->addSpacing(5);
    body->addWidget(ScrollingPages(central, inputPage_, outputPage_));
    auto* layout = new QVBoxLayout(central);
    layout->addLayout(top);
    layout->addLayout(body, 1);
    setCentralWidget(central);
    resize(1200, 760);

    clickTimer_ = new QTimer(this);
    clickTimer_->setSingleShot(true);
    connect(clickTimer_, &QTimer::timeout, this, &CKovDlg::OnClickTimer);
    portWatch_ = new QTimer(this);
    portWatch_->setInterval(250);
    connect(portWatch_, &QTimer::timeout, this, &CKovDlg::WatchPort);
    connect(portWatch_, &QTimer::timeout, this, &CKovDlg::WatchStorage);
    clockTimer_ = new QTimer(this);
    connect(clockTimer_, &QTimer::timeout, this,
            [this] { clock_->setText(ClockText(QDateTime::currentDateTime())); });
}

void CKovDlg::BuildMenu() {
    // The menu's shape follows its key table: titles (command 0) open menus or submenus,
    // every other key is an item.
    for (const MenuKey& key : kMenuKeys) {
        if (key.commandId == 0 && key.submenu < 0) {
            menus_.push_back(menuBar()->addMenu(QString()));
        } else if (key.commandId == 0) {
            onlineMenu_ = menus_[key.menu]->addMenu(QString());
        } else {
            QMenu* menu = key.submenu < 0 ? menus_[key.menu] : onlineMenu_;
            QAction* action = menu->addAction(QString());
            actions_[key.commandId] = action;
        }
    }
    auto on = [this](int id, auto&& handler) {
        connect(actions_.at(id), &QAction::triggered, this, handler);
    };
    on(32774, [this] { OpenProject(true); });
    on(32775, [this] { SaveProject(); });
    on(32776, [this] { close(); });
    const int recall[] = {32778, 32779, 32780, 32781, 32782, 32783, 32784, 32804,
                          32805, 32806, 32807, 32808, 32809, 32810, 32811};
    const int store[] = {32785, 32786, 32787, 32788, 32789, 32812, 32813, 32814,
                         32815, 32816, 32817, 32818, 32819, 32820, 32821};
    for (int n = 1; n <= 15; ++n) {
        on(recall[n - 1], [this, n] { RecallTemplate(n); });
        on(store[n - 1], [this, n] { StoreTemplate(n); });
    }
    // Keyboard shortcuts for the commands an operator runs most.
    actions_.at(32774)->setShortcut(QKeySequence::Open);
    actions_.at(32775)->setShortcut(QKeySequence::Save);
    actions_.at(32791)->setShortcut(Qt::Key_F5);
    actions_.at(32803)->setShortcut(Qt::Key_F1);
    on(32790, [this] { CommunicationSettings(); });
    on(32824, [this] { ConfigureCards(); });
    on(32791, [this] { SynchroniseDevice(); });
    on(32792, [this] { FactoryReset(); });
    on(32794, [this] { AutoAdjust(); });
    on(32825, [this] { InternalBusReset(); });
    on(32797, [this] { OfflineSchedule(); });
    on(32798, [this] { EditSchedule(); });
    on(32799, [this] { RunSchedule(); });
    on(32800, [this] { SwitchLanguage("chinese"); });
    on(32801, [this] { SwitchLanguage("english"); });
    on(32802, [this] { About(); });
    on(32803, [this] { UserManual(); });
}

QPushButton* CKovDlg::Button(int id) const {
    const auto it = buttons_.find(id);
    return it == buttons_.end() ? nullptr : it->second;
}

QAction* CKovDlg::MenuAction(int commandId) const {
    const auto it = actions_.find(commandId);
    return it == actions_.end() ? nullptr : it->second;
}

void CKovDlg::RelabelMenu() {
    for (const MenuKey& key : kMenuKeys) {
        const QString text = ToQString(context_.language.Text(key.key));
        if (key.commandId != 0) {
            actions_.at(key.commandId)->setText(text);
        } else if (key.submenu < 0) {
            menus_[key.menu]->setTitle(text);
        } else {
            onlineMenu_->setTitle(text);
        }
    }
}

void CKovDlg::ApplyTexts() {
    const Language& language = context_.language;
    // Without Qt's translation installed its texts stay English; the program's own follow.
    qtTexts_->Apply(language.Name());
    RelabelDialog(this, 102, language);
    RelabelDialog(inputPage_, 102, language);
    RelabelDialog(outputPage_, 102, language);
    inputPage_->ApplyTexts();
    outputPage_->ApplyTexts();
    tabs_->setTabText(0, ToQString(language.Named("IDS_TABLE_INPUT")));
    tabs_->setTabText(1, ToQString(language.Named("IDS_TABLE_OUTPUT")));
    buttons_.at(main_ids::kPortToggle)->setToolTip(ToQString(language.Named("IDS_BNT_COM")));
    setWindowTitle(ToQString(language.DialogTitle(102)).isEmpty()
                       ? QStringLiteral("KOV-Q730")
                       : ToQString(language.DialogTitle(102)));
}

void CKovDlg::TogglePort() {
    port_->Toggle();
}

void CKovDlg::CommunicationSettings() {
    port_->CommunicationSettings();
}

void CKovDlg::WatchPort() {
    port_->Watch().Tick(context_.config.motherBoardId);
}

void CKovDlg::keyPressEvent(QKeyEvent* event) {
    // Enter never presses a button here and Escape never closes the window.
    if (IsSwallowedKey(*event))
        event->accept();
    else
        QMainWindow::keyPressEvent(event);
}

void CKovDlg::ReportOutcome(StatusText text) {
    outcomeText_ = std::move(text);
    outcomeTime_ = FormatLocalSeconds(LocalSecondsOf(timeSource_->Now())).substr(11);
    ShowOutcome();
}

void CKovDlg::ReportStatusKey(const char* key, std::vector<std::string> args) {
    ReportOutcome([key, args = std::move(args)](const Language& language) {
        return FillText(language.Text(key), args);
    });
}

void CKovDlg::ReportStatus(const std::string& text) {
    if (text.empty()) {
        outcomeText_ = nullptr;
        ShowOutcome();
        return;
    }
    ReportOutcome([text](const Language&) { return text; });
}

void CKovDlg::ShowOutcome() {
    const std::string text = outcomeText_ ? outcomeText_(context_.language) : std::string();
    outcome_->setText(text.empty() ? QString() : ToQString(outcomeTime_ + " " + text));
}

void CKovDlg::RetranslateStatus() {
    ShowOutcome();  // with the time it was first reported
    port_->ShowPort();
    schedule_->ShowStatus(true);  // a run that ended says so until the next
}

void CKovDlg::Message(const char* key) {
    context_.dialogs.Message(this, ToQString(context_.language.Text(key)),
                             MessageIcon::kInformation);
}

// The outcome line says the same, so it never keeps praising a command that just failed
// ("Template 1 recalled" after a recall that found no file).
void CKovDlg::FileMessage(const char* key, const std::filesystem::path& file, MessageIcon icon) {
    ReportOutcome(
        [key, file](const Language& language) { return TextWithFile(language.Text(key), file); });
    context_.dialogs.Message(this, ToQString(TextWithFile(context_.language.Text(key), file)),
                             icon);
}

}  // namespace kov::ui
