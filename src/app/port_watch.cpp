/*
 * Tick runs on the window's thread under a non-blocking try of the link's exchange lock. It
 * notices hang-ups, reports a vanished device once and reopens its port, and on an idle line
 * starts a heartbeat thread. That thread posts its result back through the view, and OnHeartbeat
 * joins it before updating the silent flag and the answer time. Status combines the link's state
 * with these flags and the remembered device to build the port line.
 */
#include "app/port_watch.h"

#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>

#include "core/link/serial_comm.h"
#include "core/platform/network_address.h"
#include "core/platform/posix_serial_port.h"

namespace kov {
namespace {

// The computer's time of day, "HH:MM:SS".
std::string TimeOfDay() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}

}  // namespace

PortWatch::PortWatch(CSerialComm& link, PortWatchView& view) : link_(link), view_(view) {}

PortWatch::~PortWatch() {
    // The heartbeat thread captures this, so it must end before the members it uses go away.
    WaitForHeartbeat();
}

void PortWatch::Configure(int configuredPort, int heartbeatSeconds) {
    configuredPort_ = configuredPort;
    heartbeatSeconds_ = heartbeatSeconds;
}

void PortWatch::RestartHeartbeatPeriod() {
    lastBeat_ = link_.GetClock().Now();
}

bool PortWatch::Toggle() {
    failure_.clear();
    if (link_.IsOpen()) {
        link_.Close();
        return true;
    }
    // With this cleared, the next Tick treats an open port as the operator's own rather than as a
    // reconnection to report.
    awaitingDevice_ = false;  // the operator takes over from the watcher
    if (portChoicePending_) {
        // The dialog already stored its choice in link_.portNumber; this open makes it the
        // configured port.
        configuredPort_ = link_.portNumber;
        portChoicePending_ = false;
    }
    return link_.Open();
}

OpenFailureText PortWatch::DescribeOpenFailure(const std::filesystem::path& programDir,
                                               int portNumber, int error,
                                               const std::string& systemReason) {
    OpenFailureText text;
    if (error == 0 && systemReason.empty())
        return text;
    std::string device = PortDevicePath(programDir, portNumber);
    text.why = systemReason.empty() ? std::string(std::strerror(error)) : systemReason;
    if (const auto address = ParseNetworkAddress(device)) {
        text.key = "IDS_PORT_NETWORK";
        text.reason = address->HostPort() + ": " + text.why;
        return text;
    }
    // Indexed by the value of ClassifyOpenError, so this order follows that enumeration's order.
    static constexpr const char* kKeys[] = {"IDS_PORT_MISSING", "IDS_PORT_DENIED", "IDS_PORT_BUSY",
                                            "IDS_OPENCOM"};
    text.key = kKeys[static_cast<int>(ClassifyOpenError(error))];
    if (device.empty())
        device = "COM" + std::to_string(portNumber);
    text.reason = device + ": " + text.why;
    return text;
}

void PortWatch::Tick(int motherBoardId) {
    auto lock = link_.TryLockExchange();
    if (!lock.owns_lock())
        return;           // a worker is using the link; look again at the next tick
    link_.CheckHangUp();  // a device that vanished while the line was idle
    if (link_.Disconnected()) {
        if (!awaitingDevice_) {
            awaitingDevice_ = true;
            deviceSilent_ = false;
            view_.ShowPort();
            view_.Report("IDS_DEVICE_GONE");
            view_.Log("Device disconnected");
        }
        // When the reopen fails, the next tick tries again, and the report is not repeated because
        // awaitingDevice_ stays true.
        if (!link_.Reopen())
            return;
    }
    if (!awaitingDevice_) {
        StartHeartbeat(lock, motherBoardId);
        return;
    }
    awaitingDevice_ = false;
    // The reconnection counts as fresh contact, so the heartbeat waits a whole period after it.
    lastBeat_ = link_.GetClock().Now();
    view_.ShowPort();
    const bool open = link_.IsOpen();
    // The lock is released before the view is called, so the reports and the offer run without
    // holding the link.
    lock.unlock();
    if (!open) {  // the operator closed the port meanwhile
        view_.Report(nullptr);
        return;
    }
    view_.Log("Device reconnected");
    view_.Report("IDS_DEVICE_BACK");
    if (!offering_)
        view_.OfferSynchronisationLater();
}

void PortWatch::StartHeartbeat(std::unique_lock<std::recursive_mutex>& lock, int motherBoardId) {
    const Clock::TimePoint now = link_.GetClock().Now();
    // At most one heartbeat runs at a time: a joinable thread means OnHeartbeat has not yet
    // handled the previous result.
    if (heartbeat_.joinable() || view_.Synchronising() || !link_.IsOpen() ||
        !HeartbeatDue(heartbeatSeconds_, now, link_.LastWriteTime(), lastBeat_)) {
        return;
    }
    // Set even when the query is later skipped as busy, so the next try comes a whole period
    // later.
    lastBeat_ = now;
    lock.unlock();
    const auto board = static_cast<std::uint8_t>(motherBoardId);
    heartbeat_ = std::thread([this, board] {
        const HeartbeatResult result = BeatOnce(link_, board);
        // The result goes back to the window's thread, where OnHeartbeat joins this thread.
        view_.Post([this, result] { OnHeartbeat(result); });
    });
}

void PortWatch::OnHeartbeat(const HeartbeatResult& result) {
    WaitForHeartbeat();
    // Not asked (the link was busy), or the query failed because the device vanished: the
    // watcher reports that.
    if (!result.asked || !link_.IsOpen())
        return;
    if (result.answered) {
        answerMs_ = result.answerTime.count();
        answeredAt_ = TimeOfDay();
    }
    // An answer while not silent, or no answer while already silent, only refreshes the line, so
    // each transition is reported once.
    if (result.answered == !deviceSilent_) {
        view_.ShowPort();  // the answer time
        return;
    }
    deviceSilent_ = !result.answered;
    view_.ShowPort();
    view_.Report(deviceSilent_ ? "IDS_DEVICE_SILENT" : "IDS_DEVICE_ANSWERS");
    view_.Log(deviceSilent_ ? "Device not answering" : "Device answering again");
}

void PortWatch::WaitForHeartbeat() {
    if (heartbeat_.joinable())
        heartbeat_.join();
}

PortStatus PortWatch::Status(const std::vector<PortEntry>& ports,
                             const std::filesystem::path& programDir) {
    // An open port, or one whose device vanished, is named by the number it was opened
    // with; a port chosen in the communication dialog meanwhile counts from its next open.
    const bool holding = link_.IsOpen() || awaitingDevice_;
    const int number = holding ? link_.OpenedPortNumber() : link_.portNumber;
    // A pending dialog choice on a closed port is shown as the configured port, so no fall-back
    // appears before its open.
    const int configured = holding || !portChoicePending_ ? configuredPort_ : link_.portNumber;
    PortStatus status = DescribePort(ports, programDir, configured, number);
    if (status.device.empty() && number == deviceNumber_)
        status.device = device_;  // a vanished device is no longer listed
    if (link_.IsOpen()) {
        status.state = deviceSilent_ ? PortState::kSilent : PortState::kOpen;
        device_ = status.device;
        deviceNumber_ = number;
    } else if (awaitingDevice_) {
        status.state = PortState::kGone;
    } else if (!failure_.empty()) {
        status.state = PortState::kFailed;
        status.reason = failure_;
    }
    return status;
}

}  // namespace kov
