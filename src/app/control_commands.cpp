/*
 * Runs one line of the remote control protocol. SplitCommandLine breaks the line into words, and
 * Execute upper-cases the first word and hands all the words to the handler for that verb. Each
 * handler returns a ControlReply, which ReplyLine turns into the single answer line. Handlers read
 * cards from copies or snapshots of the editor's records and change them only through the editor,
 * always with the remote origin. EventLine formats the lines subscribers get for card changes, and
 * lastTemplate_ holds the template number STATUS reports in an atomic int.
 */
#include "app/control_commands.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "app/control_fields.h"
#include "app/templates.h"
#include "core/link/commands.h"
#include "core/link/serial_comm.h"
#include "core/platform/program_dir.h"
#include "core/store/card_inventory.h"
#include "core/store/card_records.h"

namespace kov {
namespace {

// Builds the answer of GET without a field: card, slot and kind, then one name=value word per
// field that ControlFieldNames lists for the kind, in that order. Each value is dereferenced
// unchecked, so every listed name must be one ReadControlField can read for that record type.
template <class Record>
std::string FieldsText(const Record& record, CardKind kind) {
    std::string text = "card=" + std::to_string(record.cardId) +
                       " slot=" + std::to_string(record.slot) +
                       (kind == CardKind::kInput ? " kind=input" : " kind=output");
    for (std::string_view name : ControlFieldNames(kind))
        text += " " + std::string(name) + "=" + std::to_string(*ReadControlField(record, name));
    return text;
}

// Shared by GET and SET for a card word that is not a number or names no card, so both answer with
// the same code and echo the word as sent.
ControlReply UnknownCard(const std::string& word) {
    return ControlReply::Error("unknown-card", "no card " + word);
}

}  // namespace

// Each byte goes through unsigned char, so bytes above 0x7F never reach toupper as negative
// values.
std::string UpperWord(std::string word) {
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return word;
}

// Accepts only a whole decimal int. "42" gives 42 and "-3" gives -3, while "42x" stops early, "+4"
// and " 4" do not parse, and a value outside int's range is an error; all of these return nothing.
std::optional<int> WordNumber(std::string_view word) {
    int value = 0;
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    if (word.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

std::string ReplyLine(const ControlReply& reply) {
    std::string line = reply.ok ? "OK" : "ERR " + reply.code;
    if (!reply.text.empty())
        line += " " + reply.text;
    // Carriage returns and line feeds in any text, such as a client's word echoed back, become
    // spaces, so one reply never splits into two protocol lines.
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return line;
}

// Part and origin are named by their enum's numeric value, so the order of each table is what maps
// values to names. A value past the end of a table shows as "other" instead of reading beyond it.
std::string EventLine(const CardChange& change) {
    static constexpr const char* kParts[] = {"source", "transparency", "window",     "picture",
                                             "word",   "splice",       "picture2",   "shown",
                                             "reset",  "wholescreen",  "resolution", "records"};
    static constexpr const char* kOrigins[] = {"window", "remote", "schedule", "undo"};
    const auto part = static_cast<std::size_t>(change.part);
    const auto origin = static_cast<std::size_t>(change.origin);
    return "EVENT card=" + std::to_string(change.cardId) +
           " part=" + (part < std::size(kParts) ? kParts[part] : "other") +
           " origin=" + (origin < std::size(kOrigins) ? kOrigins[origin] : "other");
}

std::optional<std::vector<std::string>> SplitCommandLine(std::string_view line,
                                                         std::string& error) {
    // The length is checked before any byte is looked at, so an over-long line is refused whole.
    if (line.size() > kMaxCommandLineBytes) {
        error = "the line is longer than " + std::to_string(kMaxCommandLineBytes) + " bytes";
        return std::nullopt;
    }
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        // Tab is the one byte below 0x20 let through, as a separator. Bytes from 0x80 up pass, so
        // UTF-8 file names survive.
        if ((byte < 0x20 && c != '\t') || byte == 0x7F) {
            error = "control character in the line";
            return std::nullopt;
        }
        // Quote marks are dropped and only toggle whether spaces split: a"b c"d yields the single
        // word ab cd. Setting inWord here makes "" an empty word rather than nothing.
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord)
                words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted) {
        error = "a quote is not closed";
        return std::nullopt;
    }
    if (inWord)
        words.push_back(std::move(word));
    return words;
}

ControlCommands::ControlCommands(CardEditor& editor, CSerialComm& link,
                                 std::filesystem::path programDir)
    : editor_(editor), link_(link), programDir_(std::move(programDir)) {}

// The origin is remote for every client; the client matters only to handlers that name files, send
// raw frames or run schedules.
ControlReply ControlCommands::Execute(std::string_view line, const ControlClient& client) {
    const EditOrigin origin = EditOrigin::kRemote;
    std::string error;
    const auto words = SplitCommandLine(line, error);
    if (!words)
        return ControlReply::Error("syntax", error);
    if (words->empty())
        return ControlReply::Error("syntax", "empty line");
    // Only the verb is upper-cased; the handlers get the arguments as sent.
    const std::string verb = UpperWord(words->front());
    // STATUS and CARDS match only when alone. With arguments they fall through to the syntax error
    // below rather than to unknown-command.
    if (verb == "STATUS" && words->size() == 1)
        return Status();
    if (verb == "CARDS" && words->size() == 1)
        return Cards();
    if (verb == "GET")
        return Get(*words);
    if (verb == "SET")
        return Set(*words, origin);
    if (verb == "SCREEN")
        return Screen(*words, origin);
    if (verb == "FADE")
        return Fade(*words);
    if (verb == "RECALL" || verb == "STORE")
        return Template(*words, verb == "RECALL", origin);
    if (verb == "SYNC")
        return Sync(*words, client);
    if (verb == "OPEN")
        return Open(*words, client);
    if (verb == "SAVE")
        return Save(*words, client);
    if (verb == "CLOCK")
        return Clock(*words);
    if (verb == "DETECT")
        return Detect(*words);
    if (verb == "FACTORYRESET")
        return FactoryReset(*words);
    if (verb == "SCHEDULE")
        return Schedule(*words, client);
    if (verb == "SEND")
        return Send(*words, client);
    if (verb == "CARDS" || verb == "STATUS")
        return ControlReply::Error("syntax", verb + " takes no arguments");
    return ControlReply::Error("unknown-command", words->front());
}

// While the port is open, the port shown is the one actually opened; otherwise it is the
// configured number. The CARDS text is embedded as is, and template=0 stands until a template is
// recalled, since lastTemplate_ starts at 0.
ControlReply ControlCommands::Status() const {
    const bool open = link_.IsOpen();
    const int port = open ? link_.OpenedPortNumber() : link_.portNumber;
    const WholeScreen screen = editor_.Records().ScreenCopy();
    std::string text = "pid=" + std::to_string(CurrentProcessId()) + " port=COM" +
                       std::to_string(port) + (open ? " open=1 " : " open=0 ") + Cards().text +
                       " screen=" + std::to_string(screen.width) + "x" +
                       std::to_string(screen.height) +
                       " template=" + std::to_string(lastTemplate_.load());
    if (schedule_ != nullptr)
        text += " " + schedule_->DescribeSchedule();
    return ControlReply::Ok(text);
}

ControlReply ControlCommands::Cards() const {
    const RecordsSnapshot records = editor_.Records().Snapshot();
    std::string inputs, outputs;
    for (const auto& r : records.inputs)
        inputs += (inputs.empty() ? "" : ",") + std::to_string(r.cardId);
    for (const auto& r : records.outputs)
        outputs += (outputs.empty() ? "" : ",") + std::to_string(r.cardId);
    return ControlReply::Ok("input=" + inputs + " output=" + outputs);
}

// The number alone decides the table. IsInputCardId picks inputs, any other positive number is
// looked up among outputs, and zero or a negative number that is not an input ID answers
// unknown-card without a lookup.
ControlReply ControlCommands::Get(const std::vector<std::string>& words) const {
    if (words.size() < 2 || words.size() > 3)
        return ControlReply::Error("syntax", "GET <card> [<field>]");
    const auto card = WordNumber(words[1]);
    if (!card)
        return UnknownCard(words[1]);
    // One generic lambda serves both record types: two words give every field, three give the
    // named one.
    const auto reply = [&](const auto& record, CardKind kind) {
        if (words.size() == 2)
            return ControlReply::Ok(FieldsText(record, kind));
        if (const auto value = ReadControlField(record, words[2]))
            return ControlReply::Ok(words[2] + "=" + std::to_string(*value));
        return ControlReply::Error("unknown-field", words[2]);
    };
    const CardRecords& records = editor_.Records();
    if (IsInputCardId(*card)) {
        const auto record = records.InputCopy(*card);
        return record ? reply(*record, CardKind::kInput) : UnknownCard(words[1]);
    }
    const auto record = *card > 0 ? records.OutputCopy(*card) : std::nullopt;
    return record ? reply(*record, CardKind::kOutput) : UnknownCard(words[1]);
}

// The value must parse before the card is looked up, so "SET 999 x abc" answers bad-value, not
// unknown-card.
ControlReply ControlCommands::Set(const std::vector<std::string>& words, EditOrigin origin) {
    if (words.size() != 4)
        return ControlReply::Error("syntax", "SET <card> <field> <value>");
    const auto card = WordNumber(words[1]);
    if (!card)
        return UnknownCard(words[1]);
    const auto value = WordNumber(words[3]);
    if (!value)
        return ControlReply::Error("bad-value", words[3] + " is not a number");
    // The editor applies the window's rules and may store another value than asked; set.used is
    // the value that went to the record.
    const FieldSet set = SetControlField(editor_, *card, words[2], *value, origin);
    switch (set.result) {
        case FieldSet::Result::kUnknownCard:
            return UnknownCard(words[1]);
        case FieldSet::Result::kUnknownField:
            return ControlReply::Error("unknown-field", words[2]);
        case FieldSet::Result::kBadValue:
            return ControlReply::Error("bad-value", words[2] + " cannot take " + words[3]);
        case FieldSet::Result::kSet:
            break;
    }
    std::string text = words[2] + "=" + std::to_string(set.used);
    // If a rule stores 255 for an asked 300, the reply is "<field>=255 asked=300", with asked=
    // showing the word as typed.
    if (set.used != *value)
        text += " asked=" + words[3];
    return ControlReply::Ok(text);
}

// Width and height change as two separate edits, horizontal first. Negative sizes are refused, but
// zero is taken. Every valid form answers with the size read back from the records, so a size the
// editor moved shows as stored.
ControlReply ControlCommands::Screen(const std::vector<std::string>& words, EditOrigin origin) {
    if (words.size() == 3) {
        const auto width = WordNumber(words[1]);
        const auto height = WordNumber(words[2]);
        if (!width || !height || *width < 0 || *height < 0)
            return ControlReply::Error("bad-value", "the size is two numbers, 0 or more");
        const bool h = editor_.ChangeWholeScreen(ScreenAxis::kHorizontal, *width, origin).changed;
        const bool v = editor_.ChangeWholeScreen(ScreenAxis::kVertical, *height, origin).changed;
        // The window sends the splices of the shown cards once the size changed.
        if (h || v)
            editor_.ResendShownSplices();
    } else if (words.size() != 1) {
        return ControlReply::Error("syntax", "SCREEN [<width> <height>]");
    }
    const WholeScreen screen = editor_.Records().ScreenCopy();
    return ControlReply::Ok("width=" + std::to_string(screen.width) +
                            " height=" + std::to_string(screen.height));
}

// A word count other than three leaves both numbers empty, so every malformed form ends in the
// same syntax reply. Seconds outside 0 to kMaxFadeSeconds answer bad-value instead.
ControlReply ControlCommands::Fade(const std::vector<std::string>& words) {
    const auto picture = words.size() == 3 ? WordNumber(words[1]) : std::nullopt;
    const auto seconds = words.size() == 3 ? WordNumber(words[2]) : std::nullopt;
    if (!picture || !seconds || (*picture != 1 && *picture != 2))
        return ControlReply::Error("syntax", "FADE <1|2> <seconds>");
    if (*seconds < 0 || *seconds > kMaxFadeSeconds)
        return ControlReply::Error("bad-value",
                                   "a fade lasts 0 to " + std::to_string(kMaxFadeSeconds) + " s");
    if (!editor_.Fade(*picture == 1 ? FadeTarget::kPicture1 : FadeTarget::kPicture2, *seconds))
        return ControlReply::Error("failed", "the fade was not sent");
    return ControlReply::Ok("");
}

ControlReply ControlCommands::Template(const std::vector<std::string>& words, bool recall,
                                       EditOrigin origin) {
    const auto n = words.size() == 2 ? WordNumber(words[1]) : std::nullopt;
    if (!n)
        return ControlReply::Error("syntax", recall ? "RECALL <1-15>" : "STORE <1-15>");
    if (!IsTemplateNumber(*n))
        return ControlReply::Error("bad-value", "templates are numbered 1 to 15");
    const std::string name = TemplateFileName(*n);
    if (!recall) {
        if (!StoreTemplate(link_, editor_.Records(), programDir_, *n))
            return ControlReply::Error("failed", name + " could not be written");
        return ControlReply::Ok("template=" + words[1] + " file=" + name);
    }
    // RECALL notes the number for STATUS even when no file was read, since the device recalled its
    // own template. Only a read file replaces the records, so only then are the window and
    // subscribers told through RecordsReplaced.
    const bool read = RecallTemplate(link_, editor_.Records(), programDir_, *n).opened;
    lastTemplate_ = *n;
    if (!read)
        return ControlReply::Ok("template=" + words[1] + " nofile");
    editor_.RecordsReplaced(origin);
    return ControlReply::Ok("template=" + words[1] + " file=" + name);
}

}  // namespace kov
