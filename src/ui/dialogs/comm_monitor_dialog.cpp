/*
 * Shows the link's traffic records as they arrive. The constructor builds a filter bar, a table on
 * a TrafficModel and a count label. It then starts the link's traffic recording and a timer that
 * calls CollectNow. CollectNow moves newly collected records into the model, or into held_ while
 * Pause is down, and SetPaused hands held_ over when Pause is released. The combo boxes feed
 * SetFilter, Copy and Save read lines back from the model, and ShowCount rewrites the status line
 * after every change. Closing stops the timer and the recording, and the destructor stops the
 * recording again.
 */
#include "ui/dialogs/comm_monitor_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "core/link/commands.h"
#include "core/link/frame.h"
#include "core/link/frame_text.h"
#include "core/link/serial_comm.h"
#include "core/store/file_io.h"
#include "core/store/language.h"
#include "ui/dialogs/comm_monitor_ids.h"
#include "ui/dialogs/traffic_model.h"
#include "ui/kit/app_context.h"
#include "ui/kit/operator_dialogs.h"
#include "ui/kit/relabel.h"

namespace kov::ui {
namespace {

// Used both for relabeling the controls and for looking up the window title.
constexpr int kDialogId = 171;
// At 100 ms the timer collects ten times a second.
constexpr int kCollectMs = 100;
namespace monitor_ids = ids::comm_monitor;

// Looks up the text for key and fills its placeholders from args in order.
QString Text(const AppContext& context, const char* key, std::vector<std::string> args = {}) {
    return ToQString(FillText(context.language.Text(key), args));
}

}  // namespace

CCommMonitorDlg::CCommMonitorDlg(AppContext& context, QWidget* parent)
    : QDialog(parent, Qt::Window), context_(context) {
    setObjectName("CCommMonitorDlg");
    // The model is given kTrafficHistory, the same bound that the records held during a pause are
    // trimmed to.
    model_ = new TrafficModel(kTrafficHistory, this);

    cards_ = WithId(new QComboBox(this), monitor_ids::kCardFilter);
    commands_ = WithId(new QComboBox(this), monitor_ids::kCommandFilter);
    cards_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    commands_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    pause_ = WithId(new QPushButton(this), monitor_ids::kPause);
    pause_->setCheckable(true);
    auto* clear = WithId(new QPushButton(this), monitor_ids::kClear);
    auto* copy = WithId(new QPushButton(this), monitor_ids::kCopy);
    auto* save = WithId(new QPushButton(this), monitor_ids::kSave);
    // In a dialog, a push button is auto-default by default and would fire on Enter. Turning that
    // off keeps Enter from pausing, clearing, copying or saving.
    for (QPushButton* button : {pause_, clear, copy, save})
        button->setAutoDefault(false);

    auto* bar = new QHBoxLayout;
    bar->addWidget(WithId(new QLabel(this), monitor_ids::kCardLabel));
    bar->addWidget(cards_);
    bar->addWidget(WithId(new QLabel(this), monitor_ids::kCommandLabel));
    bar->addWidget(commands_);
    bar->addStretch(1);
    bar->addWidget(pause_);
    bar->addWidget(clear);
    bar->addWidget(copy);
    bar->addWidget(save);

    list_ = WithId(new QTableView(this), monitor_ids::kList);
    list_->setModel(model_);
    list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setWordWrap(false);
    list_->verticalHeader()->hide();
    // Fixed row heights keep a list of a hundred thousand rows as quick as a short one.
    list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The row height is the font height plus 4 pixels, fixed for every row.
    list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 4);
    list_->horizontalHeader()->setStretchLastSection(true);
    // Wide enough for a whole command frame; a longer reply is cut and shown in its tooltip.
    const QFontMetrics metrics = list_->fontMetrics();
    // A margin of two digit widths is added to each measured column.
    const int margin = 2 * metrics.horizontalAdvance(QLatin1Char('0'));
    list_->setColumnWidth(TrafficModel::kTime,
                          metrics.horizontalAdvance(QStringLiteral("00:00:00.000")) + margin);
    list_->setColumnWidth(TrafficModel::kDirection,
                          metrics.horizontalAdvance(QStringLiteral("received")) + margin);
    list_->setColumnWidth(
        TrafficModel::kBytes,
        metrics.horizontalAdvance(QString(3 * kFrameSize - 1, QLatin1Char('0'))) + margin);

    count_ = WithId(new QLabel(this), monitor_ids::kCount);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(list_, 1);
    layout->addWidget(count_);
    resize(1000, 520);

    // The fill methods block these signals while they rebuild the lists, so refilling never runs
    // ApplyFilter.
    connect(cards_, &QComboBox::currentIndexChanged, this, &CCommMonitorDlg::ApplyFilter);
    connect(commands_, &QComboBox::currentIndexChanged, this, &CCommMonitorDlg::ApplyFilter);
    connect(pause_, &QPushButton::toggled, this, &CCommMonitorDlg::SetPaused);
    // held_ is cleared as well, so Clear during a pause also drops the frames held so far.
    connect(clear, &QPushButton::clicked, this, [this] {
        held_.clear();
        model_->Clear();
        ShowCount();
    });
    connect(copy, &QPushButton::clicked, this, &CCommMonitorDlg::CopySelection);
    connect(save, &QPushButton::clicked, this, &CCommMonitorDlg::SaveView);
    // The platform's Copy key sequence does the same as the Copy button.
    auto* copyKey = new QShortcut(QKeySequence::Copy, list_);
    connect(copyKey, &QShortcut::activated, this, &CCommMonitorDlg::CopySelection);

    // The texts and filters are filled before the first collect, so ShowCount and the filter data
    // exist when the timer first fires.
    ApplyTexts();
    // Recording starts only now; it is stopped in closeEvent and again in the destructor.
    context_.link.traffic.Start();
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, &CCommMonitorDlg::CollectNow);
    timer_->start(kCollectMs);
}

CCommMonitorDlg::~CCommMonitorDlg() {
    context_.link.traffic.Stop();
}

void CCommMonitorDlg::closeEvent(QCloseEvent* event) {
    timer_->stop();
    // The destructor stops the recording again, which also covers a dialog destroyed without
    // receiving a close event.
    context_.link.traffic.Stop();
    QDialog::closeEvent(event);
}

void CCommMonitorDlg::ApplyTexts() {
    RelabelDialog(this, kDialogId, context_.language);
    const QString title = ToQString(context_.language.DialogTitle(kDialogId));
    setWindowTitle(title.isEmpty() ? QStringLiteral("Communication Monitor") : title);
    model_->SetTexts(Text(context_, "IDS_MONITOR_SENT"), Text(context_, "IDS_MONITOR_RECEIVED"),
                     {Text(context_, "IDS_MONITOR_TIME"), Text(context_, "IDS_MONITOR_DIRECTION"),
                      Text(context_, "IDS_MONITOR_BYTES"), Text(context_, "IDS_MONITOR_MEANING")});
    FillCardFilter();
    FillCommandFilter();
    ShowCount();
}

void CCommMonitorDlg::FillCardFilter() {
    // Remembers the chosen address, where -1 means all cards, so that the choice survives
    // rebuilding the list in a new language.
    const int chosen = cards_->currentData().isValid() ? cards_->currentData().toInt() : -1;
    const QSignalBlocker quiet(cards_);
    cards_->clear();
    cards_->addItem(Text(context_, "IDS_MONITOR_ALL_CARDS"), -1);
    std::vector<int> listed;
    const CardConfiguration& config = context_.config;
    // Input cards are listed before output cards. The caption follows IsInputCardId rather than
    // which list the card came from.
    for (const auto* cards : {&config.inputCards, &config.outputCards}) {
        for (const CardSlot& card : *cards) {
            const char* key =
                IsInputCardId(card.cardId) ? "IDS_MONITOR_INPUT_CARD" : "IDS_MONITOR_OUTPUT_CARD";
            cards_->addItem(
                Text(context_, key, {std::to_string(card.cardId), std::to_string(card.slot)}),
                card.cardId);
            listed.push_back(card.cardId);
        }
    }
    // The addresses that reach more than one card, and the mother board's.
    const std::pair<int, const char*> groups[] = {
        {kDeviceAddress, "IDS_MONITOR_WHOLE_DEVICE"},
        {kInputSideAddress, "IDS_MONITOR_INPUT_SIDE"},
        {kFadeAddress, "IDS_MONITOR_FADES"},
        {config.motherBoardId, "IDS_MONITOR_MOTHER_BOARD"},
    };
    // A group address is added only if no card and no earlier group already has it, so each of
    // these addresses appears once.
    for (const auto& [address, key] : groups) {
        if (std::find(listed.begin(), listed.end(), address) != listed.end())
            continue;
        cards_->addItem(Text(context_, key, {std::to_string(address)}), address);
        listed.push_back(address);
    }
    // If the old choice is gone, findData returns -1 and max turns it into 0, the "all" entry. For
    // example, a chosen card 7 that is no longer configured falls back to all cards.
    cards_->setCurrentIndex(std::max(0, cards_->findData(chosen)));
}

void CCommMonitorDlg::FillCommandFilter() {
    const int chosen = commands_->currentData().isValid() ? commands_->currentData().toInt() : -1;
    const QSignalBlocker quiet(commands_);
    commands_->clear();
    commands_->addItem(Text(context_, "IDS_MONITOR_ALL_COMMANDS"), -1);
    // The code is written as two uppercase hex digits, then two spaces and the name. toUpper runs
    // before the name is inserted, so 0x1a gives "1A  <name>". A code without a name leaves just
    // the code and the spaces.
    for (std::uint8_t code : CatalogueCodes()) {
        const std::string_view name = CommandName(code).value_or("");
        commands_->addItem(
            QStringLiteral("%1  %2")
                .arg(code, 2, 16, QLatin1Char('0'))
                .toUpper()
                .arg(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))),
            code);
    }
    commands_->setCurrentIndex(std::max(0, commands_->findData(chosen)));
}

void CCommMonitorDlg::ApplyFilter() {
    // The value -1 from either "all" entry is passed on as-is.
    model_->SetFilter({cards_->currentData().toInt(), commands_->currentData().toInt()});
    list_->scrollToBottom();
    ShowCount();
}

void CCommMonitorDlg::CollectNow() {
    std::vector<TrafficRecord> records = context_.link.traffic.Collect();
    // An empty collection returns early, leaving the count untouched.
    if (records.empty())
        return;
    if (pause_->isChecked()) {
        held_.insert(held_.end(), std::make_move_iterator(records.begin()),
                     std::make_move_iterator(records.end()));
        // Only the newest kTrafficHistory held records are kept. For example, with a bound of
        // 100000, 99990 held plus 20 new loses the 10 oldest.
        if (held_.size() > kTrafficHistory) {
            held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(
                                                           held_.size() - kTrafficHistory));
        }
        ShowCount();
        return;
    }
    // The list follows the newest frame unless the operator has scrolled up to read.
    const QScrollBar* scroll = list_->verticalScrollBar();
    // Checked before Add: the added rows raise the maximum, and a check made afterwards would find
    // the list no longer at its end.
    const bool atEnd = scroll->value() == scroll->maximum();
    model_->Add(records);
    if (atEnd)
        list_->scrollToBottom();
    ShowCount();
}

void CCommMonitorDlg::SetPaused(bool paused) {
    // Pausing only changes the count text. Releasing Pause adds every held record in one call and
    // scrolls to the newest, whatever the earlier scroll position.
    if (!paused && !held_.empty()) {
        model_->Add(held_);
        held_.clear();
        list_->scrollToBottom();
    }
    ShowCount();
}

void CCommMonitorDlg::CopySelection() {
    QModelIndexList rows = list_->selectionModel()->selectedRows();
    // selectedRows comes in selection order, so it is sorted to copy the lines in list order.
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QString text;
    for (const QModelIndex& row : rows)
        text += QString::fromStdString(model_->Line(row.row())) + QLatin1Char('\n');
    // With nothing selected, the clipboard is left as it was.
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

void CCommMonitorDlg::SaveView() {
    const QString path =
        context_.dialogs.SaveFile(this, QStringLiteral("Text (*.txt)"), QStringLiteral("txt"));
    // An empty path means the save dialog was cancelled.
    if (path.isEmpty())
        return;
    std::string text;
    // Saves every row the model reports, which is the first number ShowCount displays, not
    // necessarily the whole history.
    for (int row = 0; row < model_->rowCount(); ++row)
        text += model_->Line(row) + '\n';
    if (!WriteFileAtomically(path.toStdString(), text)) {
        context_.dialogs.Message(this,
                                 Text(context_, "IDS_MONITOR_SAVE_FAILED", {path.toStdString()}),
                                 MessageIcon::kWarning);
    }
}

void CCommMonitorDlg::ShowCount() {
    // While paused, the status line shows only the number of held records. Otherwise it shows the
    // rows shown and the size of the whole history.
    if (pause_->isChecked()) {
        count_->setText(Text(context_, "IDS_MONITOR_PAUSED", {std::to_string(held_.size())}));
        return;
    }
    count_->setText(Text(
        context_, "IDS_MONITOR_COUNT",
        {std::to_string(model_->rowCount()), std::to_string(model_->History().Entries().size())}));
}

}  // namespace kov::ui
