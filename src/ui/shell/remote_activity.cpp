#include "ui/shell/remote_activity.h"

#include "service/schedule_control.h"
#include "ui/kit/app_context.h"
#include "ui/shell/schedule_panel.h"
#include "ui/shell/status_area.h"

namespace kov::ui {

ActivityText DescribeActivity(const ControlActivity& activity) {
    const auto& words = activity.words;
    const std::string& client = activity.client.name;
    if (words.size() == 2 && words[0] == "RECALL")
        return {"IDS_STATUS_REMOTE_RECALLED", {words[1], client}};
    if (words.size() == 2 && words[0] == "STORE")
        return {"IDS_STATUS_REMOTE_STORED", {words[1], client}};
    std::string command;
    for (const std::string& word : words)
        command += (command.empty() ? "" : " ") + word;
    return {"IDS_STATUS_REMOTE_COMMAND", {command, client}};
}

RemoteActivity::RemoteActivity(AppContext& context, StatusArea& status, SchedulePanel& schedule,
                               QObject* parent)
    : QObject(parent),
      context_(context),
      status_(status),
      schedule_(std::make_unique<service::QueuedScheduleControl>(*this, schedule.Run(),
                                                                 context.language)) {
    context_.gate.Commands().SetScheduleControl(schedule_.get());
    // Clients' commands run on the service's threads; the status area is the window's.
    context_.gate.SetActivityListener([this](const ControlActivity& activity) {
        const ActivityText text = DescribeActivity(activity);
        QMetaObject::invokeMethod(
            this, [this, text] { status_.ReportStatusKey(text.key, text.args); },
            Qt::QueuedConnection);
    });
}

RemoteActivity::~RemoteActivity() {
    context_.gate.SetActivityListener({});
    context_.gate.Commands().SetScheduleControl(nullptr);
}

}  // namespace kov::ui
