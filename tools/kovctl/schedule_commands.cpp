/*
 * Implements kovctl schedule show, check, next and run against a file read through ReadSchedule.
 * show and check only parse the file. next previews upcoming events with ScheduleRunner::Preview
 * and needs no link. run opens the link and drives a ScheduleRunner in the foreground, ticking
 * once a second; each fired entry either sends a channel-switch frame or synchronises its script
 * file. RunSchedule dispatches and passes the words after FILE only to next.
 */
#include "schedule_commands.h"

#include <iostream>
#include <thread>

#include "core/link/exchange.h"
#include "core/schedule/schedule_file.h"
#include "core/schedule/schedule_list.h"
#include "core/schedule/schedule_runner.h"
#include "core/store/file_io.h"
#include "link_commands.h"
#include "sync_commands.h"

namespace kovctl {
namespace {

// Number of events next lists when --count is not given.
constexpr int kDefaultNextCount = 10;
// Upper bound that --count is checked against, through ParseNumber's range.
constexpr int kMaxNextCount = 10000;

// A bad line does not fail the read: lines the parser skips come back in the text's skipped list.
// Only an unreadable file yields nothing, after its message is printed.
std::optional<kov::ScheduleText> ReadSchedule(const std::string& file) {
    const auto bytes = kov::ReadWholeFile(file);
    if (!bytes) {
        Fail("the file cannot be found or cannot be read: " + file);
        return std::nullopt;
    }
    return kov::ParseScheduleFile(*bytes);
}

int RunShow(Context& context, const std::string& file) {
    const auto text = ReadSchedule(file);
    if (!text)
        return kExitFailed;
    kov::Language language(context.Folders());
    language.Load("");
    std::string heading;
    // The headings are the language's texts for each column key, joined by tabs in the same order
    // as the row cells below.
    for (const char* key : kov::kScheduleColumnKeys)
        heading += (heading.empty() ? "" : "\t") + language.Text(key);
    std::cout << heading << '\n';
    for (std::size_t i = 0; i < text->entries.size(); ++i) {
        const kov::ScheduleRow row =
            kov::ScheduleRowTexts(static_cast<int>(i), text->entries[i], language);
        for (std::size_t c = 0; c < row.size(); ++c)
            std::cout << (c == 0 ? "" : "\t") << row[c];
        std::cout << '\n';
    }
    return kExitOk;
}

int RunCheck(const std::string& file) {
    const auto text = ReadSchedule(file);
    if (!text)
        return kExitFailed;
    int problems = 0;
    for (const kov::SkippedLine& skipped : text->skipped) {
        std::cout << "line " << skipped.line << ": skipped by the reader: " << skipped.reason
                  << '\n';
        ++problems;
    }
    for (std::size_t i = 0; i < text->entries.size(); ++i) {
        const kov::ScheduleEntry& entry = text->entries[i];
        std::optional<std::string> problem = kov::EntryProblem(entry);
        // The script check runs only when EntryProblem found nothing, so each entry reports at
        // most one problem.
        if (!problem && entry.method == kov::kMethodScript &&
            !kov::IsReadable(std::filesystem::u8path(entry.scriptPath)))
            problem = "the script file cannot be found or cannot be read: " + entry.scriptPath;
        if (problem) {
            // lines[i] is the file line of entry i, and EntryNumber(i) is the number shown for
            // that entry.
            std::cout << "line " << text->lines[i] << " (entry " << kov::EntryNumber(i)
                      << "): cannot run: " << *problem << '\n';
            ++problems;
        }
    }
    // Skipped lines and unrunnable entries both count, so any one of either fails the check.
    if (problems > 0)
        return kExitFailed;
    std::cout << "ok: " << text->entries.size() << " entries\n";
    return kExitOk;
}

int RunNext(const std::string& file, const std::vector<std::string>& options) {
    kov::LocalSeconds from = kov::LocalSecondsOf(kov::SystemClock().Now());
    int count = kDefaultNextCount;
    // Options come in pairs, so i steps by two. A trailing option without a value, such as
    // "--count" alone, is rejected.
    for (std::size_t i = 0; i < options.size(); i += 2) {
        if (i + 1 >= options.size())
            return WrongArguments(options[i] + " needs a value");
        // A repeated option keeps its last value.
        if (options[i] == "--from") {
            const auto parsed = kov::ParseLocalSeconds(options[i + 1]);
            if (!parsed)
                return Fail("--from wants a local time \"YYYY-MM-DD HH:MM:SS\": " + options[i + 1]);
            from = *parsed;
        } else if (options[i] == "--count") {
            const auto parsed = ParseNumber(options[i + 1], 1, kMaxNextCount);
            if (!parsed)
                return Fail("--count wants a number from 1 to " + std::to_string(kMaxNextCount));
            count = *parsed;
        } else {
            return WrongArguments("schedule next: unknown option " + options[i]);
        }
    }
    // The options are checked before the file is read, so a bad option fails even when the file is
    // missing.
    const auto text = ReadSchedule(file);
    if (!text)
        return kExitFailed;
    const kov::ScheduleRunner runner(text->entries);
    // count is at least 1 here, either from the default or from ParseNumber's range.
    const auto events = runner.Preview(from, static_cast<std::size_t>(count));
    for (const kov::ScheduleEvent& event : events)
        std::cout << kov::DescribeEvent(event, text->entries[event.index]) << '\n';
    if (events.empty())
        std::cout << "nothing fires after " << kov::FormatLocalSeconds(from) << '\n';
    return kExitOk;
}

// Sleeps until just after the next whole second, waking early when a stop is requested.
void SleepToNextSecond() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    // At 12:00:00.999 the extra 1 ms gives 12:00:01.000, ceil keeps 12:00:01 and the target is
    // 12:00:01.002. At exactly 12:00:01.000 the 1 ms pushes ceil on to 12:00:02, so the wake never
    // lands on the current second.
    const auto target = ceil<seconds>(now + milliseconds(1)) + milliseconds(2);
    // Sleeps at most 100 ms at a time, so a stop request ends the wait within about that time.
    while (!StopRequested() && system_clock::now() < target)
        std::this_thread::sleep_for(
            std::min<system_clock::duration>(target - system_clock::now(), milliseconds(100)));
}

void Record(kov::CSerialComm& link, const std::string& line) {
    std::cout << line << std::endl;
    // Each line goes to stdout and, when the link has a log, into that log with the prefix
    // "Schedule: ".
    if (link.Log() != nullptr)
        link.Log()->WriteLine("Schedule: " + line);
}

int RunForeground(Context& context, const std::string& file) {
    const auto text = ReadSchedule(file);
    if (!text)
        return kExitFailed;
    // An empty schedule fails before the port is opened.
    if (text->entries.empty())
        return Fail("the schedule has no entries: " + file);
    kov::CSerialComm* link = context.OpenLink();
    if (link == nullptr)
        return kExitFailed;
    StopOnSignals();
    kov::ScheduleRunner runner(text->entries);
    // Begin fixes the start time; each Tick then reports the events due up to the time it is
    // given.
    runner.Begin(kov::SystemClock().Now());
    Record(*link,
           "run started: " + file + " (" + std::to_string(text->entries.size()) + " entries)");
    while (!StopRequested() && !runner.Ended()) {
        // A synchronisation that takes seconds delays the next tick, which then looks at
        // every second it missed.
        for (const kov::ScheduleEvent& event : runner.Tick(kov::SystemClock().Now())) {
            const kov::ScheduleEntry& entry = text->entries[event.index];
            Record(*link, kov::DescribeEvent(event, entry));
            // Only fire events act on the rack; other kinds are only recorded.
            if (event.kind != kov::ScheduleEventKind::kFire)
                continue;
            if (entry.method == kov::kMethodChannelSwitch) {
                kov::SendCommand(*link, kov::ChannelSwitchFrame(entry));
            } else if (SynchroniseFile(context, &entry.scriptPath) != kExitOk) {
                Record(*link, "entry " + std::to_string(kov::EntryNumber(event.index)) +
                                  ": the script could not be synchronised");
            }
        }
        // No sleep after the last entry, so the loop ends at once.
        if (!runner.Ended())
            SleepToNextSecond();
    }
    Record(*link, runner.Ended() ? "run ended: the last entry fired" : "run stopped");
    return kExitOk;
}

}  // namespace

int RunSchedule(Context& context, const std::vector<std::string>& args) {
    constexpr const char* kWants = "schedule wants show|check|next|run FILE";
    if (args.size() < 2)
        return WrongArguments(kWants);
    const std::string& verb = args[0];
    const std::string& file = args[1];
    // next is checked before the exact-count test because it accepts options after FILE.
    if (verb == "next")
        return RunNext(file, {args.begin() + 2, args.end()});
    if (args.size() != 2)
        return WrongArguments("schedule " + verb + " takes one FILE");
    if (verb == "show")
        return RunShow(context, file);
    if (verb == "check")
        return RunCheck(file);
    if (verb == "run")
        return RunForeground(context, file);
    return WrongArguments(kWants);
}

}  // namespace kovctl
