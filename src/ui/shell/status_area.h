#pragma once
// The main window's status area and its messages: what the last command did and when
// ("12:03:44 Project saved: ..."), the port's field and the clock at the right end, and the
// message boxes that name a file. The outcome is kept as a text built from the current
// language, so it is built again after a language switch with the time it was reported.

#include <QObject>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/storage_watch.h"
#include "core/platform/clock.h"
#include "ui/kit/operator_dialogs.h"

class QLineEdit;
class QMainWindow;
class QTimer;

namespace kov {
class BrellLog;
class Language;
class StateSaver;
}  // namespace kov

namespace kov::ui {

struct AppContext;
class ElidingLabel;

class StatusArea final : public QObject {
    Q_OBJECT

public:
    using StatusText = std::function<std::string(const Language&)>;

    // Makes the clock, the outcome and the port fields as children of window; Place puts
    // them into its status bar.
    StatusArea(AppContext& context, QMainWindow& window);

    // The outcome takes the room the other fields leave; the port field and the clock sit
    // at the right. Each field cuts its own text, never another's.
    void Place();
    ElidingLabel* OutcomeLine() const { return outcome_; }
    ElidingLabel* PortLine() const { return portLine_; }
    QLineEdit* ClockBox() const { return clock_; }

    // The clock ticks every second from Start to Stop.
    void StartClock();
    void StopClock();
    // The clock the outcome's time reads (the system clock unless a test gives its own).
    void SetClock(Clock& clock) { timeSource_ = &clock; }

    // Says text, stamped with the time now; an empty text function clears the field.
    void ReportOutcome(StatusText text);
    // The text of a language key with its placeholders %1, %2, ... filled.
    void ReportStatusKey(const char* key, std::vector<std::string> args = {});
    // A text that stays as it is after a language switch; empty clears the field.
    void ReportStatus(const std::string& text);
    // Writes the outcome again in the current language, with the time it was reported.
    void ShowOutcome();

    // A message box with the text of a language key.
    void Message(const char* key);
    // A message that names the file it is about on its second line; the outcome line says
    // the same.
    void FileMessage(const char* key, const std::filesystem::path& file,
                     MessageIcon icon = MessageIcon::kWarning);

    // Says when the automatic save or the command log starts failing, and again when it
    // works again; either may be missing.
    void WatchStorage(const StateSaver* saver, const BrellLog* log);

private:
    AppContext& context_;
    QMainWindow& window_;
    QLineEdit* clock_ = nullptr;
    ElidingLabel* outcome_ = nullptr;
    ElidingLabel* portLine_ = nullptr;
    QTimer* clockTimer_ = nullptr;
    StatusText outcomeText_;   // the latest outcome, empty when there is none
    std::string outcomeTime_;  // when it was reported, "HH:MM:SS"
    Clock* timeSource_ = &SystemClock();
    StorageWatch storageWatch_;
};

}  // namespace kov::ui
