// The control service's commands that act on the whole device or on files: synchronise,
// open and save a project, the device clock, detection, factory reset and the schedule.

#include <algorithm>
#include <charconv>

#include "app/control_commands.h"
#include "app/detection.h"
#include "app/device_queries.h"
#include "app/synchronise.h"
#include "core/link/commands.h"
#include "core/link/exchange.h"
#include "core/link/frame.h"
#include "core/link/serial_comm.h"
#include "core/schedule/local_time.h"
#include "core/schedule/offline_task.h"
#include "core/store/card_inventory.h"
#include "core/store/card_records.h"
#include "core/store/project_file.h"

namespace kov {
namespace {

// ClientFile compares this suffix case-insensitively, so .SCPX also passes.
constexpr std::string_view kProjectSuffix = ".scpx";

// Gives one comma-separated value per slot, all kSlotCount of them in slot order, so the reply
// lists every slot's ID as detection returned it.
std::string SlotList(const std::array<int, kSlotCount>& ids) {
    std::string text;
    for (const int id : ids)
        text += (text.empty() ? "" : ",") + std::to_string(id);
    return text;
}

// A file name as a reply's value: in double quotes when it holds a space, so the reply
// stays a list of key=value words.
std::string FileValue(const std::filesystem::path& path) {
    // Only the final name goes out, without its directory, so a reply built with it shows no
    // folder.
    const std::string name = path.filename().string();
    return name.find_first_of(" \t") == std::string::npos ? name : "\"" + name + "\"";
}

// True only for exactly two words whose second is CONFIRM in any case: "DETECT confirm" passes,
// but "DETECT CONFIRM now" does not.
bool ConfirmWord(const std::vector<std::string>& words) {
    return words.size() == 2 && UpperWord(words[1]) == "CONFIRM";
}

}  // namespace

// A local client may name any path, and a relative one is taken from the program directory. A
// network client's word must be a bare file name with no '/', not "." or "..", and must end in
// .scpx after at least one other byte. So "show.SCPX" passes, while "../show.scpx", "a/b.scpx" and
// ".scpx" do not.
std::optional<std::filesystem::path> ControlCommands::ClientFile(const std::string& name,
                                                                 const ControlClient& client,
                                                                 std::string& error) const {
    const std::filesystem::path path = std::filesystem::u8path(name);
    if (name.empty()) {
        error = "no file named";
        return std::nullopt;
    }
    if (client.local)
        return path.is_absolute() ? path : programDir_ / path;
    // A client on the network reaches project files of the program directory only: a
    // plain name, no folder, ending in .scpx.
    const bool plain = path == path.filename() && name.find('/') == std::string::npos &&
                       name != "." && name != "..";
    const bool project = name.size() > kProjectSuffix.size() &&
                         UpperWord(name.substr(name.size() - kProjectSuffix.size())) ==
                             UpperWord(std::string(kProjectSuffix));
    if (!plain || !project) {
        error = "a network client names a project file (*.scpx) of the program directory";
        return std::nullopt;
    }
    return programDir_ / path;
}

// Reads into the editor's live records; RecordsReplaced then tells the window and subscribers that
// the tables changed. The reply counts the ignored entries and, when reading stopped early, names
// the line where it stopped.
ControlReply ControlCommands::Open(const std::vector<std::string>& words,
                                   const ControlClient& client) {
    if (words.size() != 2)
        return ControlReply::Error("syntax", "OPEN <file>");
    std::string error;
    const auto path = ClientFile(words[1], client, error);
    if (!path)
        return ControlReply::Error("bad-value", error);
    const ProjectReadReport report = ReadProjectFile(*path, editor_.Records());
    if (!report.opened)
        return ControlReply::Error("failed", "cannot read " + path->string());
    editor_.RecordsReplaced(EditOrigin::kRemote);
    std::string text =
        "file=" + FileValue(*path) + " ignored=" + std::to_string(report.ignored.size());
    if (report.stopped)
        text += " stopped-at-line=" + std::to_string(report.stopped->line);
    return ControlReply::Ok(text);
}

// Writes a snapshot, so the records stay as they are and no change is announced.
ControlReply ControlCommands::Save(const std::vector<std::string>& words,
                                   const ControlClient& client) {
    if (words.size() != 2)
        return ControlReply::Error("syntax", "SAVE <file>");
    std::string error;
    const auto path = ClientFile(words[1], client, error);
    if (!path)
        return ControlReply::Error("bad-value", error);
    if (!WriteProjectFile(*path, editor_.Records().Snapshot()))
        return ControlReply::Error("failed", "cannot write " + path->string());
    return ControlReply::Ok("file=" + FileValue(*path));
}

// With a file, OPEN runs first under the same file rules, and its error becomes the reply. The
// port is checked only after that, so with a closed port the opened file is still in the records.
// Any count short of the total answers failed with both numbers, as in "sent=10 total=12".
ControlReply ControlCommands::Sync(const std::vector<std::string>& words,
                                   const ControlClient& client) {
    if (words.size() > 2)
        return ControlReply::Error("syntax", "SYNC [<file>]");
    if (words.size() == 2) {
        const ControlReply opened = Open(words, client);
        if (!opened.ok)
            return opened;
    }
    if (!link_.IsOpen())
        return ControlReply::Error("failed", "the port is closed");
    const SyncResult result = SynchroniseRecords(link_, editor_.Records().Snapshot());
    const std::string text =
        "sent=" + std::to_string(result.sent) + " total=" + std::to_string(result.total);
    if (result.sent != result.total)
        return ControlReply::Error("failed", text);
    return ControlReply::Ok(text);
}

// The mother board address is read from the board configuration file on each call, before either
// action, so without it neither GET nor SET reaches the device. A bare CLOCK means GET, and "CLOCK
// GET x" falls through to the syntax reply.
ControlReply ControlCommands::Clock(const std::vector<std::string>& words) {
    const std::string action = words.size() >= 2 ? UpperWord(words[1]) : "GET";
    const auto mb = ConfiguredMotherBoardId(programDir_ / kBoardConfigFileName);
    if (!mb)
        return ControlReply::Error("failed", std::string(kBoardConfigFileName) +
                                                 " cannot be read: no mother board address");
    if (action == "GET" && words.size() <= 2) {
        const auto time = ReadDeviceClock(link_, *mb);
        if (!time)
            return ControlReply::Error("failed", "the device clock could not be read");
        return ControlReply::Ok("time=\"" + FormatClock(*time) + "\"");
    }
    if (action != "SET" || words.size() > 3)
        return ControlReply::Error("syntax", "CLOCK [GET] | CLOCK SET [NOW | \"<date> <time>\"]");
    // SET with no time, or with NOW, takes this computer's local time.
    LocalSeconds local = LocalSecondsOf(SystemClock().Now());
    if (words.size() == 3 && UpperWord(words[2]) != "NOW") {
        const auto parsed = ParseLocalSeconds(words[2]);
        if (!parsed)
            return ControlReply::Error("bad-value", "the time is \"YYYY-MM-DD HH:MM:SS\"");
        local = *parsed;
    }
    // The second of the day splits into hours, minutes and seconds. For 45296, 45296/3600 = 12,
    // 45296/60 % 60 = 34 and 45296 % 60 = 56, giving 12:34:56.
    const LocalDate date = DateOfDay(DayOf(local));
    const int second = SecondOfDayOf(local);
    const ClockTime time{date.year,     date.month,       date.day,
                         second / 3600, second / 60 % 60, second % 60};
    if (!SetDeviceClock(link_, *mb, time))
        return ControlReply::Error("failed", "the clock frame was not sent");
    // The reply echoes the time that was sent, not one read back from the device.
    return ControlReply::Ok("time=\"" + FormatClock(time) + "\"");
}

// Answers with code confirm until the word is given, since detection rewrites the board
// configuration. When the file is not written, the detected slot IDs still appear in the error
// text.
ControlReply ControlCommands::Detect(const std::vector<std::string>& words) {
    if (!ConfirmWord(words))
        return ControlReply::Error(
            "confirm", "DETECT CONFIRM: detection rewrites " + std::string(kBoardConfigFileName));
    const DetectionOutcome outcome =
        DetectAndWriteConfiguration(link_, programDir_ / kBoardConfigFileName);
    if (outcome.result == DetectResult::kNotSent)
        return ControlReply::Error("failed", "the detect frame was not sent");
    if (outcome.result == DetectResult::kNoValidReply)
        return ControlReply::Error("failed", "no valid reply from the device");
    const std::string text = "slots=" + SlotList(outcome.ids);
    if (!outcome.written)
        return ControlReply::Error("failed", text + " " + kBoardConfigFileName + " not written");
    return ControlReply::Ok(text + " written=1");
}

ControlReply ControlCommands::FactoryReset(const std::vector<std::string>& words) {
    if (!ConfirmWord(words))
        return ControlReply::Error("confirm",
                                   "FACTORYRESET CONFIRM: the device loses every setting");
    editor_.FactoryResetDevice();
    // The records go back to the defaults file's values for the same cards, as after the
    // window's factory reset; the new tables replace the old ones in one step.
    const RecordsSnapshot now = editor_.Records().Snapshot();
    CardConfiguration config;
    for (const auto& r : now.inputs)
        config.inputCards.push_back({r.slot, r.cardId});
    for (const auto& r : now.outputs)
        config.outputCards.push_back({r.slot, r.cardId});
    // fresh is loaded apart from the live records, and Restore runs whether or not Load succeeded.
    // A failed read therefore still replaces the records with whatever fresh holds, reported as
    // the built-in defaults in an ERR reply.
    CardRecords fresh;
    const bool loaded = fresh.Load(config, programDir_);
    editor_.Records().Restore(fresh.Snapshot());
    editor_.RecordsReplaced(EditOrigin::kRemote);
    if (!loaded)
        return ControlReply::Error("failed", std::string("the device was reset; ") +
                                                 kDefaultsFileName +
                                                 " cannot be read: the records keep the "
                                                 "built-in defaults");
    return ControlReply::Ok("records=defaults");
}

// Only local clients may send raw frames. The eleven words are the verb and ten bytes, each one or
// two hex digits in either case: "0a" and "FF" pass, but "100" and "0x1" do not.
ControlReply ControlCommands::Send(const std::vector<std::string>& words,
                                   const ControlClient& client) {
    if (!client.local)
        return ControlReply::Error("failed", "SEND is for programs of this computer");
    if (words.size() != 11)
        return ControlReply::Error("syntax", "SEND <b2> ... <b11>: ten hex bytes");
    CommandFrame frame = BlankFrame();
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        unsigned value = 0;
        const auto [end, error] =
            std::from_chars(word.data(), word.data() + word.size(), value, 16);
        if (word.empty() || word.size() > 2 || error != std::errc() ||
            end != word.data() + word.size())
            return ControlReply::Error("bad-value", word + " is not a hex byte 00-FF");
        // Word i goes to frame byte 1+i, so the ten words fill bytes 2 to 11 as b2 to b11. The
        // bytes before them come from BlankFrame.
        frame[1 + i] = static_cast<std::uint8_t>(value);
    }
    // The checksum is completed only after every byte is set, so it covers the client's values.
    CompleteChecksum(frame);
    if (!SendCommand(link_, frame))
        return ControlReply::Error("failed", "the frame was not written whole");
    // Echoes the whole frame as written, header and checksum included, as upper-case hex pairs
    // separated by spaces.
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (const std::uint8_t byte : frame)
        hex += std::string(hex.empty() ? "" : " ") + kDigits[byte >> 4] + kDigits[byte & 0xF];
    return ControlReply::Ok("frame=\"" + hex + "\"");
}

// Without a schedule control, every form answers failed, even a malformed one. A bare SCHEDULE and
// a STOP both reply with the description, so the client sees the resulting state.
ControlReply ControlCommands::Schedule(const std::vector<std::string>& words,
                                       const ControlClient& client) {
    if (schedule_ == nullptr)
        return ControlReply::Error("failed", "this process runs no online schedule");
    const std::string action = words.size() >= 2 ? UpperWord(words[1]) : "";
    if (words.size() == 1)
        return ControlReply::Ok(schedule_->DescribeSchedule());
    if (action == "STOP" && words.size() == 2) {
        schedule_->StopSchedule();
        return ControlReply::Ok(schedule_->DescribeSchedule());
    }
    if (action != "START" || words.size() != 3)
        return ControlReply::Error("syntax", "SCHEDULE [START <file> | STOP]");
    std::string error;
    std::optional<std::filesystem::path> path;
    // A local client's file goes through ClientFile. A network client may name any file of the
    // program directory whose name has no '/' and is not "." or "..", with any extension, unlike
    // OPEN and SAVE.
    if (client.local) {
        path = ClientFile(words[2], client, error);
    } else if (words[2].find('/') == std::string::npos && words[2] != ".." && words[2] != ".") {
        path = programDir_ / std::filesystem::u8path(words[2]);
    } else {
        error = "a network client names a schedule file of the program directory";
    }
    if (!path)
        return ControlReply::Error("bad-value", error);
    // StartSchedule fills error itself when it cannot start, and that text becomes the reply.
    if (!schedule_->StartSchedule(*path, error))
        return ControlReply::Error("failed", error);
    return ControlReply::Ok(schedule_->DescribeSchedule());
}

}  // namespace kov
