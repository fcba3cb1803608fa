/*
 * Runs a loaded schedule against the clock. Start loads the entries into a ScheduleRunner, and
 * each Tick collects fired or skipped events and queues the fired entries. RunPending then carries
 * them out in order: channel switches are sent directly while holding the link's lock, and project
 * entries are opened and synchronised through the host. Status previews the next due entry for the
 * status line, recomputing only when asked or when that time passes.
 */
#include "app/schedule_run.h"

#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

#include "core/link/exchange.h"
#include "core/link/serial_comm.h"
#include "core/schedule/schedule_file.h"
#include "core/schedule/schedule_list.h"

namespace kov {
namespace {

// No due time reaches this value, so after nothing is due Status recomputes only when told to or
// when the clock goes back.
constexpr LocalSeconds kNothingDue = INT64_MAX;

}  // namespace

ScheduleRun::ScheduleRun(CSerialComm& link, ScheduleRunHost& host)
    : link_(link), host_(host), clock_(&SystemClock()) {}

ScheduleRun::~ScheduleRun() = default;

bool ScheduleRun::Start(const std::string& utf8Path) {
    Schedule entries;
    if (!LoadSchedule(std::filesystem::u8path(utf8Path), entries))
        return false;
    // Entries still queued from a previous run are logged and dropped before the new runner
    // replaces it.
    DropPending("a new run started");
    const std::size_t count = entries.size();
    runner_ = std::make_unique<ScheduleRunner>(std::move(entries));
    runner_->Begin(clock_->Now());
    path_ = utf8Path;
    active_ = true;
    ended_ = false;
    Log("run started: " + utf8Path + " (" + std::to_string(count) + " entries)");
    host_.ArmTimer();
    host_.ShowStatus(true);
    return true;
}

void ScheduleRun::Stop() {
    // The timer is stopped before the active check, so a call with no run still stops it.
    host_.StopTimer();
    if (!active_)
        return;
    active_ = false;
    // Stopping also stops what fired and still waited for a synchronisation.
    DropPending("the run was stopped");
    host_.StopRetry();
    Log("run stopped");
    host_.ShowStatus(false);
}

void ScheduleRun::Tick() {
    if (!active_ || !runner_)
        return;
    const std::vector<ScheduleEvent> events = runner_->Tick(clock_->Now());
    for (const ScheduleEvent& event : events) {
        const ScheduleEntry& entry = runner_->Entries()[event.index];
        Log(DescribeEvent(event, entry));
        if (event.kind == ScheduleEventKind::kFire)
            pending_.push_back({event.index, entry});
        else
            Problem("IDS_SCHEDULE_SKIPPED", event.index, {});
    }
    // Pending entries run before End, so the last entry's work is carried out or still queued when
    // the run ends.
    RunPending();
    if (runner_->Ended())
        End();
    else
        host_.ArmTimer();
    if (active_)
        host_.ShowStatus(!events.empty());
}

void ScheduleRun::RunPending() {
    // The loop stops while a synchronisation owns the link; what remains queued waits for a later
    // Tick or retry.
    while (!pending_.empty() && !host_.Synchronising()) {
        auto linkFree = link_.TryLockExchange();
        if (!linkFree.owns_lock()) {  // the offline schedule dialog is reading, for example
            host_.RetrySoon();
            return;
        }
        // Copied because pop_front destroys the queued element right after.
        const PendingEntry pending = pending_.front();
        pending_.pop_front();
        const ScheduleEntry& entry = pending.entry;
        if (entry.method == kMethodChannelSwitch) {
            if (!SendCommand(link_, ChannelSwitchFrame(entry))) {
                Problem("IDS_SCHEDULE_FAILED", pending.index,
                        "the channel switch frame could not be written");
            }
            continue;
        }
        // Released before the host opens the project and synchronises, so the lock is not held
        // across those calls.
        linkFree.unlock();
        if (!host_.OpenProject(entry.scriptPath)) {
            Problem("IDS_SCHEDULE_FAILED", pending.index,
                    "the project file cannot be read: " + entry.scriptPath);
            continue;
        }
        // The loop checks Synchronising() again, so while it reports true the remaining entries
        // stay queued.
        host_.Synchronise();
    }
}

// The last entry of the schedule fired: the run ends as if stopped, but what fired is
// still carried out.
void ScheduleRun::End() {
    host_.StopTimer();
    active_ = false;
    ended_ = true;
    Log("run ended: the last entry fired");
    host_.RunEnded();
}

std::optional<ScheduleRunStatus> ScheduleRun::Status(bool recompute, const Language& language) {
    if (!active_)
        return ScheduleRunStatus{ended_ ? "IDS_SCHEDULE_ENDED" : nullptr, {}};
    const LocalSeconds now = LocalSecondsOf(clock_->Now());
    // The shown text is reused until the next entry's due time arrives; a clock that went back
    // before shownAt_ forces a recompute.
    if (!recompute && now < nextDue_ && now >= shownAt_)
        return std::nullopt;
    shownAt_ = now;
    const auto next = runner_->Preview(now, 1);
    if (next.empty()) {
        nextDue_ = kNothingDue;
        return ScheduleRunStatus{"IDS_SCHEDULE_NONEDUE", {}};
    }
    nextDue_ = next.front().due;
    const ScheduleRow row = ScheduleRowTexts(static_cast<int>(next.front().index),
                                             runner_->Entries()[next.front().index], language);
    return ScheduleRunStatus{"IDS_SCHEDULE_RUNNING",
                             FormatLocalSeconds(FirstShownLocalSecond(next.front().due)) + "  " +
                                 row[0] + ": " + row[4] + " " + row[5]};
}

void ScheduleRun::DropPending(const char* why) {
    for (const PendingEntry& pending : pending_)
        Log("entry " + std::to_string(EntryNumber(pending.index)) + " dropped: " + why);
    pending_.clear();
}

void ScheduleRun::Log(const std::string& line) {
    host_.Log("Schedule: " + line);
}

void ScheduleRun::Problem(const char* key, std::size_t index, const std::string& why) {
    if (!why.empty())
        Log("entry " + std::to_string(EntryNumber(index)) + ": " + why);
    host_.Report(key, EntryNumber(index));
}

}  // namespace kov
