/*
 * Carries each schedule call to the owner's thread through CallOnThreadOf and waits for it, so
 * these calls use run_ and language_ only on that thread.
 */
#include "service/schedule_control.h"

#include "app/schedule_run.h"
#include "service/thread_call.h"

namespace kov::service {

bool QueuedScheduleControl::StartSchedule(const std::filesystem::path& file, std::string& error) {
    bool started = false;
    // A call that never ran is told apart from a schedule that could not be read.
    if (!CallOnThreadOf(&owner_, [&] { started = run_.Start(file.string()); })) {
        error = "the program is busy or closing";
        return false;
    }
    if (!started)
        error = "cannot read the schedule " + file.string();
    return started;
}

void QueuedScheduleControl::StopSchedule() {
    CallOnThreadOf(&owner_, [&] { run_.Stop(); });
}

std::string QueuedScheduleControl::DescribeSchedule() const {
    std::string text = "schedule=stopped";
    // The text stays "schedule=stopped" also when the call does not run in time.
    CallOnThreadOf(&owner_, [&] {
        if (!run_.Active())
            return;
        text = "schedule=running file=\"" + run_.Path() + "\"";
        const auto status = run_.Status(true, language_);
        if (status && !status->next.empty())
            text += " next=\"" + status->next + "\"";
    });
    return text;
}

}  // namespace kov::service
