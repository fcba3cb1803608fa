#pragma once
// The window's side of the control service: says in the status area what a remote client
// changed ("Template 3 recalled by 192.0.2.7"), and lets clients start and stop the
// window's online schedule.

#include <QObject>

#include <memory>

#include "app/control_gate.h"

namespace kov::service {
class QueuedScheduleControl;
}

namespace kov::ui {

struct AppContext;
class SchedulePanel;
class StatusArea;

// The status-area text of what a client did: its language key and the texts for %1 and
// %2; the template it recalled or stored (0 for any other command), whose name is added.
struct ActivityText {
    const char* key = nullptr;
    std::vector<std::string> args;
    int templateNumber = 0;
};
ActivityText DescribeActivity(const ControlActivity& activity);

class RemoteActivity final : public QObject {
    Q_OBJECT

public:
    RemoteActivity(AppContext& context, StatusArea& status, SchedulePanel& schedule,
                   QObject* parent);
    ~RemoteActivity() override;

private:
    // Says the text in the status area (on the window's thread).
    void Report(const ActivityText& text);

    AppContext& context_;
    StatusArea& status_;
    std::unique_ptr<service::QueuedScheduleControl> schedule_;
};

}  // namespace kov::ui
