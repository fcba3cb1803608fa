/*
 * Builds the status bar's three fields and keeps the last outcome as a function of the language,
 * plus the time it was reported. ShowOutcome can then rebuild the text after a language switch
 * without changing that time. Every report goes through ReportOutcome, which stamps the time from
 * timeSource_ and then writes the field. The constructor only makes the widgets: Place must be
 * called to put them in the status bar, and the clock box stays blank until StartClock.
 */
#include "ui/shell/status_area.h"

#include <QDateTime>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>

#include <optional>
#include <utility>

#include "core/link/command_log.h"
#include "core/schedule/local_time.h"
#include "core/store/language.h"
#include "core/store/state_saver.h"
#include "ui/kit/app_context.h"
#include "ui/kit/clock_text.h"
#include "ui/kit/eliding_label.h"
#include "ui/kit/relabel.h"
#include "ui/shell/main_window_ids.h"

namespace kov::ui {

StatusArea::StatusArea(AppContext& context, QMainWindow& window)
    : QObject(&window), context_(context), window_(window) {
    clock_ = new QLineEdit(&window);
    clock_->setReadOnly(true);
    clock_->setFrame(false);
    clock_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Sized to a sample date and time plus 24 pixels, so the box keeps one width while the seconds
    // change.
    clock_->setFixedWidth(clock_->fontMetrics().horizontalAdvance("2026/12/31 23:59:59") + 24);
    SetControlId(clock_, ids::main_window::kClock);
    outcome_ = new ElidingLabel(&window);
    outcome_->setObjectName("OutcomeLine");
    // Ignored horizontally lets the outcome shrink below its text's width, so the eliding label
    // cuts the text instead of pushing the port field and the clock away.
    outcome_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    portLine_ = new ElidingLabel(&window);
    portLine_->setObjectName("PortLine");
    // Capped at about fifty average characters, so a long port text cannot take the outcome's
    // room.
    portLine_->setMaximumWidth(portLine_->fontMetrics().averageCharWidth() * 50);
    clockTimer_ = new QTimer(this);
    connect(clockTimer_, &QTimer::timeout, this,
            [this] { clock_->setText(ClockText(QDateTime::currentDateTime())); });
}

void StatusArea::Place() {
    window_.statusBar()->addWidget(outcome_, 1);
    window_.statusBar()->addPermanentWidget(portLine_);
    window_.statusBar()->addPermanentWidget(clock_);
}

void StatusArea::StartClock() {
    // The text is set at once as well, because the first timeout comes only a second later.
    clockTimer_->start(1000);
    clock_->setText(ClockText(QDateTime::currentDateTime()));
}

void StatusArea::StopClock() {
    clockTimer_->stop();
}

void StatusArea::ReportOutcome(StatusText text) {
    // Clearing keeps the old outcomeTime_, which ShowOutcome then leaves unused.
    if (!text) {
        outcomeText_ = nullptr;
        ShowOutcome();
        return;
    }
    outcomeText_ = std::move(text);
    // Drops the first eleven characters of the formatted local time, keeping the "HH:MM:SS" part
    // that the field shows.
    outcomeTime_ = FormatLocalSeconds(LocalSecondsOf(timeSource_->Now())).substr(11);
    ShowOutcome();
}

void StatusArea::ReportStatusKey(const char* key, std::vector<std::string> args) {
    // The arguments are captured by value so the text can be filled again in another language; the
    // key is kept as a pointer, so it must stay valid as long as this outcome does.
    ReportOutcome([key, args = std::move(args)](const Language& language) {
        return FillText(language.Text(key), args);
    });
}

void StatusArea::ReportStatus(const std::string& text) {
    // An empty text clears the field, the same as passing no function.
    if (text.empty())
        ReportOutcome(nullptr);
    else
        ReportOutcome([text](const Language&) { return text; });
}

void StatusArea::ShowOutcome() {
    // A function that yields an empty text also blanks the field, so a time is never shown alone.
    const std::string text = outcomeText_ ? outcomeText_(context_.language) : std::string();
    outcome_->setText(text.empty() ? QString() : ToQString(outcomeTime_ + " " + text));
}

void StatusArea::Message(const char* key) {
    context_.dialogs.Message(&window_, ToQString(context_.language.Text(key)),
                             MessageIcon::kInformation);
}

// The outcome line says the same, so it never keeps praising a command that just failed
// ("Template 1 recalled" after a recall that found no file).
void StatusArea::FileMessage(const char* key, const std::filesystem::path& file, MessageIcon icon) {
    ReportOutcome(
        [key, file](const Language& language) { return TextWithFile(language.Text(key), file); });
    // The box is built once in the current language; only the outcome line follows a later switch.
    context_.dialogs.Message(&window_, ToQString(TextWithFile(context_.language.Text(key), file)),
                             icon);
}

void StatusArea::WatchStorage(const StateSaver* saver, const BrellLog* log) {
    // A missing saver or log leaves its optional empty rather than false.
    std::optional<bool> saveFailing, logDropping;
    if (saver)
        saveFailing = saver->Failing();
    if (log)
        logDropping = log->Dropping();
    // Each key Look returns is reported in turn, so the last one stays on the outcome line.
    for (const char* key : storageWatch_.Look(saveFailing, logDropping))
        ReportStatusKey(key);
}

}  // namespace kov::ui
