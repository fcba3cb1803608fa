/*
 * Turns what a control client did into a status-area text and brings it to the window's thread.
 * The constructor gives the gate's commands a queued schedule control bound to the window's
 * schedule run, then installs a listener that runs on the service's threads and queues each
 * description to Report. The destructor removes the listener and the schedule control from the
 * gate before that control is destroyed.
 */
#include "ui/shell/remote_activity.h"

#include <charconv>
#include <system_error>

#include "core/store/language.h"
#include "core/store/names.h"
#include "core/store/template_files.h"
#include "service/schedule_control.h"
#include "ui/kit/app_context.h"
#include "ui/shell/schedule_panel.h"
#include "ui/shell/status_area.h"

namespace kov::ui {
namespace {

// The template a command's word names, or 0.
int TemplateNumberOf(const std::string& word) {
    int n = 0;
    // The whole word must parse as a number that IsTemplateNumber accepts; "3x" and empty words
    // give 0.
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), n);
    return error == std::errc() && end == word.data() + word.size() && IsTemplateNumber(n) ? n : 0;
}

}  // namespace

ActivityText DescribeActivity(const ControlActivity& activity) {
    const auto& words = activity.words;
    const std::string& client = activity.client.name;
    // Only exactly two words starting with RECALL or STORE name a template; for example,
    // {"RECALL", "3"} gives template 3 with args {"3", client}.
    if (words.size() == 2 && words[0] == "RECALL")
        return {"IDS_STATUS_REMOTE_RECALLED", {words[1], client}, TemplateNumberOf(words[1])};
    if (words.size() == 2 && words[0] == "STORE")
        return {"IDS_STATUS_REMOTE_STORED", {words[1], client}, TemplateNumberOf(words[1])};
    std::string command;
    // Any other command is joined with single spaces, so {"A", "B", "C"} becomes "A B C" as %1.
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
    // The schedule control is registered before the listener.
    context_.gate.Commands().SetScheduleControl(schedule_.get());
    // Clients' commands run on the service's threads; the status area is the window's.
    context_.gate.SetActivityListener([this](const ControlActivity& activity) {
        // The description is built on the service's thread and copied into the queued call.
        const ActivityText text = DescribeActivity(activity);
        QMetaObject::invokeMethod(
            this, [this, text] { Report(text); }, Qt::QueuedConnection);
    });
}

void RemoteActivity::Report(const ActivityText& text) {
    const std::string name = context_.names.Template(text.templateNumber);
    // Without a template name or without arguments, the key and arguments are shown as they are.
    // Otherwise %1 becomes the template's numbered name, rebuilt in each language.
    if (name.empty() || text.args.empty()) {
        status_.ReportStatusKey(text.key, text.args);
        return;
    }
    status_.ReportOutcome([text, name](const Language& language) {
        std::vector<std::string> args = text.args;
        args[0] = TemplateNumberText(text.templateNumber, name, language);
        return FillText(language.Text(text.key), args);
    });
}

RemoteActivity::~RemoteActivity() {
    // The listener is cleared before the schedule control is unset, and both before schedule_ is
    // destroyed.
    context_.gate.SetActivityListener({});
    context_.gate.Commands().SetScheduleControl(nullptr);
}

}  // namespace kov::ui
