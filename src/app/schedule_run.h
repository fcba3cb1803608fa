#pragma once
// The program's online schedule run: started on a schedule file and stopped by the
// operator, ticked just after every whole second. Each tick fires what fell due and
// carries it out in order: a channel switch goes out at once; a script entry opens its
// project and synchronises, and what fired after it waits until that synchronisation has
// ended, as it waits while another worker holds the link. Nothing fired is dropped except
// by Stop or a new start. The run never asks the operator anything: skips and failures go
// to the command log and the outcome line.

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "core/platform/clock.h"
#include "core/schedule/local_time.h"
#include "core/schedule/schedule_entry.h"
#include "core/schedule/schedule_runner.h"

namespace kov {

class CSerialComm;
class Language;

// What the run asks of the program around it.
class ScheduleRunHost {
public:
    virtual ~ScheduleRunHost() = default;
    // The run's timer: wake just after the next whole second, or no more.
    virtual void ArmTimer() = 0;
    virtual void StopTimer() = 0;
    // The link was busy: call RunPending again a little later, or forget that.
    virtual void RetrySoon() = 0;
    virtual void StopRetry() = 0;
    // A synchronisation is running (the operator's or a script's). When it has ended the
    // host calls RunPending.
    virtual bool Synchronising() const = 0;
    // Opens a script entry's project file as File → Open does, but without any message
    // box; false when it cannot be read.
    virtual bool OpenProject(const std::string& utf8Path) = 0;
    virtual void Synchronise() = 0;
    // A line for the command log.
    virtual void Log(const std::string& line) = 0;
    // Says on the outcome line the text of key with the entry's number for %1.
    virtual void Report(const char* key, int entryNumber) = 0;
    // The run's state or its next entry may have changed: show Status again.
    virtual void ShowStatus(bool recompute) = 0;
    // The last entry fired and ended the run.
    virtual void RunEnded() = 0;
};

// The schedule's field of the status area: the text of key (none: the field is empty),
// with next for its %1 ("2026-12-10 08:00:05  1: <method> <description>").
struct ScheduleRunStatus {
    const char* key = nullptr;
    std::string next;
};

class ScheduleRun {
public:
    ScheduleRun(CSerialComm& link, ScheduleRunHost& host);
    ~ScheduleRun();

    // The clock the run reads (the system clock unless a test gives its own).
    void SetClock(Clock& clock) { clock_ = &clock; }

    // Loads the file and starts the run on it; false, with nothing changed, when the file
    // cannot be read. Entries of a previous run still waiting are dropped.
    bool Start(const std::string& utf8Path);
    // Stops the run and drops what fired and still waits.
    void Stop();
    // Fires what fell due since the last tick and carries it out.
    void Tick();
    // Carries out the fired entries in order, as far as the link and a running
    // synchronisation let it.
    void RunPending();

    bool Active() const { return active_; }
    const std::string& Path() const { return path_; }
    // Fired entries not carried out yet.
    std::size_t Pending() const { return pending_.size(); }

    // The schedule field's text; nothing when it stays as it is (recompute false: the
    // next entry is looked up again only when its time has come or the clock went back).
    std::optional<ScheduleRunStatus> Status(bool recompute, const Language& language);

private:
    struct PendingEntry {
        std::size_t index = 0;
        ScheduleEntry entry;
    };
    void End();
    void DropPending(const char* why);
    void Log(const std::string& line);
    void Problem(const char* key, std::size_t index, const std::string& why);

    CSerialComm& link_;
    ScheduleRunHost& host_;
    Clock* clock_;
    std::unique_ptr<ScheduleRunner> runner_;
    std::string path_;
    bool active_ = false;
    bool ended_ = false;  // the last entry ended the run; said until the next start
    std::deque<PendingEntry> pending_;
    LocalSeconds nextDue_ = 0;
    LocalSeconds shownAt_ = 0;
};

}  // namespace kov
