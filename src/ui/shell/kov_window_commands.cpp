// The main window's commands: project files, templates, synchronisation, resets, fades,
// the serial port, the settings dialogs, the language and help.

#include <chrono>
#include <cstring>
#include <optional>

#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>

#include "app/link_setup.h"
#include "app/synchronise.h"
#include "app/templates.h"
#include "core/link/command_log.h"
#include "core/link/commands.h"
#include "core/link/exchange.h"
#include "core/link/serial_comm.h"
#include "core/platform/open_document.h"
#include "core/platform/port_list.h"
#include "core/platform/posix_serial_port.h"
#include "core/store/auto_reset_event.h"
#include "core/store/card_defaults.h"
#include "core/store/card_records.h"
#include "core/store/language.h"
#include "core/store/profile.h"
#include "core/store/project_file.h"
#include "core/store/settings.h"
#include "core/store/state_saver.h"
#include "core/store/tables.h"
#include "core/store/user_manual.h"
#include "ui/dialogs/card_config_dialog.h"
#include "ui/dialogs/comm_settings_dialog.h"
#include "ui/input/base_map_page.h"
#include "ui/input/input_field_host.h"
#include "ui/input/input_page.h"
#include "ui/kit/confirm_dialogs.h"
#include "ui/kit/operator_dialogs.h"
#include "ui/kit/relabel.h"
#include "ui/kit/window_messages.h"
#include "ui/output/output_field_host.h"
#include "ui/output/output_page.h"
#include "ui/schedule/offline_schedule_dialog.h"
#include "ui/shell/kov_window.h"

namespace kov::ui {
namespace {

const QString kMenuOpenFilter = QStringLiteral("KOV-Q730 File(*.scpx)");
const QString kProjectFilter = QStringLiteral("KOV-Q730(*.scpx)");
const QString kProjectSuffix = QStringLiteral("scpx");

}  // namespace

void CKovDlg::SelectFirstInputResolution() {
    const auto first = context_.records.InputCopyOrFirst(0);
    const int code = first ? first->inputResolution.code : 0;
    resolutions_->setCurrentIndex(resolutions_->findData(code));
    // The input diagram shows the frame the cards capture from; a freshly built diagram
    // would otherwise keep its first resolution while the records hold another.
    if (code != 0)
        inputField_->SetResolutionCode(code);
}

int CKovDlg::FirstCardId(bool input) const {
    if (input) {
        const auto first = context_.records.InputCopyOrFirst(0);
        return first ? first->cardId : 0;
    }
    const auto first = context_.records.OutputCopyOrFirst(0);
    return first ? first->cardId : 0;
}

void CKovDlg::RefreshAfterRead() {
    const int firstInput = FirstCardId(true);
    const int firstOutput = FirstCardId(false);
    PostKovMessage(inputPage_, WM_INPUT_CARD_SHOW, firstInput);
    PostKovMessage(outputPage_, WM_OUTPUT_CARD_SHOW, firstOutput);
    SelectFirstInputResolution();
    inputField_->Refresh();
    outputField_->Refresh();
    BringTreeInLine();
    // The visible page keeps its kind; its first card is now the current one everywhere.
    HighlightCard(inputPage_->isVisibleTo(this) ? firstInput : firstOutput);
}

void CKovDlg::OpenProject(bool fromMenu) {
    const QString path = context_.dialogs.OpenFile(
        this, fromMenu ? kMenuOpenFilter : kProjectFilter, kProjectSuffix);
    if (path.isEmpty())
        return;
    const bool opened = ReadProjectFile(path.toStdString(), context_.records).opened;
    if (!opened)
        FileMessage("IDS_FIND_FILE", path.toStdString());
    RefreshAfterRead();
    if (opened)
        ReportStatusKey("IDS_STATUS_OPENED", {path.toStdString()});
}

void CKovDlg::SaveProject() {
    const QString path = context_.dialogs.SaveFile(this, kProjectFilter, kProjectSuffix);
    if (path.isEmpty())
        return;
    if (!WriteProjectFile(path.toStdString(), context_.records.Snapshot())) {
        FileMessage("IDS_SAVE_FAILED", path.toStdString());
        return;
    }
    ReportStatusKey("IDS_STATUS_SAVED", {path.toStdString()});
}

void CKovDlg::AutoAdjust() {
    CAutoImprove confirm(context_, this);
    if (context_.dialogs.ShowModal(confirm) == QDialog::Accepted) {
        context_.editor.AutoAdjustDevice();
    }
}

void CKovDlg::FactoryReset() {
    CDefaultSetup confirm(context_, this);  // its OK sends the factory-reset frame
    if (context_.dialogs.ShowModal(confirm) != QDialog::Accepted)
        return;
    context_.records.Release();
    if (!context_.records.Load(context_.config, context_.programDir))
        FileMessage("IDS_CONFIGURE_FILE", context_.programDir / kDefaultsFileName);
    inputField_->Build();
    SelectFirstInputResolution();
    inputField_->Refresh();
    outputField_->Initialise();
    inputPage_->RefreshAll(0);
    outputPage_->RefreshAll(0);
    BringTreeInLine();
    // The pages show the first records now; the first card of the visible kind becomes
    // the current one, so the page's number agrees with what it shows.
    const int first = FirstCardId(inputPage_->isVisibleTo(this));
    if (first != 0)
        ShowCurrentCard(first);
    context_.editor.MarkChanged();
}

void CKovDlg::OfflineSchedule() {
    COffLineScheduleDLg dialog(context_, this);
    context_.dialogs.ShowModal(dialog);
}

void CKovDlg::InternalBusReset() {
    CIntBusDlg confirm(context_, this);  // its OK sends the internal bus reset frame
    if (context_.dialogs.ShowModal(confirm) != QDialog::Accepted)
        return;
    inputPage_->BaseMapPage()->ResetAllSources();
}

void CKovDlg::OnFadeEdited(const QString& text) {
    const int value = DecimalValue(text.toStdString());
    if (value > kMaxFadeSeconds)
        fadeTime_->setText(QString::asprintf("%d", kMaxFadeSeconds));
    if (value < 0)
        fadeTime_->setText(QString::asprintf("%d", 0));
}

void CKovDlg::Fade(int picture) {
    context_.editor.Fade(picture == 0 ? FadeTarget::kPicture1 : FadeTarget::kPicture2,
                         DecimalValue(fadeTime_->text().toStdString()));
}

void CKovDlg::WatchStorage() {
    std::optional<bool> saveFailing, logDropping;
    if (saver_)
        saveFailing = saver_->Failing();
    if (log_)
        logDropping = log_->Dropping();
    for (const char* key : storageWatch_.Look(saveFailing, logDropping))
        ReportStatusKey(key);
}

void CKovDlg::ConfigureCards() {
    CConfigCardDlg dialog(context_, this);
    connect(&dialog, &CConfigCardDlg::configurationWritten, this, [this](int cards) {
        ReportStatusKey("IDS_STATUS_CONFIGURED", {std::to_string(cards)});
    });
    context_.dialogs.ShowModal(dialog);
}

void CKovDlg::SwitchLanguage(const std::string& name) {
    context_.language.Load(name);
    RelabelMenu();
    menuBar()->update();
    context_.language.LoadNamedTexts();
    ApplyTexts();
    RetranslateStatus();
    BuildTree();
    HighlightCard(CurrentCardId());  // the rebuilt tree selects the current card again
    update();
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
        Message("IDS_Helpstr");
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

void CKovDlg::SynchroniseDevice() {
    if (syncThread_.joinable())
        return;  // one synchronisation at a time
    const RecordsSnapshot snapshot = context_.records.Snapshot();
    const std::vector<bool> inputHidden = HiddenFlags(true);
    const std::vector<bool> outputHidden = HiddenFlags(false);
    const int total = SynchroniseFrameCount(static_cast<int>(snapshot.inputs.size()),
                                            static_cast<int>(snapshot.outputs.size()));
    auto* progress = new QProgressDialog(this);
    progress->setWindowModality(Qt::WindowModal);
    progress->setCancelButton(nullptr);
    progress->setRange(0, total);
    progress->setMinimumDuration(0);
    progress->setLabelText(ToQString(context_.language.Text("IDS_FUNCTION_SYNC")));
    progress->open();
    const auto started = std::chrono::steady_clock::now();
    // The worker owns the link until it is done (the link's lock keeps any other exchange
    // out meanwhile); it reports to the window only through queued calls.
    syncThread_ = std::thread([this, progress, snapshot, inputHidden, outputHidden, started] {
        const SyncResult result = Synchronise(
            context_.link, snapshot, inputHidden, outputHidden, [progress](int done, int) {
                QMetaObject::invokeMethod(
                    progress, [progress, done] { progress->setValue(done); }, Qt::QueuedConnection);
            });
        const auto elapsed = std::chrono::steady_clock::now() - started;
        QMetaObject::invokeMethod(
            this,
            [this, progress, result, elapsed] {
                progress->close();
                progress->deleteLater();
                WaitForSynchronisation();
                ReportSynchronisation(result, elapsed);
                emit synchroniseFinished(result.sent);
            },
            Qt::QueuedConnection);
    });
}

void CKovDlg::ReportSynchronisation(const SyncResult& result,
                                    std::chrono::steady_clock::duration elapsed) {
    if (result.sent < result.total) {
        ReportStatusKey("IDS_STATUS_SYNC_LOST",
                        {std::to_string(result.total - result.sent), std::to_string(result.total)});
        return;
    }
    const double seconds = std::chrono::duration<double>(elapsed).count();
    ReportStatusKey("IDS_STATUS_SYNCED",
                    {std::to_string(result.sent), QString::number(seconds, 'f', 1).toStdString()});
}

void CKovDlg::WaitForSynchronisation() {
    if (syncThread_.joinable())
        syncThread_.join();
}

void CKovDlg::RecallTemplate(int n) {
    const bool opened =
        kov::RecallTemplate(context_.link, context_.records, context_.programDir, n).opened;
    if (!opened)
        FileMessage("IDS_FIND_FILE", TemplatePath(n));
    RefreshAfterRead();
    if (opened)
        ReportStatusKey("IDS_STATUS_RECALLED", {std::to_string(n)});
}

std::filesystem::path CKovDlg::TemplatePath(int n) const {
    return context_.programDir / TemplateFileName(n);
}

void CKovDlg::StoreTemplate(int n) {
    if (!kov::StoreTemplate(context_.link, context_.records, context_.programDir, n)) {
        FileMessage("IDS_SAVE_FAILED", TemplatePath(n));
        return;
    }
    ReportStatusKey("IDS_STATUS_STORED", {std::to_string(n)});
}

}  // namespace kov::ui
