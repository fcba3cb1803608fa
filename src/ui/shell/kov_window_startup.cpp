// The main window's start-up and shutdown.

#include <QCloseEvent>
#include <QLineEdit>
#include <QTimer>

#include "app/link_setup.h"
#include "core/link/command_log.h"
#include "core/link/serial_comm.h"
#include "core/platform/port_list.h"
#include "core/store/card_defaults.h"
#include "core/store/card_records.h"
#include "core/store/language.h"
#include "core/store/names.h"
#include "core/store/project_file.h"
#include "core/store/settings.h"
#include "core/store/state_saver.h"
#include "ui/kit/confirm_dialogs.h"
#include "ui/kit/operator_dialogs.h"
#include "ui/kit/relabel.h"
#include "ui/shell/kov_window.h"

namespace kov::ui {

void CKovDlg::Initialise() {
    AppContext& c = context_;
    const Settings settings(c.programDir);
    c.language.LoadNamedTexts();
    status_->StartClock();
    portWatch_->start();

    log_ = std::make_unique<BrellLog>(c.programDir, kCommandLogName);
    c.link.SetLog(log_.get());

    if (!ReadCardConfiguration(c.programDir / kBoardConfigFileName, c.config))
        status_->FileMessage("IDS_CONFIGURE_FILE", c.programDir / kBoardConfigFileName,
                             MessageIcon::kError);

    port_->ShowPort();
    std::vector<PortEntry> ports;
    EnumerateComPorts(c.programDir, ports);
    const LinkSettings link = settings.ReadLinkSettings();
    port_->Watch().Configure(link.port, settings.ReadHeartbeatSeconds());
    ApplyLinkSettings(c.link, ports, link);
    TogglePort();
    port_->Watch().RestartHeartbeatPeriod();  // the first heartbeat a period after start

    c.names = ReadNames(c.programDir / kNamesFileName);
    if (!c.records.Load(c.config, c.programDir))
        status_->FileMessage("IDS_CONFIGURE_FILE", c.programDir / kDefaultsFileName,
                             MessageIcon::kError);

    cards_->BuildDiagrams();
    FadeEdit()->setText("0");
    cards_->BuildTree();
    log_->WriteLine("Initsystem");

    saver_ = std::make_unique<StateSaver>(c.records, c.stateChanged, c.programDir / kStateFileName);
    saver_->Start();

    // A new installation has never saved a state: nothing to ask and nothing to report,
    // but the pages are filled as after a restore. A state file that exists but cannot be
    // read is still reported.
    const auto stateFile = c.programDir / kStateFileName;
    std::error_code ec;
    const bool stateSaved = std::filesystem::symlink_status(stateFile, ec).type() !=
                            std::filesystem::file_type::not_found;
    const bool restore = !stateSaved || settings.ReadExitMarker() != 0 ||
                         c.dialogs.Question(this, ToQString(c.language.Named("IDS_RESTART")));
    if (restore && stateSaved && !ReadProjectFile(stateFile, c.records).opened)
        status_->FileMessage("IDS_FIND_FILE", stateFile);
    // The pages were made before the records were loaded: they show the records whatever
    // the answer, so no box holds a value the records do not (an untouched box applied
    // later would send it).
    cards_->RefreshAfterRead();
    if (restore)
        settings.WriteExitMarker(0);
    // The restored state is no project file: the window starts untitled and unchanged.
    project_->StartUntitled();

    menu_->Relabel(c.language);
    ApplyTexts();
}

void CKovDlg::closeEvent(QCloseEvent* event) {
    if (closing_) {
        event->accept();
        return;
    }
    // Unsaved changes are asked about instead of the plain exit confirmation: that
    // question's Save and Don't Save confirm the exit too, so nothing is asked twice.
    switch (project_->SaveChangesFirst()) {
        case ProjectCommands::Outcome::kCancelled:
            event->ignore();
            return;
        case ProjectCommands::Outcome::kNothingUnsaved: {
            CTipDlg confirm(context_, this);
            if (context_.dialogs.ShowModal(confirm) != QDialog::Accepted) {
                event->ignore();
                return;
            }
            break;
        }
        case ProjectCommands::Outcome::kSaved:
        case ProjectCommands::Outcome::kDiscarded:
            break;
    }
    Shutdown();
    event->accept();
}

void CKovDlg::Shutdown() {
    closing_ = true;
    StopSchedule();
    sync_->Wait();
    port_->Watch().WaitForHeartbeat();
    status_->StopClock();
    cards_->StopClicks();
    portWatch_->stop();
    if (saver_)
        saver_->Stop();  // one last save of everything changed so far
    saver_.reset();
    Settings(context_.programDir).WriteExitMarker(1);
    if (log_)
        log_->WriteLine("ExitSystem");
    context_.records.Release();
    context_.link.Close();
    context_.link.SetLog(nullptr);
    log_.reset();
}

}  // namespace kov::ui
