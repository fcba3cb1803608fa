/*
 * Reads the command log back. LogLineReader takes raw file bytes through Feed. Decide picks the
 * encoding once from the first bytes, and then Cut splits on LF, strips CR and decodes each line
 * to UTF-8 for TakeLines. Finish hands out the unterminated tail, and Restart resets everything
 * for a new file. ParseLogLine splits each line into stamp, tag and hex bytes. LogView then
 * renders parsed lines one after another, keeping the last frame's card match and the last reply
 * between calls.
 */
#include "core/link/command_log_reader.h"

#include <algorithm>
#include <cstring>

#include "core/link/frame.h"
#include "core/link/frame_text.h"
#include "core/store/text_codec.h"

namespace kov {
namespace {

constexpr std::string_view kSentTag = "SendCommand:";
constexpr std::string_view kReceivedTag = "RecvData:";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// The hex column is as wide as a command frame's, so the words of frames line up.
constexpr std::size_t kHexWidth = kFrameSize * 3 - 1;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// True when text matches pattern, where '9' stands for a digit and any other character for
// itself.
bool HasShape(std::string_view text, std::string_view pattern) {
    if (text.size() != pattern.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (pattern[i] == '9' ? !IsDigit(text[i]) : text[i] != pattern[i])
            return false;
    }
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// "  ED  CB  00": pairs of hex digits separated by blanks; nothing when anything else is
// there.
std::optional<std::vector<std::uint8_t>> ParseHexPairs(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    std::size_t pos = 0;
    while (true) {
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
        // An empty or all-blank text gives an empty vector, which ParseLogLine treats as a plain
        // line.
        if (pos == text.size())
            return bytes;
        if (pos + 1 >= text.size())
            return std::nullopt;
        const int high = HexDigit(text[pos]);
        const int low = HexDigit(text[pos + 1]);
        // Each pair must be followed by a blank or the end. Example: "  ED  CB" gives {0xED,
        // 0xCB}, while "  EDC" and "  E" give nothing.
        if (high < 0 || low < 0 || (pos + 2 < text.size() && text[pos + 2] != ' '))
            return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
        pos += 2;
    }
}

// The text with control characters other than the tab (a terminal would act on them)
// written as \xHH.
std::string Printable(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes 0x80 and above pass unchanged, so UTF-8 characters outside ASCII stay readable.
        if ((byte >= 0x20 && byte != 0x7F) || c == '\t') {
            out += c;
        } else {
            out += "\\x";
            out += kDigits[byte >> 4];
            out += kDigits[byte & 0x0F];
        }
    }
    return out;
}

}  // namespace

LogLine ParseLogLine(std::string_view line) {
    LogLine parsed;
    // "2013.07.19  14:05:09\t" in front of every line the log writes.
    const std::size_t tab = line.find('\t');
    const std::string_view stamp = line.substr(0, tab);
    // The date is the first 10 characters and the time the last 8, with only blanks between them.
    // A size of at least 19 demands at least one blank, as in "2013.07.19  14:05:09".
    const bool stamped =
        tab != std::string_view::npos && stamp.size() >= 19 &&
        HasShape(stamp.substr(0, 10), "9999.99.99") &&
        HasShape(stamp.substr(stamp.size() - 8), "99:99:99") &&
        std::all_of(stamp.begin() + 10, stamp.end() - 8, [](char c) { return c == ' '; });
    if (!stamped) {
        parsed.text = line;
        return parsed;
    }
    parsed.date = stamp.substr(0, 10);
    parsed.time = stamp.substr(stamp.size() - 8);
    const std::string_view body = line.substr(tab + 1);
    // A tagged body whose hex does not parse, or parses to no bytes, falls through and is kept as
    // plain text.
    for (const auto& [tag, kind] : {std::pair{kSentTag, LogLineKind::kSent},
                                    std::pair{kReceivedTag, LogLineKind::kReceived}}) {
        if (body.substr(0, tag.size()) != tag)
            continue;
        auto bytes = ParseHexPairs(body.substr(tag.size()));
        if (bytes && !bytes->empty()) {
            parsed.kind = kind;
            parsed.bytes = std::move(*bytes);
            return parsed;
        }
    }
    parsed.text = body;
    return parsed;
}

void LogLineReader::Feed(std::string_view bytes) {
    pending_.append(bytes);
    // Cut does nothing while the encoding is unknown, so early bytes simply wait in pending_.
    Decide(false);
    Cut();
}

std::vector<std::string> LogLineReader::TakeLines() {
    std::vector<std::string> lines;
    // The swap hands the lines out and leaves lines_ empty for the next ones.
    lines.swap(lines_);
    return lines;
}

void LogLineReader::Finish() {
    // At the end the encoding is decided even from a single byte.
    Decide(true);
    Cut();
    if (pending_.empty())
        return;
    std::string_view rest = pending_;
    if (encoding_ == Encoding::kUtf16 && rest.size() % 2 != 0)
        rest.remove_suffix(1);  // half a character: the writer has not finished it
    const std::string_view cr = Utf16() ? std::string_view("\r\0", 2) : "\r";
    if (rest.ends_with(cr))
        rest.remove_suffix(cr.size());
    lines_.push_back(Decode(rest));
    pending_.clear();
    // pending_ is now empty, so no offset into it remains valid.
    scanned_ = 0;
}

void LogLineReader::Restart() {
    encoding_ = Encoding::kUnknown;
    pending_.clear();
    scanned_ = 0;
    lines_.clear();
}

void LogLineReader::Decide(bool atEnd) {
    if (encoding_ != Encoding::kUnknown)
        return;
    // A proper prefix of the UTF-8 mark could still become the full mark, so the decision waits
    // for more bytes.
    if (pending_.size() < kUtf8Bom.size() && !atEnd &&
        std::string_view(kUtf8Bom).starts_with(pending_))
        return;  // perhaps the start of a UTF-8 byte-order mark: wait for its third byte
    // Two bytes are needed to see whether the second byte of a character is zero.
    if (pending_.size() < 2 && !atEnd)
        return;
    if (HasUtf16Bom(pending_)) {
        encoding_ = Encoding::kUtf16;
        pending_.erase(0, kUtf16Bom.size());
    } else if (pending_.size() >= 2 && pending_[0] != '\0' && pending_[1] == '\0') {
        encoding_ = Encoding::kUtf16;  // the mark is missing, but the text is UTF-16LE
    } else {
        encoding_ = Encoding::kUtf8;
        if (pending_.starts_with(kUtf8Bom))
            pending_.erase(0, kUtf8Bom.size());
    }
}

void LogLineReader::Cut() {
    if (encoding_ == Encoding::kUnknown)
        return;
    const bool utf16 = Utf16();
    const std::size_t unit = utf16 ? 2 : 1;
    const std::string_view cr = utf16 ? std::string_view("\r\0", 2) : "\r";
    std::size_t start = 0;
    // The search resumes at scanned_, so bytes already searched in earlier calls are not searched
    // again.
    std::size_t pos = scanned_;
    const auto hand = [&](std::size_t end, std::size_t next) {
        std::string_view line(pending_.data() + start, end - start);
        if (line.ends_with(cr))
            line.remove_suffix(cr.size());
        lines_.push_back(Decode(line));
        start = next;
    };
    while (pos + unit <= pending_.size()) {
        // A line that reaches the cap is handed out as it stands. pos stays put, and the loop
        // re-checks from the new start.
        if (pos - start >= kMaxLineBytes) {
            hand(pos, pos);
            continue;
        }
        if (utf16) {
            // pos moves in whole 2-byte units, so only an aligned 0A 00 counts as a line end.
            if (pending_[pos] == '\n' && pending_[pos + 1] == '\0')
                hand(pos, pos + 2);
            pos += 2;
        } else {
            // The search stops at the cap, so it never looks past where a forced cut would fall.
            const void* found = std::memchr(pending_.data() + pos, '\n',
                                            std::min(pending_.size(), start + kMaxLineBytes) - pos);
            if (found == nullptr) {
                pos = std::min(pending_.size(), start + kMaxLineBytes);
                continue;
            }
            pos = static_cast<std::size_t>(static_cast<const char*>(found) - pending_.data());
            hand(pos, pos + 1);
            ++pos;
        }
    }
    pending_.erase(0, start);
    // Example: pending "ab\ncd" in UTF-8 hands out "ab" and leaves "cd" with scanned_ 2.
    scanned_ = pos - start;
}

std::string LogLineReader::Decode(std::string_view bytes) const {
    if (Utf16())
        return Utf16LeToUtf8(bytes);
    return Utf16LeToUtf8(Utf8ToUtf16Le(bytes));  // invalid sequences become U+FFFD
}

std::optional<std::string> LogView::Show(const LogLine& line) {
    // A line without a stamp has an empty date and time, so this prefix is used only for stamped
    // lines.
    std::string shown = line.date + " " + line.time + "  ";
    if (line.kind == LogLineKind::kPlain) {
        // A plain or sent line breaks the pairing, so the next reply is never taken for a repeat.
        lastReply_.clear();
        if (card_)
            return std::nullopt;
        if (line.date.empty())
            return Printable(line.text);
        return shown + Printable(line.text);
    }
    std::string words;
    if (line.kind == LogLineKind::kSent) {
        lastReply_.clear();
        // Byte 2 is taken as the frame's address. The result carries over to the replies logged
        // after this frame.
        lastFrameToCard_ = card_ && line.bytes.size() > 2 && line.bytes[2] == *card_;
        if (card_ && !lastFrameToCard_)
            return std::nullopt;
        shown += "sent      ";
        words = DescribeBytes(line.bytes);
    } else {
        // A status reply is logged when it arrives and again once its checks pass.
        const bool accepted = line.bytes.size() == kStatusReplySize &&
                              IsValidStatusReply(line.bytes) && line.bytes == lastReply_;
        // Clearing after an accepted repeat means a third identical reply is described in full
        // again.
        lastReply_ = accepted ? std::vector<std::uint8_t>() : line.bytes;
        if (card_ && !lastFrameToCard_)
            return std::nullopt;
        shown += "received  ";
        words = accepted ? "the reply above, accepted" : DescribeBytes(line.bytes);
    }
    std::string hex = HexOf(line.bytes);
    // Short hex is padded, so the words start in the same column; longer hex is not cut.
    if (hex.size() < kHexWidth)
        hex.resize(kHexWidth, ' ');
    return shown + hex + "  " + words;
}

void LogView::Restart() {
    // card_ is kept, so the filter still applies to the next file.
    lastFrameToCard_ = false;
    lastReply_.clear();
}

}  // namespace kov
