// The main window's commands that open a dialog of their own: the confirmed device
// commands, the card configuration, the names of cards and templates, the offline
// schedules, the communication monitor, and help.

#include <QPointer>

#include "core/platform/open_document.h"
#include "core/store/card_defaults.h"
#include "core/store/card_records.h"
#include "core/store/language.h"
#include "core/store/settings.h"
#include "core/store/user_manual.h"
#include "ui/dialogs/card_config_dialog.h"
#include "ui/dialogs/names_dialog.h"
#include "ui/input/base_map_page.h"
#include "ui/input/input_page.h"
#include "ui/kit/confirm_dialogs.h"
#include "ui/kit/held_dialog.h"
#include "ui/kit/operator_dialogs.h"
#include "ui/kit/relabel.h"
#include "ui/schedule/offline_schedule_dialog.h"
#include "ui/shell/kov_window.h"

namespace kov::ui {

void CKovDlg::AutoAdjust() {
    CAutoImprove confirm(context_, this);
    if (ShowModalHeld(context_, confirm, "the window asks about an auto adjust") ==
        QDialog::Accepted) {
        context_.editor.AutoAdjustDevice();
    }
}

void CKovDlg::FactoryReset() {
    // The reset replaces every record: unsaved changes are offered for saving first.
    if (project_->SaveChangesFirst() == ProjectCommands::Outcome::kCancelled)
        return;
    CDefaultSetup confirm(context_, this);  // its OK sends the factory-reset frame
    if (ShowModalHeld(context_, confirm, "the window asks about a factory reset") !=
        QDialog::Accepted)
        return;
    context_.records.Release();
    if (!context_.records.Load(context_.config, context_.programDir))
        status_->FileMessage("IDS_CONFIGURE_FILE", context_.programDir / kDefaultsFileName);
    cards_->RefreshAfterDefaults();
    context_.editor.MarkChanged();
    project_->StartUntitled();  // the defaults belong to no project file
}

void CKovDlg::OfflineSchedule() {
    COffLineScheduleDLg dialog(context_, this, &offlineTasks_, clock_);
    ShowModalHeld(context_, dialog, "the window's offline schedule is open");
}

void CKovDlg::InternalBusReset() {
    CIntBusDlg confirm(context_, this);  // its OK sends the internal bus reset frame
    if (ShowModalHeld(context_, confirm, "the window asks about an internal bus reset") !=
        QDialog::Accepted)
        return;
    InputPage()->BaseMapPage()->ResetAllSources();
}

void CKovDlg::ConfigureCards() {
    CConfigCardDlg dialog(context_, this);
    connect(&dialog, &CConfigCardDlg::configurationWritten, this, [this](int cards) {
        status_->ReportStatusKey("IDS_STATUS_CONFIGURED", {std::to_string(cards)});
    });
    ShowModalHeld(context_, dialog, "the window's card configuration is open");
}

void CKovDlg::StoreTemplate(int n) {
    project_->StoreTemplate(n);
    menu_->ShowTemplates();  // the template's stored time
}

void CKovDlg::EditNames(int cardId) {
    CNamesDlg dialog(context_, cardId, this);
    if (context_.dialogs.ShowModal(dialog) != QDialog::Accepted)
        return;
    cards_->ShowNames();
    menu_->ShowTemplates();
}

void CKovDlg::CommunicationMonitor() {
    if (!monitor_) {
        // Not modal: the operator works in the window while the monitor shows the line.
        monitor_ = new CCommMonitorDlg(context_, this);
        monitor_->setAttribute(Qt::WA_DeleteOnClose);
    }
    monitor_->show();
    monitor_->raise();
    monitor_->activateWindow();
}

void CKovDlg::About() {
    CAboutDlg about(this);
    context_.dialogs.ShowModal(about);
}

void CKovDlg::UserManual() {
    const std::string name = Settings(context_.programDir).ReadLanguageName(100, "English");
    const char* file = UserManualFileName(name);
    const std::filesystem::path path = file ? context_.shippedDir / file : std::filesystem::path();
    std::error_code ec;
    if (!file || !std::filesystem::is_regular_file(path, ec)) {
        status_->Message("IDS_Helpstr");
        return;
    }
    // The opener reports later; the window keeps working meanwhile and may be gone by then.
    QPointer<CKovDlg> self(this);
    context_.documents.Open(path, [self, path](const OpenOutcome& outcome) {
        if (self)
            self->ReportManualOutcome(path, outcome);
    });
}

void CKovDlg::ReportManualOutcome(const std::filesystem::path& path, const OpenOutcome& outcome) {
    const Language& language = context_.language;
    switch (outcome.result) {
        case OpenOutcome::Result::kOpened:
            return;
        case OpenOutcome::Result::kNoOpener:
            context_.dialogs.Message(
                this,
                ToQString(language.Text("IDS_HELP_OPEN_FAILED")).arg(ToQString(path.string())),
                MessageIcon::kWarning);
            return;
        case OpenOutcome::Result::kFailed:
            context_.dialogs.Message(
                this,
                ToQString(
                    FillText(language.Text("IDS_HELP_VIEWER_FAILED"),
                             {path.string(), std::to_string(outcome.exitCode), outcome.detail}))
                    .trimmed(),
                MessageIcon::kWarning);
            return;
    }
}

}  // namespace kov::ui
