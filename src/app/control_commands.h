#pragma once
// The control service's command set as the line protocol carries it: one command per line,
// answered by one line, "OK ..." or "ERR <code> <text>". Every command that changes a card
// goes through the card editor with the client as its origin, so it applies the window's
// rules, sends the window's frames and shows in the window at once.
//
//   STATUS                       the serving process, the port and whether it is open, the
//                                cards, the whole screen, the template recalled last and
//                                the schedule
//   CARDS                        the input and the output cards by ID
//   GET <card> [<field>]         every field of a card, or one
//   SET <card> <field> <value>   one field; the reply names the value used when a rule
//                                moved it ("asked=" the value sent)
//   SCREEN [<width> <height>]    the whole-screen size, or a new one (splices rescaled)
//   FADE <1|2> <seconds>         fades picture 1 or 2 in 0-5 seconds
//   RECALL <n>                   recalls device template 1-15 and reads "Mode<n>.ini" into
//                                the records ("nofile" when there is none: the device
//                                recalled its own, the records stay)
//   STORE <n>                    stores device template n and writes "Mode<n>.ini"
//   SYNC [<file>]                sends every card's parameters (after reading file)
//   OPEN <file> | SAVE <file>    reads a project file into the records, or writes them
//   CLOCK [GET] | CLOCK SET [NOW | "<date> <time>"]
//                                the device clock
//   DETECT CONFIRM               detects the cards and rewrites "Board Config.ini"
//   FACTORYRESET CONFIRM         resets the device to its factory settings
//   SEND <b2> ... <b11>          (programs of this computer) one raw frame of ten hex bytes
//                                with its header and checksum; no record changes
//   SCHEDULE [START <file> | STOP]
//                                the online schedule of the serving process

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/card_editor.h"

namespace kov {

class CSerialComm;

inline constexpr std::size_t kMaxCommandLineBytes = 1024;

// Who sent a command: its name for the command log and the status area ("local pid 4711",
// "192.0.2.7"), and whether it is a program of this user on this computer. Such a client
// may name any file; a network client names only project files in the program directory.
struct ControlClient {
    std::string name = "local";
    bool local = true;
};

// The online schedule of the process that serves the rack, when it has one.
class ScheduleControl {
public:
    virtual ~ScheduleControl() = default;
    // Starts a run on the file; false, with the reason in error, when it cannot be read.
    virtual bool StartSchedule(const std::filesystem::path& file, std::string& error) = 0;
    virtual void StopSchedule() = 0;
    // "schedule=running file=\"...\" next=\"...\"" or "schedule=stopped".
    virtual std::string DescribeSchedule() const = 0;
};

struct ControlReply {
    bool ok = true;
    std::string code;  // for errors: syntax, unknown-command, unknown-card, unknown-field,
                       // bad-value, failed
    std::string text;

    static ControlReply Ok(std::string text) { return {true, {}, std::move(text)}; }
    static ControlReply Error(std::string code, std::string text) {
        return {false, std::move(code), std::move(text)};
    }
};

// "OK <text>" (or "OK"), "ERR <code> <text>"; never a line break inside.
std::string ReplyLine(const ControlReply& reply);

// The line a subscriber gets for a change: "EVENT card=129 part=source origin=remote"
// (card 0: every card).
std::string EventLine(const CardChange& change);

// The words of a command line, split at spaces and tabs; a word in double quotes keeps
// its spaces. Nothing (with the reason in error) for a line that is too long, holds a
// control character or leaves a quote open.
std::optional<std::vector<std::string>> SplitCommandLine(std::string_view line, std::string& error);

// A whole word read as a decimal number; nothing for anything else.
std::optional<int> WordNumber(std::string_view word);
// The word in upper case (ASCII), as verbs are compared.
std::string UpperWord(std::string word);

class ControlCommands {
public:
    ControlCommands(CardEditor& editor, CSerialComm& link, std::filesystem::path programDir);

    ControlReply Execute(std::string_view line, const ControlClient& client = {});

    // A template recalled by the window or a schedule, for STATUS.
    void NoteTemplateRecalled(int n) { lastTemplate_ = n; }

    // Where SCHEDULE goes; without one SCHEDULE answers that there is none.
    void SetScheduleControl(ScheduleControl* schedule) { schedule_ = schedule; }

private:
    ControlReply Status() const;
    ControlReply Cards() const;
    ControlReply Get(const std::vector<std::string>& words) const;
    ControlReply Set(const std::vector<std::string>& words, EditOrigin origin);
    ControlReply Screen(const std::vector<std::string>& words, EditOrigin origin);
    ControlReply Fade(const std::vector<std::string>& words);
    ControlReply Template(const std::vector<std::string>& words, bool recall, EditOrigin origin);
    ControlReply Sync(const std::vector<std::string>& words, const ControlClient& client);
    ControlReply Open(const std::vector<std::string>& words, const ControlClient& client);
    ControlReply Save(const std::vector<std::string>& words, const ControlClient& client);
    ControlReply Clock(const std::vector<std::string>& words);
    ControlReply Detect(const std::vector<std::string>& words);
    ControlReply FactoryReset(const std::vector<std::string>& words);
    ControlReply Send(const std::vector<std::string>& words, const ControlClient& client);
    ControlReply Schedule(const std::vector<std::string>& words, const ControlClient& client);
    // The file a client names, or nothing with the reason in error.
    std::optional<std::filesystem::path> ClientFile(const std::string& name,
                                                    const ControlClient& client,
                                                    std::string& error) const;

    CardEditor& editor_;
    CSerialComm& link_;
    std::filesystem::path programDir_;
    ScheduleControl* schedule_ = nullptr;
    std::atomic<int> lastTemplate_{0};
};

}  // namespace kov
