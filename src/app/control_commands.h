#pragma once
// The control service's command set as the line protocol carries it: one command per line,
// answered by one line, "OK ..." or "ERR <code> <text>". Every command that changes a card
// goes through the card editor with the client as its origin, so it applies the window's
// rules, sends the window's frames and shows in the window at once.
//
//   STATUS                       the port and whether it is open, the cards, the whole screen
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

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/card_editor.h"

namespace kov {

class CSerialComm;

inline constexpr std::size_t kMaxCommandLineBytes = 1024;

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

class ControlCommands {
public:
    ControlCommands(CardEditor& editor, CSerialComm& link, std::filesystem::path programDir);

    ControlReply Execute(std::string_view line, EditOrigin origin = EditOrigin::kRemote);

private:
    ControlReply Status() const;
    ControlReply Cards() const;
    ControlReply Get(const std::vector<std::string>& words) const;
    ControlReply Set(const std::vector<std::string>& words, EditOrigin origin);
    ControlReply Screen(const std::vector<std::string>& words, EditOrigin origin);
    ControlReply Fade(const std::vector<std::string>& words);
    ControlReply Template(const std::vector<std::string>& words, bool recall, EditOrigin origin);

    CardEditor& editor_;
    CSerialComm& link_;
    std::filesystem::path programDir_;
};

}  // namespace kov
