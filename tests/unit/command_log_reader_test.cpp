// Reading the command log back: lines parsed whatever they hold, the file cut into whole
// lines however its bytes arrive, and each line shown in words, with or without a card filter.

#include "core/link/command_log_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/link/command_log.h"
#include "core/link/commands.h"
#include "core/link/frame_text.h"
#include "core/store/text_codec.h"
#include "replies.h"
#include "support/replies.h"

namespace kov {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Lines = std::vector<std::string>;

// The stamp is a date, two spaces, a time and a tab. The parse cases below show that a line
// missing the seconds, or with a stray character in the date, gets no date or time at all.
constexpr const char* kStamp = "2013.07.19  14:05:09\t";

// CompleteChecksum works on this by-value copy, so the caller's frame stays as passed, and the
// bytes returned match what a sent line would carry.
Bytes Sent(CommandFrame frame) {
    CompleteChecksum(frame);
    return Bytes(frame.begin(), frame.end());
}

// A line as the log writes it for bytes sent or read.
std::string FrameLine(const Bytes& bytes, bool send) {
    // The hex comes from FrameHex, so the parser is checked against the writer's own layout rather
    // than hand-typed text.
    return kStamp + std::string(send ? "SendCommand:" : "RecvData:") + FrameHex(bytes);
}

// Used unchanged in both the parse and the show tests; the show test expects the words "auto
// adjust all cards" for it.
const Bytes kAutoAdjust = {0xED, 0xCB, 0x00, 0x12, 0x55, 0x55, 0x55,
                           0x55, 0x55, 0x55, 0x55, 0x55, 0xBA};

TEST(CommandLogReader, ParsesFramesRepliesAndPlainLinesAndNeverFails) {
    struct Case {
        std::string line;
        LogLineKind kind;
        std::string date;
        Bytes bytes;
        std::string text;
    };
    // Hex after the tag may be lowercase and spaced more widely, as in "  ed  cb". A non-hex
    // letter, a lone digit, digits run together, an empty body or non-ASCII bytes make the line
    // kPlain, with everything after the stamp kept as its text.
    const std::string sent = FrameLine(kAutoAdjust, true);
    const Case cases[] = {
        {sent, LogLineKind::kSent, "2013.07.19", kAutoAdjust, ""},
        {FrameLine(test::ClockReply(), false), LogLineKind::kReceived, "2013.07.19",
         test::ClockReply(), ""},
        {std::string(kStamp) + "RecvData:  ed  cb",
         LogLineKind::kReceived,
         "2013.07.19",
         {0xED, 0xCB},
         ""},
        {std::string(kStamp) + "Initsystem", LogLineKind::kPlain, "2013.07.19", {}, "Initsystem"},
        {std::string(kStamp) + "Remote kovctl\t(pid 7): SET 129 source 3",
         LogLineKind::kPlain,
         "2013.07.19",
         {},
         "Remote kovctl\t(pid 7): SET 129 source 3"},
        {std::string(kStamp), LogLineKind::kPlain, "2013.07.19", {}, ""},
        // Frame text that is not hex pairs is kept as it stands.
        {std::string(kStamp) + "SendCommand:  ED  CB  0G",
         LogLineKind::kPlain,
         "2013.07.19",
         {},
         "SendCommand:  ED  CB  0G"},
        {std::string(kStamp) + "SendCommand:  ED  C",
         LogLineKind::kPlain,
         "2013.07.19",
         {},
         "SendCommand:  ED  C"},
        {std::string(kStamp) + "RecvData:  EDC",
         LogLineKind::kPlain,
         "2013.07.19",
         {},
         "RecvData:  EDC"},
        {std::string(kStamp) + "SendCommand:",
         LogLineKind::kPlain,
         "2013.07.19",
         {},
         "SendCommand:"},
        {std::string(kStamp) + "SendCommand:\xFF\xFE",
         LogLineKind::kPlain,
         "2013.07.19",
         {},
         "SendCommand:\xFF\xFE"},
        // Without the date and time in front the whole line is the text.
        {"hello", LogLineKind::kPlain, "", {}, "hello"},
        {"", LogLineKind::kPlain, "", {}, ""},
        {"2013.07.19  14:05\tSendCommand:  ED",
         LogLineKind::kPlain,
         "",
         {},
         "2013.07.19  14:05\tSendCommand:  ED"},
        {"2013.07.1X  14:05:09\tInitsystem",
         LogLineKind::kPlain,
         "",
         {},
         "2013.07.1X  14:05:09\tInitsystem"},
        {"2013.07.19x 14:05:09\tInitsystem",
         LogLineKind::kPlain,
         "",
         {},
         "2013.07.19x 14:05:09\tInitsystem"},
        {"\t\t", LogLineKind::kPlain, "", {}, "\t\t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const LogLine parsed = ParseLogLine(c.line);
        EXPECT_EQ(parsed.kind, c.kind);
        EXPECT_EQ(parsed.date, c.date);
        // Date and time go together: once the stamp is recognised the time is always "14:05:09",
        // otherwise both are empty, so a case needs no time field of its own.
        EXPECT_EQ(parsed.time, c.date.empty() ? "" : "14:05:09");
        EXPECT_EQ(parsed.bytes, c.bytes);
        EXPECT_EQ(parsed.text, c.text);
    }
}

// Feeds file in the pieces that split it at the given offsets, then ends it when finish.
Lines Read(const std::string& file, const std::vector<std::size_t>& splits, bool finish) {
    // TakeLines runs after every Feed, so lines handed out mid-stream are gathered in order.
    // Splits must rise and stay within the file, since each piece is substr(from, to - from); for
    // "abcdef" with {3} it feeds "abc", then "def".
    LogLineReader reader;
    Lines lines;
    std::size_t from = 0;
    auto take = [&] {
        for (std::string& line : reader.TakeLines())
            lines.push_back(std::move(line));
    };
    for (std::size_t to : splits) {
        reader.Feed(std::string_view(file).substr(from, to - from));
        take();
        from = to;
    }
    // The last piece runs from the final split to the end, so an empty splits list feeds the whole
    // file in one call.
    reader.Feed(std::string_view(file).substr(from));
    take();
    // Without Finish an unended last line stays held, which is what separates the whole and all
    // lists in the next test.
    if (finish) {
        reader.Finish();
        take();
    }
    return lines;
}

// A little-endian UTF-16 file with its byte order mark in front, from UTF-8 text.
std::string Utf16File(const std::string& text) {
    return std::string(kUtf16Bom) + Utf8ToUtf16Le(text);
}

// Any cut, and one byte per Feed, must give the same lines as a single Feed, so no line end,
// UTF-16 unit, surrogate pair or mark may be lost when it is split across calls.
TEST(CommandLogReader, HandsOutTheSameWholeLinesWhereverTheBytesAreSplit) {
    struct Case {
        const char* name;
        std::string file;
        Lines whole;  // before the end of the file
        Lines all;    // once the file has ended
    };
    const std::string clef = "\xF0\x9D\x84\x9E";  // a character of two UTF-16 units
    // A trailing CR is held until Finish, which then gives "two" without it. A CR not followed by
    // LF stays inside the line, as in "tw\ro". An odd last byte of UTF-16 is dropped, leaving "t".
    // An invalid UTF-8 byte becomes U+FFFD (EF BF BD). A mark alone gives no lines, and one byte
    // is held until Finish.
    const Case cases[] = {
        {"utf-16 with crlf",
         Utf16File("a\xC3\xA9\r\nRemote B\xC3\xBChne " + clef + "\r\n"),
         {"a\xC3\xA9", "Remote B\xC3\xBChne " + clef},
         {"a\xC3\xA9", "Remote B\xC3\xBChne " + clef}},
        // U+010A holds the byte of LF, and U+0A00 U+4E00 hold LF NUL at an odd offset.
        {"utf-16, characters holding the bytes of a line end",
         Utf16File("\xC4\x8A\xE0\xA8\x80\xE4\xB8\x80\r\nx\r\n"),
         {"\xC4\x8A\xE0\xA8\x80\xE4\xB8\x80", "x"},
         {"\xC4\x8A\xE0\xA8\x80\xE4\xB8\x80", "x"}},
        {"utf-16, last line unfinished",
         Utf16File("one\r\n\r\ntwo\r"),
         {"one", ""},
         {"one", "", "two"}},
        {"utf-16, lf alone and a cr inside",
         Utf16File("one\ntw\ro\n"),
         {"one", "tw\ro"},
         {"one", "tw\ro"}},
        {"utf-16 without its mark",
         Utf8ToUtf16Le("one\r\ntwo\r\n"),
         {"one", "two"},
         {"one", "two"}},
        {"utf-16, half a character at the end", Utf16File("one\r\nt") + "w", {"one"}, {"one", "t"}},
        {"utf-8 with its mark",
         "\xEF\xBB\xBFone\r\nzw\xC3\xB6lf\r\n",
         {"one", "zw\xC3\xB6lf"},
         {"one", "zw\xC3\xB6lf"}},
        {"utf-8, invalid bytes", "o\xFFne\r\ntwo", {"o\xEF\xBF\xBDne"}, {"o\xEF\xBF\xBDne", "two"}},
        {"only a mark", std::string(kUtf16Bom), {}, {}},
        {"one byte", "x", {}, {"x"}},
        {"empty", "", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Read(c.file, {}, false), c.whole);
        EXPECT_EQ(Read(c.file, {}, true), c.all);
        // With splits at 0, 1, 2 and so on, the first Feed is empty and each later one is a single
        // byte, so an empty Feed is exercised too.
        std::vector<std::size_t> everyByte;
        for (std::size_t at = 0; at < c.file.size(); ++at) {
            SCOPED_TRACE("split at " + std::to_string(at));
            EXPECT_EQ(Read(c.file, {at}, true), c.all);
            everyByte.push_back(at);
        }
        EXPECT_EQ(Read(c.file, everyByte, false), c.whole);
        EXPECT_EQ(Read(c.file, everyByte, true), c.all);
    }
}

TEST(CommandLogReader, RestartReadsTheNextBytesAsANewFile) {
    LogLineReader reader;
    reader.Feed(Utf16File("old\r\nhalf"));
    EXPECT_EQ(reader.TakeLines(), Lines{"old"});
    // Restart drops the held "half" and the UTF-16 choice. The next bytes carry no mark and are
    // read as UTF-8, which Utf16() then reports.
    reader.Restart();
    reader.Feed("new\n");  // UTF-8 now: the encoding is decided again
    EXPECT_EQ(reader.TakeLines(), Lines{"new"});
    EXPECT_FALSE(reader.Utf16());
}

TEST(CommandLogReader, ALineWithoutEndIsHandedOutInPiecesOfTheLimit) {
    for (const bool utf16 : {false, true}) {
        SCOPED_TRACE(utf16 ? "utf-16" : "utf-8");
        // kMaxLineBytes counts bytes of the file, so a UTF-16 piece holds half as many characters.
        const std::size_t unit = utf16 ? 2 : 1;
        const std::size_t chars = LogLineReader::kMaxLineBytes / unit;
        // Two full pieces plus five characters. Were the limit 8 in UTF-8, 21 x's would come out
        // as 8 and 8 before Finish and 5 after it.
        const std::string text(chars * 2 + 5, 'x');
        const std::string file = utf16 ? Utf16File(text) : text;
        LogLineReader reader;
        // 4096-byte pieces, so a piece at the limit has to be built up across Feed calls.
        for (std::size_t at = 0; at < file.size(); at += 4096)
            reader.Feed(std::string_view(file).substr(at, 4096));
        const Lines lines = reader.TakeLines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], std::string(chars, 'x'));
        EXPECT_EQ(lines[1], std::string(chars, 'x'));
        reader.Finish();
        EXPECT_EQ(reader.TakeLines(), Lines{"xxxxx"});
    }
}

// A line the view hides becomes "(hidden)", so a wrongly hidden line fails visibly instead of
// matching an empty string.
std::string Show(LogView& view, const std::string& line) {
    return view.Show(ParseLogLine(line)).value_or("(hidden)");
}

TEST(CommandLogReader, ShowsEachLineInWordsWithTheHexAligned) {
    const Bytes reply = sim::DetectReply(sim::DefaultRack());
    ASSERT_TRUE(IsValidStatusReply(reply));
    Bytes badReply = reply;
    // badReply differs from reply in one bit of byte 25, so the view must not take it for the
    // accepted reply.
    badReply[25] ^= 1;
    struct Case {
        std::string line;
        std::string shown;
    };
    // Date, one space, time and two spaces. Then the kind is padded to ten columns ("sent" plus
    // six spaces, "received" plus two), followed by the hex, two spaces and the words.
    const std::string at = "2013.07.19 14:05:09  ";
    // A short frame's hex is padded to the 38 columns that 13 bytes take (13 × 2 digits + 12
    // spaces). "ED CB" is 5 wide, so 33 spaces follow. The repeat of reply collapses only once:
    // the third copy is described in full again, and badReply twice in a row is described both
    // times. ESC is shown as \x1B while the tab stays.
    const Case cases[] = {
        {FrameLine(kAutoAdjust, true),
         at + "sent      ED CB 00 12 55 55 55 55 55 55 55 55 BA  auto adjust all cards"},
        {FrameLine(test::ClockReply(), false),
         at + "received  " + HexOf(test::ClockReply()) + "  " + DescribeBytes(test::ClockReply())},
        {std::string(kStamp) + "RecvData:  ED  CB",
         at + "received  ED CB" + std::string(33, ' ') + "  " + DescribeBytes(Bytes{0xED, 0xCB})},
        {FrameLine(reply, false), at + "received  " + HexOf(reply) + "  " + DescribeBytes(reply)},
        // An accepted status reply is logged once more.
        {FrameLine(reply, false), at + "received  " + HexOf(reply) + "  the reply above, accepted"},
        {FrameLine(reply, false), at + "received  " + HexOf(reply) + "  " + DescribeBytes(reply)},
        {FrameLine(badReply, false),
         at + "received  " + HexOf(badReply) + "  " + DescribeBytes(badReply)},
        {FrameLine(badReply, false),
         at + "received  " + HexOf(badReply) + "  " + DescribeBytes(badReply)},
        {std::string(kStamp) + "Initsystem", at + "Initsystem"},
        {std::string(kStamp) + "Remote a\tb\x1B[2J", at + "Remote a\tb\\x1B[2J"},
        {std::string(kStamp) + "SendCommand:  ZZ", at + "SendCommand:  ZZ"},
        {"no stamp", "no stamp"},
    };
    LogView view;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Show(view, c.line), c.shown);
    }
    // This proves DescribeBytes really names the detection reply, so the rows above cannot pass by
    // comparing two wrong descriptions.
    EXPECT_NE(DescribeBytes(reply).find("card detection reply"), std::string::npos);
}

// Under a filter, a sent frame shows only when addressed to that card. A received line shows when
// the last addressed sent frame went to that card. Plain lines such as 0 and 6 are hidden even
// when their text names the card, but they do not end the ownership, so 7 still follows 5. Frame 8
// has no address and does end it, hiding 9. Card 7 matches nothing, so nothing shows.
TEST(CommandLogReader, ACardFilterShowsItsFramesAndTheRepliesReadAfterThem) {
    const Bytes toCard5 = Sent(ComposeFrame(5, 0x0A, Bytes{1}));
    const Bytes toCard129 = Sent(ComposeFrame(129, 0x0A, Bytes{1}));
    const Bytes clockQuery = Sent(ReadClockQueryFrame(5));
    const Bytes reply = test::ClockReply();
    const Lines log = {
        std::string(kStamp) + "Remote kovctl: SET 5 source 1",  // 0
        FrameLine(toCard5, true),                               // 1
        FrameLine(toCard129, true),                             // 2
        FrameLine(reply, false),                                // 3: read after card 129's
        FrameLine(clockQuery, true),                            // 4
        FrameLine(reply, false),                                // 5: read after card 5's
        std::string(kStamp) + "Initsystem",                     // 6
        FrameLine(reply, false),                                // 7: still card 5's
        FrameLine({0xED, 0xCB}, true),                          // 8: no address
        FrameLine(reply, false),                                // 9
        std::string(kStamp) + "SendCommand:  ED  CB  05  0G",   // 10: not a frame
    };
    struct Case {
        std::optional<std::uint8_t> card;
        std::vector<std::size_t> shown;
    };
    const Case cases[] = {
        {std::nullopt, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {5, {1, 4, 5, 7}},
        {129, {2, 3}},
        {7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card ? std::to_string(*c.card) : "no filter");
        // A fresh view for each case, since the view keeps track of which card the latest sent
        // frame went to across calls to Show.
        LogView view(c.card);
        std::vector<std::size_t> shown;
        for (std::size_t i = 0; i < log.size(); ++i) {
            if (view.Show(ParseLogLine(log[i])))
                shown.push_back(i);
        }
        EXPECT_EQ(shown, c.shown);
    }
}

}  // namespace
}  // namespace kov
