/*
 * Lists offline tasks, lets the operator edit one row at a time, and moves rows to and from the
 * device over the serial link. Rows live in kept_, which is either a list the caller keeps between
 * openings or the dialog's own. Each row has a read flag and a modified flag; the modified flag
 * makes the row bold and due for download. Reads and downloads run on worker_, which posts each
 * row and the final result back to the UI thread. Meanwhile SetBusy locks the controls, and
 * StopWorker joins the thread before a result is shown or the dialog closes.
 */
#include "ui/schedule/offline_schedule_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <ctime>

#include "core/link/serial_comm.h"
#include "core/schedule/offline_task_rows.h"
#include "core/store/card_inventory.h"
#include "core/store/language.h"
#include "core/store/value_rules.h"
#include "ui/kit/app_context.h"
#include "ui/kit/digits_box.h"
#include "ui/kit/editor_page.h"
#include "ui/kit/operator_dialogs.h"
#include "ui/kit/relabel.h"
#include "ui/kit/time_boxes.h"
#include "ui/schedule/schedule_ids.h"

namespace kov::ui {
namespace {

// The dialog id that RelabelDialog uses to find this dialog's texts.
constexpr int kDialogId = 160;
namespace offline_ids = ids::offline_schedule;

// kCycleButtons and kCycleOfButton are parallel: the button at index i stands for the cycle value
// at the same index. ChosenCycle and OnRowChosen translate between them through that index.
constexpr int kCycleButtons[] = {offline_ids::kDaily, offline_ids::kOnce, offline_ids::kWeekly,
                                 offline_ids::kInvalid};
constexpr int kCycleOfButton[] = {kCycleDaily, kCycleOnce, kCycleWeekly, kCycleInvalid};
constexpr const char* kColumnKeys[] = {"IDS_SCHEDULE_ID", "IDS_SCHEDULE_CYCLE",
                                       "IDS_SCHEDULE_PERIOD", "IDS_SCHEDULE_TIME",
                                       "IDS_SCHEDULE_MODELID"};
// One width per column, in the order of kColumnKeys; BuildLayout reads kOfflineColumnCount
// entries.
constexpr int kColumnWidths[] = {40, 90, 280, 80, 80};

// "3, 64, 127"
QString RowList(const std::vector<int>& rows) {
    QStringList names;
    for (int r : rows)
        names << QString::number(r);
    return names.join(", ");
}

}  // namespace

// A null kept makes the dialog work on own_, so its rows end with the dialog; a null clock falls
// back to SystemClock().
COffLineScheduleDLg::COffLineScheduleDLg(AppContext& context, QWidget* parent,
                                         OfflineTaskList* kept, Clock* clock)
    : QDialog(parent),
      context_(context),
      kept_(kept ? *kept : own_),
      rows_(kept_.rows),
      clock_(clock ? *clock : SystemClock()) {
    setObjectName("COffLineScheduleDLg");
    BuildLayout();
    // Daily is checked first, so ChosenCycle finds a checked button and ApplyCycleEnabling starts
    // with the date and weekdays disabled.
    cycles_->button(kCycleButtons[0])->setChecked(true);
    number_->setText("0");
    template_->SetValue(kMinTemplateNumber);
    ApplyTexts();
    ApplyCycleEnabling();
    // The rows read before, as they were left.
    for (int row = 0; row < static_cast<int>(rows_.size()); ++row) {
        // Each row gets an empty item first, because ShowRow fills the item at the row's index and
        // needs it to exist.
        new QTreeWidgetItem(list_);
        ShowRow(row);
    }
}

// Joining here keeps the worker's captured this and cancel_ valid until the worker ends.
COffLineScheduleDLg::~COffLineScheduleDLg() {
    StopWorker();
}

void COffLineScheduleDLg::BuildLayout() {
    list_ = WithId(new QTreeWidget(this), offline_ids::kTaskList);
    list_->setColumnCount(kOfflineColumnCount);
    list_->setRootIsDecorated(false);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int c = 0; c < kOfflineColumnCount; ++c)
        list_->setColumnWidth(c, kColumnWidths[c]);

    auto* form = new QGridLayout();
    int row = 0;
    const auto caption = [&](const char* key, QWidget* control) {
        auto* label = new QLabel(this);
        SetCaptionKey(label, key);
        label->setBuddy(control);
        form->addWidget(label, row, 0);
        form->addWidget(control, row++, 1, 1, 3);
    };
    number_ = WithId(new QLineEdit(this), offline_ids::kNumber);
    number_->setReadOnly(true);
    caption("IDS_SCHEDULE_ID", number_);

    cycles_ = new QButtonGroup(this);
    for (std::size_t i = 0; i < std::size(kCycleButtons); ++i) {
        auto* button = WithId(new QRadioButton(this), kCycleButtons[i]);
        cycles_->addButton(button, kCycleButtons[i]);
        // The four radio buttons fill a two-by-two block: i / 2 gives the row offset and i % 2 * 2
        // the first of two columns. For example, i = 2 goes to row + 1, columns 0 and 1.
        form->addWidget(button, row + static_cast<int>(i) / 2, static_cast<int>(i) % 2 * 2, 1, 2);
    }
    row += 2;
    time_ = WithId(new QTimeEdit(QTime::currentTime(), this), offline_ids::kTime);
    time_->setDisplayFormat("HH:mm:ss");
    caption("IDS_1113", time_);
    date_ = WithId(new QDateEdit(QDate::currentDate(), this), offline_ids::kDate);
    date_->setDisplayFormat("yyyy-MM-dd");
    // The task frame carries the year in seven bits from 2000.
    date_->setDateRange(QDate(kMinTaskYear, 1, 1), QDate(kMaxTaskYear, 12, 31));
    SelectPartOnClick(*time_);
    SelectPartOnClick(*date_);
    caption("IDS_1114", date_);
    for (int d = 0; d < 7; ++d) {
        auto* box = WithId(new QCheckBox(this), offline_ids::kWeekdays[d]);
        // Seven weekday boxes sit in rows of four; for example, d = 5 goes to row + 1, column 1.
        form->addWidget(box, row + d / 4, d % 4);
        weekdays_.push_back(box);
    }
    row += 2;
    template_ = new DigitsBox(context_.dialogs, offline_ids::kTemplateNumber, this);
    caption("IDS_SCHEDULE_MODELID", template_);

    const auto button = [this](int id) { return WithId(new QPushButton(this), id); };
    modify_ = button(offline_ids::kModify);
    download_ = button(offline_ids::kDownload);
    read_ = button(offline_ids::kRead);
    setTime_ = button(offline_ids::kSetDeviceTime);
    readTime_ = button(offline_ids::kReadDeviceTime);
    exit_ = button(offline_ids::kExit);
    auto* taskButtons = new QHBoxLayout();
    for (QPushButton* b : {modify_, download_, read_})
        taskButtons->addWidget(b);
    form->addLayout(taskButtons, row++, 0, 1, 4);
    deviceTime_ = WithId(new QLineEdit(this), offline_ids::kDeviceTime);
    deviceTime_->setReadOnly(true);
    caption("IDS_LABEL_DEVICE_TIME", deviceTime_);
    timeOffset_ = new QLabel(this);
    timeOffset_->setObjectName("deviceTimeOffset");
    form->addWidget(timeOffset_, row++, 1, 1, 3);
    auto* timeButtons = new QHBoxLayout();
    timeButtons->addWidget(setTime_);
    timeButtons->addWidget(readTime_);
    form->addLayout(timeButtons, row++, 0, 1, 4);
    // The stretch row pushes Exit to the bottom of the form.
    form->setRowStretch(row++, 1);
    form->addWidget(exit_, row, 3);

    readAtLine_ = WithId(new QLabel(this), offline_ids::kReadAt);
    readAtLine_->setObjectName("tasksReadAt");
    auto* tasks = new QVBoxLayout();
    tasks->addWidget(list_, 1);
    tasks->addWidget(readAtLine_);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(tasks, 1);
    layout->addLayout(form);
    resize(980, 520);

    // Every cycle click re-runs the enabling, which does nothing while work is running.
    connect(cycles_, &QButtonGroup::idClicked, this, &COffLineScheduleDLg::ApplyCycleEnabling);
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &COffLineScheduleDLg::OnRowChosen);
    connect(template_, &DigitsBox::applied, this, &COffLineScheduleDLg::ClampTemplate);
    connect(modify_, &QPushButton::clicked, this, &COffLineScheduleDLg::Modify);
    connect(download_, &QPushButton::clicked, this, &COffLineScheduleDLg::Download);
    connect(read_, &QPushButton::clicked, this, &COffLineScheduleDLg::OnReadClicked);
    connect(setTime_, &QPushButton::clicked, this, &COffLineScheduleDLg::SetDeviceTime);
    connect(readTime_, &QPushButton::clicked, this, &COffLineScheduleDLg::ReadDeviceTime);
    // reject goes through done(), so closing with Exit also stops any worker.
    connect(exit_, &QPushButton::clicked, this, &COffLineScheduleDLg::reject);
}

// Relabels the controls by dialog id, sets the column headings in kColumnKeys order, and rewrites
// the read-time line in the current language.
void COffLineScheduleDLg::ApplyTexts() {
    RelabelDialog(this, kDialogId, context_.language);
    QStringList headings;
    for (const char* key : kColumnKeys)
        headings << ToQString(context_.language.Named(key));
    list_->setHeaderLabels(headings);
    ShowReadAt();
}

void COffLineScheduleDLg::ShowReadAt() {
    const Language& language = context_.language;
    // A list that has never been read shows the not-read text instead of a time.
    if (!kept_.readAt) {
        readAtLine_->setText(ToQString(language.Text("IDS_OFFLINE_NOT_READ_YET")));
        return;
    }
    // readAt is taken as milliseconds since the epoch, and QDateTime shows it in local time.
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(kept_.readAt->time_since_epoch())
            .count();
    const QString when =
        QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    readAtLine_->setText(ToQString(language.Text("IDS_OFFLINE_READ_AT")).arg(when));
}

void COffLineScheduleDLg::ApplyCycleEnabling() {
    // While work runs, SetBusy sets the enabling; SetBusy calls this again once the work ends.
    if (reading_ || IsBusy())
        return;
    const int cycle = ChosenCycle();
    date_->setEnabled(cycle == kCycleOnce);
    for (QCheckBox* box : weekdays_)
        box->setEnabled(cycle == kCycleWeekly);
}

// Returns the cycle of the first checked button, or kCycleInvalid if none is checked.
int COffLineScheduleDLg::ChosenCycle() const {
    for (std::size_t i = 0; i < std::size(kCycleButtons); ++i) {
        if (cycles_->button(kCycleButtons[i])->isChecked())
            return kCycleOfButton[i];
    }
    return kCycleInvalid;
}

// Switches every control that has an id, except the task list and its children, so the list stays
// browsable during work. reading_ is true only during a busy read, and that turns the read button
// into a cancel button.
void COffLineScheduleDLg::SetBusy(bool busy, bool reading) {
    reading_ = busy && reading;
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w != list_ && !list_->isAncestorOf(w) && ControlId(w) != 0)
            w->setEnabled(!busy);
    }
    // While a read runs its button is the way to cancel it.
    read_->setEnabled(!busy || reading);
    read_->setText(ToQString(reading_ ? context_.language.Named("IDS_OFFLINE_CANCEL")
                                      : context_.language.ControlCaption(offline_ids::kRead)));
    // Re-enabling every control also enabled the date and weekdays, so the cycle rules are applied
    // again.
    if (!busy)
        ApplyCycleEnabling();
}

// The configured motherboard id is narrowed to one byte.
std::uint8_t COffLineScheduleDLg::MotherBoard() const {
    return static_cast<std::uint8_t>(context_.config.motherBoardId);
}

// When the link is closed, shows the open-port message and returns false.
bool COffLineScheduleDLg::PortOpen() {
    if (context_.link.IsOpen())
        return true;
    context_.dialogs.Message(this, ToQString(context_.language.Named("IDS_OPENPORT")),
                             MessageIcon::kInformation);
    return false;
}

// A click during a read only sets cancel_, which the worker's cancel check reads.
void COffLineScheduleDLg::OnReadClicked() {
    if (reading_) {
        cancel_ = true;
        return;
    }
    StartRead();
}

void COffLineScheduleDLg::StartRead() {
    // The port is checked and the operator asked before any row is dropped.
    if (!PortOpen())
        return;
    std::vector<int> changed;
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        if (rows_[r].task.modified)
            changed.push_back(static_cast<int>(r));
    }
    // Changed rows that were not downloaded are listed by index, for example "3, 64". Declining
    // keeps them and starts no read.
    if (!changed.empty() &&
        !context_.dialogs.Question(
            this,
            ToQString(context_.language.Named("IDS_OFFLINE_DISCARD")).arg(RowList(changed)))) {
        return;
    }
    // The list is emptied before the worker starts because AddRow appends rows in turn, and rows_
    // and the list items must line up by index.
    rows_.clear();
    list_->clear();
    // readAt is stamped when the read starts, even if the read is later cancelled or fails.
    kept_.readAt = clock_.Now();
    ShowReadAt();
    // cancel_ is reset here because StopWorker leaves it true after any earlier job.
    cancel_ = false;
    SetBusy(true, true);
    CSerialComm& link = context_.link;
    const std::uint8_t mb = MotherBoard();
    // The worker gets the link by reference and the board id by value, and learns of a cancel only
    // through the callback.
    worker_ = std::thread([this, &link, mb] {
        const TaskReadSummary summary = ReadOfflineTasks(
            link, mb,
            [this](int n, const std::optional<OfflineTask>& task) {
                // The task, or an empty optional for a task that gave no answer, is copied into a
                // queued call, so AddRow runs on the UI thread with its own copy.
                QMetaObject::invokeMethod(
                    this, [this, n, task] { AddRow(n, task); }, Qt::QueuedConnection);
            },
            [this] { return cancel_.load(); });
        // The worker never touches a widget: rows and result go to the UI thread.
        QMetaObject::invokeMethod(
            this, [this, summary] { FinishRead(summary); }, Qt::QueuedConnection);
    });
}

// A task that gave no answer still takes a row, marked unread and holding default values. Every
// row starts unmodified with index n, while the number box shows the latest n.
void COffLineScheduleDLg::AddRow(int n, const std::optional<OfflineTask>& task) {
    Row row;
    row.read = task.has_value();
    if (task)
        row.task = *task;
    row.task.index = n;
    row.task.modified = 0;
    rows_.push_back(row);
    new QTreeWidgetItem(list_);
    ShowRow(static_cast<int>(rows_.size()) - 1);
    number_->setText(QString::number(n));
}

void COffLineScheduleDLg::FinishRead(const TaskReadSummary& summary) {
    // cancel_ is read before StopWorker sets it to true, so a read that ended normally is not
    // mistaken for a cancel.
    const bool cancelled = cancel_.load();
    StopWorker();
    SetBusy(false, false);
    if (!cancelled) {
        // A cancelled read shows no warning. Otherwise a failed flush is reported first; only
        // after a successful flush are missing answers counted. For example, asked 128 and
        // answered 125 reports 3.
        if (!summary.flushed) {
            context_.dialogs.Message(this,
                                     ToQString(context_.language.Named("IDS_OFFLINE_FLUSH_FAILED")),
                                     MessageIcon::kWarning);
        } else if (summary.answered < summary.asked) {
            context_.dialogs.Message(this,
                                     ToQString(context_.language.Named("IDS_OFFLINE_NOT_READ"))
                                         .arg(summary.asked - summary.answered),
                                     MessageIcon::kWarning);
        }
    }
    emit workFinished();
}

// Unread rows get placeholder texts from UnreadTaskRow; read rows are formatted with the names in
// context_.names. The item at the same index must already exist.
void COffLineScheduleDLg::ShowRow(int row) {
    const Row& r = rows_[static_cast<std::size_t>(row)];
    const OfflineRowTexts texts =
        r.read ? OfflineTaskRow(r.task, row, context_.language, &context_.names)
               : UnreadTaskRow(row, context_.language);
    QTreeWidgetItem* item = list_->topLevelItem(row);
    QFont font = item->font(0);
    font.setBold(r.task.modified != 0);  // changed and not downloaded yet
    for (int c = 0; c < kOfflineColumnCount; ++c) {
        item->setText(c, ToQString(texts[static_cast<std::size_t>(c)]));
        item->setFont(c, font);
    }
}

// Selecting a row brings its task into the controls, ready to be changed.
void COffLineScheduleDLg::OnRowChosen() {
    // No current item gives -1, and nothing changes. An unread row has no task to load, so the
    // controls keep their values.
    const int row = list_->indexOfTopLevelItem(list_->currentItem());
    if (row < 0 || row >= static_cast<int>(rows_.size()) || !rows_[row].read)
        return;
    OfflineTask task = rows_[static_cast<std::size_t>(row)].task;
    // A cycle value with no matching button leaves the current button checked.
    for (std::size_t i = 0; i < std::size(kCycleButtons); ++i) {
        if (kCycleOfButton[i] == task.cycle)
            cycles_->button(kCycleButtons[i])->setChecked(true);
    }
    const QDate date(task.year, task.month, task.day);
    // A stored date that is not valid, such as month 0, leaves the date box as it was.
    if (date.isValid())
        date_->setDate(date);
    time_->setTime(QTime(task.hour, task.minute, task.second));
    // WeekdayFields returns pointers to the task's day flags; flag d pairs with weekday box d.
    const auto flags = WeekdayFields(task);
    for (std::size_t d = 0; d < flags.size(); ++d)
        weekdays_[d]->setChecked(*flags[d] != 0);
    template_->SetValue(task.templateNumber);
    // The number box shows the list row, not the task's stored index.
    number_->setText(QString::number(row));
    ApplyCycleEnabling();
}

// Rewrites the box when the value was out of range, or when its text differs from the plain form
// of the value. For example, 20 becomes kMaxTemplateNumber.
void COffLineScheduleDLg::ClampTemplate() {
    const ClampedValue fitted =
        ClampToRange(template_->Value(), kMinTemplateNumber, kMaxTemplateNumber);
    if (fitted.changed || template_->text() != QString::number(fitted.value))
        template_->SetValue(fitted.value);
}

void COffLineScheduleDLg::Modify() {
    const int cycle = ChosenCycle();
    bool anyDay = false;
    for (QCheckBox* box : weekdays_)
        anyDay = anyDay || box->isChecked();
    // A weekly task with no day checked is refused before anything changes.
    if (cycle == kCycleWeekly && !anyDay) {
        context_.dialogs.Message(this, ToQString(context_.language.Named("IDS_ONEDAY")),
                                 MessageIcon::kWarning);
        return;
    }
    const int row = list_->indexOfTopLevelItem(list_->currentItem());
    // A current item alone is not enough: with no selection, nothing is written.
    if (row < 0 || row >= static_cast<int>(rows_.size()) || list_->selectedItems().isEmpty())
        return;
    // A template outside 1-15 would spill into the cycle bits: the box is brought back
    // into range first.
    ClampTemplate();
    // The controls overwrite the whole task in place, so the date and weekday flags are stored
    // even when the cycle does not use them.
    Row& r = rows_[static_cast<std::size_t>(row)];
    OfflineTask& task = r.task;
    const QDate date = date_->date();
    const QTime time = time_->time();
    task.year = date.year();
    task.month = date.month();
    task.day = date.day();
    task.hour = time.hour();
    task.minute = time.minute();
    task.second = time.second();
    task.cycle = cycle;
    const auto flags = WeekdayFields(task);
    for (std::size_t d = 0; d < flags.size(); ++d)
        *flags[d] = weekdays_[d]->isChecked() ? 1 : 0;
    task.templateNumber = template_->Value();
    // index follows the row, and modified makes the row bold and due for Download. Setting r.read
    // turns a blank unread row into a real task.
    task.index = row;
    task.modified = 1;
    r.read = true;
    ShowRow(row);
}

void COffLineScheduleDLg::Download() {
    if (!PortOpen())
        return;
    // Only rows flagged modified are sent; with none, the method returns before going busy.
    std::vector<std::pair<int, OfflineTask>> changed;
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        if (rows_[r].task.modified)
            changed.emplace_back(static_cast<int>(r), rows_[r].task);
    }
    if (changed.empty())
        return;
    SetBusy(true, false);
    CSerialComm& link = context_.link;
    const std::uint8_t mb = MotherBoard();
    // The worker takes a copy of the changed rows. It holds the link's exchange lock across every
    // row and the final wait until everything is sent.
    worker_ = std::thread([this, &link, mb, changed] {
        std::vector<int> failed;
        {
            auto lock = link.LockExchange();
            for (const auto& [row, task] : changed) {
                const bool sent = DownloadOfflineTask(link, mb, row, task);
                if (!sent)
                    failed.push_back(row);
                // Each row's result is posted as soon as it is tried, so the number box follows
                // the progress.
                QMetaObject::invokeMethod(
                    this, [this, row = row, sent] { RowDownloaded(row, sent); },
                    Qt::QueuedConnection);
            }
            link.WaitUntilSent();
        }
        QMetaObject::invokeMethod(
            this, [this, failed] { FinishDownload(failed); }, Qt::QueuedConnection);
    });
}

void COffLineScheduleDLg::RowDownloaded(int row, bool sent) {
    number_->setText(QString::number(row));
    // Failed rows stay modified and bold; the size check skips a row index that rows_ no longer
    // has.
    if (!sent || row >= static_cast<int>(rows_.size()))
        return;
    rows_[static_cast<std::size_t>(row)].task.modified = 0;
    ShowRow(row);
}

void COffLineScheduleDLg::FinishDownload(const std::vector<int>& failed) {
    // The download worker never reads cancel_, so StopWorker here only joins the finished thread.
    StopWorker();
    SetBusy(false, false);
    if (!failed.empty()) {
        context_.dialogs.Message(
            this,
            ToQString(context_.language.Named("IDS_OFFLINE_DOWNLOAD_FAILED")).arg(RowList(failed)),
            MessageIcon::kWarning);
    }
    emit workFinished();
}

void COffLineScheduleDLg::SetDeviceTime() {
    if (!PortOpen())
        return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The device gets the PC's local time, with the tm fields turned back into a full year and
    // months counted from 1.
    const ClockTime time{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                         local.tm_hour,        local.tm_min,     local.tm_sec};
    SetDeviceClock(context_.link, MotherBoard(), time);
}

void COffLineScheduleDLg::ReadDeviceTime() {
    if (!PortOpen())
        return;
    const auto time = ReadDeviceClock(context_.link, MotherBoard());
    if (!time) {
        // A failed reply is no time: nothing is shown as one.
        deviceTime_->clear();
        timeOffset_->clear();
        context_.dialogs.Message(this,
                                 ToQString(context_.language.Named("IDS_OFFLINE_TIME_FAILED")),
                                 MessageIcon::kWarning);
        return;
    }
    deviceTime_->setText(ToQString(FormatClock(*time)));
    std::tm device{};
    device.tm_year = time->year - 1900;
    device.tm_mon = time->month - 1;
    device.tm_mday = time->day;
    device.tm_hour = time->hour;
    device.tm_min = time->minute;
    device.tm_sec = time->second;
    // tm_isdst = -1 lets mktime decide daylight saving for the device time. The offset is device
    // time minus PC time in seconds, shown with a sign; for example, a device 90 s ahead shows
    // +90.
    device.tm_isdst = -1;
    const auto offset =
        static_cast<long long>(std::difftime(std::mktime(&device), std::time(nullptr)));
    timeOffset_->setText(ToQString(context_.language.Named("IDS_OFFLINE_TIME_OFFSET"))
                             .arg(QString::asprintf("%+lld", offset)));
}

void COffLineScheduleDLg::StopWorker() {
    // Setting cancel_ before the join makes a running read stop at its next check. reading_ is
    // cleared even when no worker ran.
    cancel_ = true;
    if (worker_.joinable())
        worker_.join();
    reading_ = false;
}

void COffLineScheduleDLg::done(int result) {
    // A read stops at its next task; the rows it brought so far stay in the list.
    StopWorker();
    QDialog::done(result);
}

void COffLineScheduleDLg::keyPressEvent(QKeyEvent* event) {
    // Enter applies the template box (the box handles it) and otherwise does nothing;
    // Escape never closes the dialog.
    if (IsSwallowedKey(*event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace kov::ui
