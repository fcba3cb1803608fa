#pragma once
// The main window: card tree on the left, the two diagrams in the middle, the page of the
// selected card on the right, command buttons, resolution list, fades and clock on top.

#include <QDateTime>
#include <QMainWindow>
#include <QPointer>
#include <QStyle>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/storage_watch.h"
#include "core/platform/clock.h"
#include "core/schedule/schedule_event.h"
#include "ui/kit/app_context.h"
#include "ui/kit/eliding_label.h"
#include "ui/kit/operator_dialogs.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace kov {
class Language;
struct OpenOutcome;
struct SyncResult;
class BrellLog;
class StateSaver;
}  // namespace kov

namespace kov::ui {

class CInPutFieldDlg;
class COutPutFieldDLg;
class CInPutPage;
class CPageDlg;
class CRunScheduleDlg;
class PortPanel;
class SchedulePanel;
class DiagramCtrl;
class QtTranslations;

class CKovDlg final : public QMainWindow, public IsScheduleEvent {
    Q_OBJECT

public:
    explicit CKovDlg(AppContext& context, QWidget* parent = nullptr);
    ~CKovDlg() override;

    // The start-up steps, from the language texts to the relabelled menu.
    void Initialise();

    // Controls by their ids (tests and the relabelling use them).
    QPushButton* Button(int id) const;
    QAction* MenuAction(int commandId) const;
    QTreeWidget* Tree() const { return tree_; }
    QComboBox* ResolutionList() const { return resolutions_; }
    QTabWidget* Tabs() const { return tabs_; }
    QLineEdit* FadeEdit() const { return fadeTime_; }
    QLineEdit* ClockBox() const { return clock_; }
    // The status area's fields: what the last command did and when ("12:03:44 Project
    // saved: ..."), the schedule run's state and the port in use with its state. Each shows
    // what fits and holds its whole text in its tooltip.
    ElidingLabel* OutcomeLine() const { return outcome_; }
    ElidingLabel* PortLine() const { return portLine_; }
    CInPutPage* InputPage() const { return inputPage_; }
    CPageDlg* OutputPage() const { return outputPage_; }
    CInPutFieldDlg* InputDiagram() const { return inputField_; }
    COutPutFieldDLg* OutputDiagram() const { return outputField_; }
    BrellLog* CommandLog() const { return log_.get(); }

    // Commands of the buttons and the menu.
    void OpenProject(bool fromMenu);
    void SaveProject();
    void AutoAdjust();
    void FactoryReset();
    void InternalBusReset();
    // Opens the offline schedule dialog on the device's timed template recalls.
    void OfflineSchedule();
    void Fade(int picture);
    void TogglePort();
    void CommunicationSettings();
    void ConfigureCards();
    void SwitchLanguage(const std::string& name);
    void About();
    void UserManual();
    void SynchroniseDevice();
    void RecallTemplate(int n);
    void StoreTemplate(int n);

    // Card tree and selection.
    void SelectCard(int slot);
    void ToggleCard(int slot);
    // Makes cardId the current card everywhere: its page shows it and is the visible page,
    // its diagram tab is showing with the card's cell highlighted, and its tree item is
    // selected. lParam is passed on to the page.
    void ShowCurrentCard(int cardId, qintptr lParam = 0);
    // The same for a card the pages already show: everything but telling the page.
    void HighlightCard(int cardId);
    // The card the visible page shows (0 when it shows none).
    int CurrentCardId() const;
    void BringTreeInLine();
    void ChangeResolution(int index);

    // One tick of the port watcher: after the device has gone it shows the port closed,
    // says so in the status bar and reopens the same port as soon as it is back, then
    // offers to synchronise. Runs every 250 ms.
    void WatchPort();

    // Says in the status bar when the automatic save or the command log starts failing,
    // and again when it works again. Runs with the port watcher.
    void WatchStorage();

    // Online schedules: the editor (menu 32798), the runner window (menu 32799) and the run
    // itself, which this window owns. Timer 3 ticks just after every whole second; each tick
    // fires what fell due since the last one. Script entries wait for a running
    // synchronisation, and entries after them wait in order.
    void EditSchedule();
    void RunSchedule();
    bool StartSchedule(const std::string& utf8Path) override;
    void StopSchedule() override;
    bool ScheduleRunning() const override;
    std::string RunningSchedulePath() const override;
    void ScheduleTick();
    // The clock the schedule run and the outcome's time read (the system clock unless a
    // test gives its own).
    void SetClock(Clock& clock);
    QTimer* ScheduleTimer() const;
    ElidingLabel* ScheduleStatus() const;
    // Fired entries not carried out yet (waiting for a synchronisation or the link).
    std::size_t PendingScheduleEntries() const;

signals:
    // Emitted when a synchronisation started on its worker thread has finished.
    void synchroniseFinished(int framesSent);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    void BuildMenu();
    QPushButton* AddButton(int id, QStyle::StandardPixmap icon);
    void ApplyTexts();
    void RelabelMenu();
    void BuildTree();
    void RefreshAfterRead();
    // The card ID of the first input or output record (0 when there is none).
    int FirstCardId(bool input) const;
    void SelectFirstInputResolution();
    void WaitForSynchronisation();
    // Says in the status area how a synchronisation ended.
    void ReportSynchronisation(const SyncResult& result,
                               std::chrono::steady_clock::duration elapsed);
    std::filesystem::path TemplatePath(int n) const;
    void OnTreeClicked(QTreeWidgetItem* item);
    void OnTreeDoubleClicked(QTreeWidgetItem* item);
    void OnClickTimer();
    void OnTabChosen(int index);
    void OnFadeEdited(const QString& text);
    void ShowInputPage(bool input);
    void HandleMessage(int message, qintptr wParam, qintptr lParam);
    void ResendVisibleSplices();
    void Shutdown();
    std::vector<bool> HiddenFlags(bool input) const;
    DiagramCtrl& PictureOf(bool input) const;
    void ShowTab(int tab);
    // Writes the shown flag into the card's record and sends what the device needs to show
    // or hide it; false when no record has that card.
    QTreeWidgetItem* TreeItemOfSlot(int slot) const;
    void Message(const char* key);
    // A message that names the file it is about on its second line.
    void FileMessage(const char* key, const std::filesystem::path& file,
                     MessageIcon icon = MessageIcon::kWarning);
    // What the last command did, with the time it was reported, in the status area's first
    // field (the schedule, the port and the clock keep their own fields at the right). The
    // text is built from the current language, and built again after a language switch.
    using StatusText = std::function<std::string(const Language&)>;
    void ReportOutcome(StatusText text);
    // The text of a language key with its placeholders %1, %2, ... filled.
    void ReportStatusKey(const char* key, std::vector<std::string> args = {});
    // A text that stays as it is after a language switch; empty clears the field.
    void ReportStatus(const std::string& text);
    void ShowOutcome();
    // The status area's texts in the language switched to.
    void RetranslateStatus();
    // Says why the user manual did not open, when the desktop's opener failed.
    void ReportManualOutcome(const std::filesystem::path& path, const OpenOutcome& outcome);
    void BuildScheduleRun();

    AppContext& context_;
    std::unique_ptr<QtTranslations> qtTexts_;  // Qt's own texts in the current language
    std::unique_ptr<BrellLog> log_;
    std::unique_ptr<StateSaver> saver_;
    bool closing_ = false;
    std::thread syncThread_;

    QComboBox* resolutions_ = nullptr;
    QLineEdit* fadeTime_ = nullptr;
    QLineEdit* clock_ = nullptr;
    ElidingLabel* outcome_ = nullptr;
    ElidingLabel* portLine_ = nullptr;
    StatusText outcomeText_;   // the latest outcome, empty when there is none
    std::string outcomeTime_;  // when it was reported, "HH:MM:SS"
    QTreeWidget* tree_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    CInPutFieldDlg* inputField_ = nullptr;
    COutPutFieldDLg* outputField_ = nullptr;
    CInPutPage* inputPage_ = nullptr;
    CPageDlg* outputPage_ = nullptr;
    std::map<int, QPushButton*> buttons_;
    std::map<int, QAction*> actions_;
    std::vector<QMenu*> menus_;
    QMenu* onlineMenu_ = nullptr;

    QTimer* clickTimer_ = nullptr;
    QTimer* clockTimer_ = nullptr;
    QTimer* portWatch_ = nullptr;
    PortPanel* port_ = nullptr;  // the port button's lamp, the port line and the port watch
    StorageWatch storageWatch_;
    QTreeWidgetItem* pendingItem_ = nullptr;
    QTreeWidgetItem* doubleClickedItem_ = nullptr;

    Clock* timeSource_ = &SystemClock();
    SchedulePanel* schedule_ = nullptr;  // the online schedule run, its timers and field
};

}  // namespace kov::ui
