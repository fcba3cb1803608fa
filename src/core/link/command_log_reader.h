#pragma once
// Reading the daily command log back: the file's bytes cut into whole lines as they arrive,
// each line parsed into a frame sent, a reply read or a plain line, and shown in words.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kov {

enum class LogLineKind { kSent, kReceived, kPlain };

struct LogLine {
    std::string date;  // "2013.07.19"; empty for a line without the date and time in front
    std::string time;  // "14:05:09"
    LogLineKind kind = LogLineKind::kPlain;
    std::vector<std::uint8_t> bytes;  // the frame or reply of a sent or received line
    std::string text;  // a plain line's text after the time; the whole line when it has none
};

// One line of the log without its line end. Never fails: a line without the date and time
// in front, or whose frame text is not hex pairs, is a plain line.
LogLine ParseLogLine(std::string_view line);

// Cuts a log file's bytes, handed in as they are read, into whole lines of UTF-8 text. A
// piece may end anywhere, inside a character or between CR and LF. The start of the file
// tells the text's encoding: FF FE (the log's own) or a first character with a zero high
// byte is UTF-16LE; anything else is read as UTF-8, invalid sequences shown as U+FFFD.
class LogLineReader {
public:
    // A line longer than this many bytes of the file is handed out in pieces of that size,
    // so a file without line ends cannot fill the memory.
    static constexpr std::size_t kMaxLineBytes = 1 << 20;

    void Feed(std::string_view bytes);
    // The whole lines completed so far, oldest first, without their CR LF (or lone LF).
    std::vector<std::string> TakeLines();
    // The end of a file that will not grow: the text after its last line end becomes a
    // line too.
    void Finish();
    // Forgets everything: the next bytes are the start of a file again.
    void Restart();

    // Known once the first bytes have been read.
    bool Utf16() const { return encoding_ == Encoding::kUtf16; }

private:
    enum class Encoding { kUnknown, kUtf16, kUtf8 };

    void Decide(bool atEnd);
    void Cut();
    std::string Decode(std::string_view bytes) const;

    Encoding encoding_ = Encoding::kUnknown;
    std::string pending_;      // bytes not yet handed out as a line
    std::size_t scanned_ = 0;  // how much of pending_ holds no line end
    std::vector<std::string> lines_;
};

// Turns parsed lines into the text `log show` prints, one after the other. It remembers
// what the lines before tell: the card the last frame went to, for the filter on a card,
// and the reply just read, since an accepted status reply is logged a second time.
class LogView {
public:
    // card: only frames to that address and the replies read after them; no plain lines.
    explicit LogView(std::optional<std::uint8_t> card = std::nullopt) : card_(card) {}

    // E.g. "2013.07.19 14:05:09  sent      ED CB 00 12 55 ... BA  auto adjust all cards";
    // nothing when the filter leaves the line out.
    std::optional<std::string> Show(const LogLine& line);
    // Forgets the lines before, as at the start of a file.
    void Restart();

private:
    std::optional<std::uint8_t> card_;
    bool lastFrameToCard_ = false;
    std::vector<std::uint8_t> lastReply_;  // the bytes of the line before, when a reply
};

}  // namespace kov
