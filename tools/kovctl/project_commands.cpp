/*
 * Implements the kovctl project commands and config detect on top of the store and link layers.
 * Each project subcommand first builds the records the program would start with through
 * LoadProgramRecords. ReadProjectFile then applies the named file over those records, and the
 * command acts on the ProjectReadReport: show prints the resulting snapshot, convert writes it
 * out, and check lists what was ignored or where reading stopped. RunProject picks the subcommand
 * from the verb and the exact argument count. RunConfigDetect instead talks to the device through
 * the context's link and writes the detected configuration.
 */
#include "project_commands.h"

#include <cstdio>
#include <iostream>

#include "app/detection.h"
#include "core/link/exchange.h"
#include "core/store/card_inventory.h"
#include "core/store/card_records.h"
#include "core/store/file_io.h"
#include "core/store/project_file.h"
#include "core/store/tables.h"

namespace kovctl {
namespace {

// The program's IDS_FIND_FILE message, naming the file.
int CannotOpen(const std::string& file) {
    // Returns whatever Fail returns, so callers can pass it straight on as the command's exit
    // code.
    return Fail("the file cannot be found or cannot be read: " + file);
}

// Text from a file, made safe to print: other bytes than printable ASCII as \xNN, and at
// most 60 characters.
std::string Printable(std::string_view text) {
    constexpr std::size_t kMaxShown = 60;
    std::string out;
    // The limit counts input bytes, not printed characters: a byte shown as \xNN takes four
    // characters, so 60 such bytes print as 240 characters followed by "...".
    for (std::size_t i = 0; i < text.size() && i < kMaxShown; ++i) {
        // The cast to unsigned char makes bytes at or above 0x80 compare as 128 to 255 rather than
        // as negative values, so they take the escape branch.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char hex[5];
            // Five bytes hold the backslash, the 'x', two hex digits and the terminator, which
            // covers every byte value; 0x1B prints as \x1B.
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    // The ellipsis is added only when bytes were dropped, so a key of exactly 60 bytes prints
    // without it.
    if (text.size() > kMaxShown)
        out += "...";
    return out;
}

// A code missing from the resolution table still gets a label, so it is visibly flagged rather
// than printed bare.
std::string ResolutionLabel(int code) {
    const kov::ResolutionEntry* entry = kov::FindResolution(code);
    return entry != nullptr ? entry->label : "not in the resolution table";
}

// The label shown after a number: resolution or source label, nothing for plain numbers.
template <class Record>
std::string ValueLabel(const kov::ProjectKey<Record>& key, std::int64_t value,
                       std::string (*sourceLabel)(int)) {
    std::string label;
    // Keys of any other role get no label; the function then returns an empty string and the
    // number stands alone.
    if (key.role == kov::KeyRole::kResolution) {
        label = ResolutionLabel(static_cast<int>(value));
    } else if (key.role == kov::KeyRole::kSource) {
        label = sourceLabel(static_cast<int>(value));
        // An empty label from sourceLabel marks an unknown source, which is replaced so that the
        // value is still flagged.
        if (label.empty())
            label = "not in the source list";
    }
    // The label carries a leading blank so it can follow the number directly, as in "= 3 (label)".
    return label.empty() ? "" : " (" + label + ")";
}

// Shared by inputs and outputs: only the key list and the source-label function differ between the
// two record kinds.
template <class Record>
void PrintRecord(const char* kind, const Record& record,
                 std::span<const kov::ProjectKey<Record>> keys, std::string (*sourceLabel)(int)) {
    std::cout << kind << " card " << record.cardId << " (slot " << record.slot << ")\n";
    for (const kov::ProjectKey<Record>& key : keys) {
        // One line per key, in key-list order, each showing the value StoredValue reads from the
        // record for that key.
        const std::int64_t value = kov::StoredValue(record, key);
        std::cout << "  " << key.name << " = " << value << ValueLabel(key, value, sourceLabel)
                  << '\n';
    }
}

int RunShow(Context& context, const std::string& file) {
    kov::CardRecords records;
    // The records are loaded first because the project file is applied on top of them.
    // LoadProgramRecords has already printed the reason when it fails.
    if (!LoadProgramRecords(context, records))
        return kExitFailed;
    const kov::ProjectReadReport report = kov::ReadProjectFile(file, records);
    // Only a file that cannot be opened fails. A read that stopped early still shows what was
    // applied before the stop, after a warning on stderr.
    if (!report.opened)
        return CannotOpen(file);
    WarnStopped(report);
    // The snapshot is taken once, so the inputs, outputs and screen size all print from the same
    // state.
    const kov::RecordsSnapshot snapshot = records.Snapshot();
    for (const kov::InputCardRecord& record : snapshot.inputs) {
        PrintRecord("input", record, kov::InputProjectKeys(), &kov::InputSourceLabel);
    }
    for (const kov::OutputCardRecord& record : snapshot.outputs) {
        PrintRecord("output", record, kov::OutputProjectKeys(), &kov::OutputSourceLabel);
    }
    std::cout << "whole screen = " << snapshot.screen.width << " x " << snapshot.screen.height
              << '\n';
    return kExitOk;
}

// Reading that stops early still converts what the program would hold after opening the
// file (a warning says so); only a file that cannot be read or written fails.
int RunConvert(Context& context, const std::string& in, const std::string& out) {
    kov::CardRecords records;
    if (!LoadProgramRecords(context, records))
        return kExitFailed;
    const kov::ProjectReadReport report = kov::ReadProjectFile(in, records);
    if (!report.opened)
        return CannotOpen(in);
    WarnStopped(report);
    // The snapshot holds the loaded records after the input was applied, not the input's lines
    // themselves.
    if (!kov::WriteProjectFile(out, records.Snapshot()))
        return Fail("cannot write " + out);
    return kExitOk;
}

int RunCheck(Context& context, const std::string& file) {
    kov::CardRecords records;
    if (!LoadProgramRecords(context, records))
        return kExitFailed;
    const kov::ProjectReadReport report = kov::ReadProjectFile(file, records);
    if (!report.opened)
        return CannotOpen(file);
    // Success needs both a clean report and at least one applied key. A clean read that set
    // nothing falls through to the failure path below.
    if (report.Clean() && report.appliedKeys > 0) {
        std::cout << "ok\n";
        return kExitOk;
    }
    for (const kov::IgnoredLine& ignored : report.ignored) {
        // The keys come from the file itself, so they pass through Printable before reaching the
        // terminal.
        std::cout << "line " << ignored.line << ": ignored \"" << Printable(ignored.key)
                  << "\": " << kov::IgnoredReasonText(ignored.reason) << '\n';
    }
    if (report.stopped) {
        // Only one stop can be reported, because reading ends at the first unknown card ID.
        std::cout << "line " << report.stopped->line << ": reading stops: no fitted card has ID "
                  << report.stopped->cardId << "; the rest of the file is not read\n";
    }
    // An empty file, or one of only a byte-order mark or NULs, reads without a fault but
    // is no project: opening it changes nothing.
    if (report.appliedKeys == 0)
        std::cout << "the file sets nothing: no line selects a card or sets a value\n";
    // Every path that reaches here fails, including a file whose only problems are the ignored
    // lines listed above.
    return kExitFailed;
}

}  // namespace

// The board configuration is read before the defaults because records.Load needs it. Each failure
// is reported through Fail here, so callers only return kExitFailed.
bool LoadProgramRecords(const Context& context, kov::CardRecords& records) {
    kov::CardConfiguration config;
    const auto boardConfig = context.Dir() / kov::kBoardConfigFileName;
    if (!kov::ReadCardConfiguration(boardConfig, config)) {
        Fail("cannot read the card configuration " + boardConfig.string());
        return false;
    }
    if (!records.Load(config, context.Dir())) {
        Fail("cannot read the card defaults " + (context.Dir() / kov::kDefaultsFileName).string());
        return false;
    }
    return true;
}

void WarnStopped(const kov::ProjectReadReport& report) {
    if (!report.stopped)
        return;
    std::cerr << "kovctl: warning: reading stopped at line " << report.stopped->line
              << ": no fitted card has ID " << report.stopped->cardId
              << "; the rest of the file was not applied\n";
}

int RunProject(Context& context, const std::vector<std::string>& args) {
    // Argument counts must match exactly: "show a b" has three words and falls through to the
    // usage message.
    if (args.size() == 2 && args[0] == "show")
        return RunShow(context, args[1]);
    if (args.size() == 3 && args[0] == "convert")
        return RunConvert(context, args[1], args[2]);
    if (args.size() == 2 && args[0] == "check")
        return RunCheck(context, args[1]);
    return WrongArguments("project wants show FILE, convert IN OUT or check FILE");
}

int RunConfigDetect(Context& context) {
    kov::CSerialComm* link = context.OpenLink();
    // A null link returns kExitFailed without a message of its own here.
    if (link == nullptr)
        return kExitFailed;
    const auto file = context.Dir() / kov::kBoardConfigFileName;
    const kov::DetectionOutcome outcome = kov::DetectAndWriteConfiguration(*link, file);
    // Both failure results return before the rows are printed, and their messages tell that the
    // file was left unchanged. Only kOk goes on.
    switch (outcome.result) {
        case kov::DetectResult::kNotSent:
            return context.FailExchange("write failed: the detect frame was not sent; " +
                                        file.string() + " left unchanged");
        case kov::DetectResult::kNoValidReply:
            return context.FailExchange("no reply: no valid status reply after " +
                                        std::to_string(kov::kStatusReplyAttempts) + " attempts; " +
                                        file.string() + " left unchanged");
        case kov::DetectResult::kOk:
            break;
    }
    const auto rows = kov::DetectedRows(outcome.ids);
    for (const kov::DetectedRow& row : rows) {
        std::cout << row.shownId << '\t' << row.slot << '\t'
                  << (row.input ? "InputCard" : "OutputCard") << '\n';
    }
    // An empty row list is not a failure; it still goes on to the write check below.
    if (rows.empty())
        std::cout << "no cards detected\n";
    if (!outcome.written) {
        return Fail("cannot write " + file.string() +
                    (kov::IsReadable(file)
                         ? " (is the disk full or the folder read-only?)"
                         : " (the file must already exist; it is never created)"));
    }
    std::cout << "written to " << file.string() << '\n';
    return kExitOk;
}

}  // namespace kovctl
