#pragma once
// The port watch: what the program knows about its serial port beyond the link itself.
// Every tick it looks for a device that vanished (reported once, its port reopened as soon
// as it is back, then a synchronisation is offered), and on an idle line it sends the
// optional heartbeat on a thread of its own and reports a device that stops answering or
// answers again. It also remembers which port the operator asked for and why the last open
// failed, so the port line can name them. The window shows what it reports.

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/heartbeat.h"
#include "app/port_status.h"
#include "core/platform/clock.h"
#include "core/platform/port_list.h"

namespace kov {

class CSerialComm;

// What the watch asks of the window that shows it.
class PortWatchView {
public:
    virtual ~PortWatchView() = default;
    // The port's state changed, or the heartbeat's answer time: show the port again.
    virtual void ShowPort() = 0;
    // Says on the outcome line what happened, by its language key; nullptr clears it.
    virtual void Report(const char* key) = 0;
    // A line for the command log.
    virtual void Log(const std::string& line) = 0;
    // The device is back: ask the operator, after this tick, whether to synchronise now.
    virtual void OfferSynchronisationLater() = 0;
    // Runs work on the window's thread after what it is doing now (the heartbeat's
    // answer comes from a thread of its own).
    virtual void Post(std::function<void()> work) = 0;
    // True while a synchronisation owns the link; the heartbeat then stays away.
    virtual bool Synchronising() const = 0;
};

// Why an open failed, for the message box and the outcome line: the language key of the
// message, "<device>: <system's reason>" and the system's reason alone for the port line.
struct OpenFailureText {
    const char* key = "IDS_OPENCOM";
    std::string reason;
    std::string why;
};

class PortWatch {
public:
    PortWatch(CSerialComm& link, PortWatchView& view);
    ~PortWatch();
    PortWatch(const PortWatch&) = delete;
    PortWatch& operator=(const PortWatch&) = delete;

    // The settings read at start-up: the port number asked for and the heartbeat's period
    // in seconds (0: off).
    void Configure(int configuredPort, int heartbeatSeconds);
    // The first heartbeat comes a whole period after this.
    void RestartHeartbeatPeriod();

    // The serial-port button: closes an open port, else opens the one asked for (a port
    // chosen in the communication dialog becomes the configured one now). False when
    // the open failed; the caller says why and gives the reason to OpenFailed.
    bool Toggle();
    // The communication dialog chose a port; it counts from its next open.
    void PortChosen() { portChoicePending_ = true; }
    // Why the last open failed, shown on the port line until the port opens or closes.
    void OpenFailed(std::string why) { failure_ = std::move(why); }
    // What to say about an open of port portNumber that failed with errno error and the
    // system's reason in words (strerror of error when empty); an error of 0 without a
    // reason (not known) gives IDS_OPENCOM without a reason. A network port is named by
    // its host and port, with IDS_PORT_NETWORK.
    static OpenFailureText DescribeOpenFailure(const std::filesystem::path& programDir,
                                               int portNumber, int error,
                                               const std::string& systemReason = {});

    // One look at the link (every 250 ms); a heartbeat asks the clock of motherBoardId.
    // Does nothing while a worker holds the link.
    void Tick(int motherBoardId);

    // The question after a reconnection is open: no second one is offered meanwhile.
    void SetOffering(bool offering) { offering_ = offering; }

    // Waits for a heartbeat under way to end.
    void WaitForHeartbeat();

    // The port line's status among the listed ports. Remembers where an open port leads,
    // so the line still names it after its device has vanished from the list.
    PortStatus Status(const std::vector<PortEntry>& ports, const std::filesystem::path& programDir);
    // The device went away and its port has not been reopened yet.
    bool AwaitingDevice() const { return awaitingDevice_; }
    // The last heartbeat got no answer.
    bool DeviceSilent() const { return deviceSilent_; }
    // The last heartbeat's answer time in milliseconds (-1: none yet) and when it came,
    // "HH:MM:SS" on the computer's clock.
    long long AnswerMs() const { return answerMs_; }
    const std::string& AnsweredAt() const { return answeredAt_; }

    // The heartbeat's result, on the window's thread.
    void OnHeartbeat(const HeartbeatResult& result);

private:
    // Called with the link's lock held, so the time of the last write is read safely; the
    // lock is let go before the query starts, which takes it only when it is free.
    void StartHeartbeat(std::unique_lock<std::recursive_mutex>& lock, int motherBoardId);

    CSerialComm& link_;
    PortWatchView& view_;
    std::thread heartbeat_;
    int heartbeatSeconds_ = 0;     // 0: no heartbeat
    Clock::TimePoint lastBeat_{};  // on the link's clock
    bool awaitingDevice_ = false;
    bool deviceSilent_ = false;
    bool offering_ = false;
    long long answerMs_ = -1;
    std::string answeredAt_;
    int configuredPort_ = 0;  // the port number the settings ask for
    bool portChoicePending_ = false;
    std::string device_;  // where the last open port led, for the line after it vanished
    int deviceNumber_ = 0;
    std::string failure_;  // why the last open failed
};

}  // namespace kov
