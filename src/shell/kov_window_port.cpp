// The main window's serial port: the port button, the communication settings, the port
// watcher that notices a vanished device and reopens it, and the optional heartbeat.

#include <cstring>

#include <QDateTime>

#include "link/command_log.h"
#include "link/heartbeat.h"
#include "link/serial_comm.h"
#include "platform/port_list.h"
#include "platform/posix_serial_port.h"
#include "shell/kov_window.h"
#include "shell/operator_dialogs.h"
#include "store/comm_settings_dialog.h"
#include "store/language.h"
#include "store/settings.h"
#include "widgets/relabel.h"

namespace kov::ui {

void CKovDlg::TogglePort() {
    CSerialComm& link = context_.link;
    if (link.portNumber == 0 || link.portNumber >= 255) {
        context_.dialogs.Message(this, ToQString(context_.language.Text("IDS_COMEXIST")),
                                 MessageIcon::kWarning);
        return;
    }
    portFailure_.clear();
    if (link.IsOpen()) {
        link.Close();
    } else {
        awaitingDevice_ = false;  // the operator takes over from the watcher
        if (portChoicePending_) {
            // The port chosen in the communication dialog is the configured one from now on.
            configuredPort_ = link.portNumber;
            portChoicePending_ = false;
        }
        if (!link.Open())
            ReportOpenFailure();
    }
    ShowPortImage();
}

// The port line shows the failure before the message box, which waits for the operator.
void CKovDlg::ReportOpenFailure() {
    const CSerialComm& link = context_.link;
    const int error = link.LastOpenError();
    if (error == 0) {
        portFailure_ = context_.language.Text("IDS_OPENCOM");
        ShowPortImage();
        context_.dialogs.Message(this, ToQString(portFailure_), MessageIcon::kWarning);
        return;
    }
    static constexpr const char* kKeys[] = {"IDS_PORT_MISSING", "IDS_PORT_DENIED", "IDS_PORT_BUSY",
                                            "IDS_OPENCOM"};
    const char* key = kKeys[static_cast<int>(ClassifyOpenError(error))];
    std::string device = PortDevicePath(context_.programDir, link.portNumber);
    if (device.empty())
        device = "COM" + std::to_string(link.portNumber);
    const std::string reason = device + ": " + std::strerror(error);
    const std::string text = context_.language.Text(key);
    portFailure_ = std::strerror(error);
    ShowPortImage();
    ReportOutcome([key, reason](const Language& language) {
        return language.Text(key) + " (" + reason + ")";
    });
    context_.dialogs.Message(this, ToQString(text + "\n\n" + reason), MessageIcon::kWarning);
}

void CKovDlg::WatchPort() {
    CSerialComm& link = context_.link;
    auto lock = link.TryLockExchange();
    if (!lock.owns_lock())
        return;          // a worker is using the link; look again at the next tick
    link.CheckHangUp();  // a device that vanished while the line was idle
    if (link.Disconnected()) {
        if (!awaitingDevice_) {
            awaitingDevice_ = true;
            deviceSilent_ = false;
            ShowPortImage();
            ReportStatusKey("IDS_DEVICE_GONE");
            if (log_)
                log_->WriteLine("Device disconnected");
        }
        if (!link.Reopen())
            return;
    }
    if (!awaitingDevice_) {
        StartHeartbeat(lock);
        return;
    }
    awaitingDevice_ = false;
    lastBeat_ = link.GetClock().Now();
    ShowPortImage();
    const bool open = link.IsOpen();
    lock.unlock();
    if (!open) {  // the operator closed the port meanwhile
        ReportStatus(std::string());
        return;
    }
    if (log_)
        log_->WriteLine("Device reconnected");
    ReportStatusKey("IDS_DEVICE_BACK");
    // Asked outside this timer's tick: Qt does not fire a timer again while its handler
    // waits in a message box, and the watcher must go on watching meanwhile.
    if (!offeringSync_)
        QMetaObject::invokeMethod(this, &CKovDlg::OfferSynchronisation, Qt::QueuedConnection);
}

void CKovDlg::OfferSynchronisation() {
    offeringSync_ = true;
    const bool synchronise =
        context_.dialogs.Question(this, ToQString(context_.language.Text("IDS_DEVICE_BACK")));
    offeringSync_ = false;
    if (synchronise)
        SynchroniseDevice();
    else
        ReportStatusKey("IDS_DEVICE_BACK_UNSYNCED");
}

// Called by the watcher with the link's lock held, so the time of the last write is read
// safely; the lock is let go before the query starts on its own thread, which takes the
// lock only when it is free.
void CKovDlg::StartHeartbeat(std::unique_lock<std::recursive_mutex>& lock) {
    CSerialComm& link = context_.link;
    const Clock::TimePoint now = link.GetClock().Now();
    if (heartbeatThread_.joinable() || syncThread_.joinable() || !link.IsOpen() ||
        !HeartbeatDue(heartbeatSeconds_, now, link.LastWriteTime(), lastBeat_)) {
        return;
    }
    lastBeat_ = now;
    lock.unlock();
    const auto motherBoard = static_cast<std::uint8_t>(context_.config.motherBoardId);
    heartbeatThread_ = std::thread([this, motherBoard] {
        const HeartbeatResult result = BeatOnce(context_.link, motherBoard);
        QMetaObject::invokeMethod(
            this, [this, result] { OnHeartbeat(result); }, Qt::QueuedConnection);
    });
}

void CKovDlg::OnHeartbeat(const HeartbeatResult& result) {
    WaitForHeartbeat();
    // Not asked (the link was busy), or the query failed because the device vanished: the
    // watcher reports that.
    if (!result.asked || !context_.link.IsOpen())
        return;
    if (result.answered) {
        heartbeatAnswerMs_ = result.answerTime.count();
        heartbeatAnsweredAt_ = QDateTime::currentDateTime().toString("HH:mm:ss").toStdString();
    }
    if (result.answered == !deviceSilent_) {
        ShowPortImage();  // the tooltip's answer time
        return;
    }
    deviceSilent_ = !result.answered;
    ShowPortImage();
    ReportStatusKey(deviceSilent_ ? "IDS_DEVICE_SILENT" : "IDS_DEVICE_ANSWERS");
    if (log_)
        log_->WriteLine(deviceSilent_ ? "Device not answering" : "Device answering again");
}

void CKovDlg::WaitForHeartbeat() {
    if (heartbeatThread_.joinable())
        heartbeatThread_.join();
}

void CKovDlg::CommunicationSettings() {
    CdlgComn dialog(context_, this);
    if (context_.dialogs.ShowModal(dialog) != QDialog::Accepted)
        return;  // Cancel changes nothing
    // The port chosen there is the one asked for from its next open on.
    portChoicePending_ = true;
    ShowPortImage();
}

}  // namespace kov::ui
