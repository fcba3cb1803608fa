#pragma once
// The window's side of a synchronisation: the progress dialog while the worker sends, and
// the report in the status area once it is done. The worker (SyncRunner) reports on its own
// thread; this posts its reports to the window's thread.

#include <QObject>

#include <chrono>
#include <functional>
#include <vector>

#include "app/control_gate.h"
#include "app/sync_runner.h"

class QWidget;

namespace kov::ui {

struct AppContext;
class StatusArea;

struct SyncPanelHooks {
    // Which cells of the input (true) or output diagram are hidden, in record order.
    std::function<std::vector<bool>(bool input)> hiddenFlags;
    // Runs on the window's thread after the report, with the frames sent.
    std::function<void(int framesSent)> finished;
};

class SyncPanel final : public QObject {
    Q_OBJECT

public:
    SyncPanel(AppContext& context, QWidget& window, StatusArea& status, SyncPanelHooks hooks);

    // Sends the records to the device on the worker; nothing while a run is under way.
    void Start();
    bool Busy() const { return runner_.Busy(); }
    // Lets a run under way finish (its report is then dropped with the window).
    void Wait() { runner_.Wait(); }

private:
    // Says in the status area how a synchronisation ended.
    void Report(const SyncResult& result, std::chrono::steady_clock::duration elapsed);

    AppContext& context_;
    QWidget& window_;
    StatusArea& status_;
    SyncPanelHooks hooks_;
    SyncRunner runner_;
    // Keeps remote clients' frames off the line while a run sends.
    ControlGate::Hold hold_;
};

}  // namespace kov::ui
