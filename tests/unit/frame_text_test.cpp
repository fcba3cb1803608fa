// Frames and replies in words: every command of the catalogue, the three replies and the
// bytes that are none of them.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/link/commands.h"
#include "core/link/frame_text.h"
#include "support/replies.h"

namespace kov {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::Reply;

// Takes the frame by value, fills in its checksum and returns it as the bytes that would go on the
// line.
Bytes Sent(CommandFrame frame) {
    CompleteChecksum(frame);
    return Bytes(frame.begin(), frame.end());
}

// Builds a frame for a code that has no builder of its own, such as 0x7E below.
Bytes Raw(std::uint8_t address, std::uint8_t command, const Bytes& params = {}) {
    return Sent(ComposeFrame(address, command, params));
}

// The 26-byte card detection reply: the IDs of slots 1-8 in bytes 4-11, 9-14 in 17-22, both
// checksums counted over them (byte 4 and byte 17 double as the counts, so slot 1 holds at
// most 10 here and slot 9 at most 8).
Bytes DetectionReply(const std::array<std::uint8_t, 14>& ids) {
    Bytes reply(kStatusReplySize, 0);
    reply[0] = kHeader1;
    reply[1] = kHeader2;
    for (int i = 0; i < 8; ++i)
        reply[4 + i] = ids[i];
    for (int i = 0; i < 6; ++i)
        reply[17 + i] = ids[8 + i];
    // For IDs {1, 129, 0, …, 14}, the first sum covers bytes 2..5 and is 1 + 129 = 130. The second
    // covers 15..17 and is 0, so bytes 25 and 15 both get 130. Slot 14 at byte 22 lies outside
    // both ranges.
    unsigned first = 0;
    for (std::size_t i = 2; i <= 4u + reply[4]; ++i)
        first += reply[i];
    unsigned second = 0;
    for (std::size_t i = 15; i <= 17u + reply[17]; ++i)
        second += reply[i];
    reply[25] = static_cast<std::uint8_t>(first);
    // Byte 15 starts at zero and lies in the second range, so adding first - second, wrapped to a
    // byte, raises that sum to equal the first.
    reply[15] = static_cast<std::uint8_t>(first - second);  // makes both sums agree
    return reply;
}

// One run of bytes and the text DescribeBytes must give for it.
struct Case {
    Bytes bytes;
    std::string text;
};

// Besides checking each text, the test collects every command code that has a name and compares
// the set with CatalogueCodes. A catalogue command with no case here makes it fail.
TEST(FrameText, NamesEveryCommandOfTheCatalogueAndItsParameters) {
    const Case cases[] = {
        {Sent(ReadClockQueryFrame(0)), "read clock of mother board 0"},
        {Sent(ReadTaskQueryFrame(5, 7)), "read offline task 7 of mother board 5"},
        {Sent(StoreTemplateFrame(3)), "store template 3"},
        {Sent(RecallTemplateFrame(15)), "recall template 15"},
        {Sent(ResolutionFrame(0x00, 11)), "set resolution all cards: 1920×1080 60HZ (code 11)"},
        {Sent(ResolutionFrame(0x02, 40)), "set resolution output card 2: unknown code 40"},
        {Sent(PictureQualityFrame(129, CardKind::kInput, PictureItem::kBrightness, 70)),
         "set brightness input card 129: 70"},
        {Sent(PictureQualityFrame(2, CardKind::kOutput, PictureItem::kContrast, 40)),
         "set contrast output card 2: 40"},
        {Sent(PictureQualityFrame(2, CardKind::kOutput, PictureItem::kSaturation, 55)),
         "set saturation output card 2: 55"},
        {Sent(PictureQualityFrame(130, CardKind::kInput, PictureItem::kDefinition, 12)),
         "set definition input card 130: 12"},
        {Sent(PictureQualityFrame(2, CardKind::kOutput, PictureItem::kColorTemperature, 2)),
         "set colour temperature output card 2: code 2"},
        {Sent(PictureQualityFrame(3, CardKind::kOutput, PictureItem::kGamma, 4)),
         "set gamma output card 3: code 4"},
        {Sent(OutputWindowFrame(1, {0, 0, 1920, 1080})),
         "set output window output card 1: x=0 y=0 w=1920 h=1080"},
        {Sent(BaseMapWindowFrame(129, {10, 20, 800, 600})),
         "set base map window input card 129: x=10 y=20 w=800 h=600"},
        {Sent(CaptureWindowFrame(129, {1920, 0, 1920, 1080})),
         "set capture window input card 129: x=1920 y=0 w=1920 h=1080"},
        {Sent(CaptureWindowFrame(0x00, {0, 0, 1024, 768})),
         "set picture-2/capture window all cards: x=0 y=0 w=1024 h=768"},
        {Sent(Picture2WindowFrame(1, {0, 0, 960, 540})),
         "set picture-2 window output card 1: x=0 y=0 w=960 h=540"},
        {Sent(InputPictureDisplayFrame(129, false, 2)),
         "set picture display input card 129: hidden, transparency 2"},
        {Sent(OutputPictureDisplayFrame(4, 1, 3)),
         "set picture display output card 4: picture 2 on, transparency 3"},
        {Sent(ShowOutputPictureFrame(4, true)), "show output picture output card 4: shown"},
        {Sent(HorizontalSpliceFrame(1, {3840, 1920, 1920})),
         "set horizontal splice output card 1: total=3840 x=1920 w=1920"},
        {Sent(VerticalSpliceFrame(1, {2160, 0, 1080})),
         "set vertical splice output card 1: total=2160 y=0 h=1080"},
        {Sent(SelectSourceFrame(129, kInputLayerPicture, 8)),
         "select source input card 129: picture from VGA (8)"},
        {Sent(SelectSourceFrame(2, kOutputLayerPicture2, 9)),
         "select source output card 2: picture 2 from Int.Sync (9)"},
        {Sent(SelectSourceFrame(2, kOutputLayerPicture1, 77)),
         "select source output card 2: picture 1 from source 77"},
        {Sent(InternalBusResetFrame()), "select source input side: base map from Int.Bus (13)"},
        {Sent(DeviceAutoAdjustFrame()), "auto adjust all cards"},
        {Sent(AutoAdjustFrame(130)), "auto adjust input card 130"},
        {Sent(FactoryResetFrame()), "factory reset"},
        {Sent(ResetFrame(3)), "reset output card 3"},
        {Sent(PictureWordFrame(129, {1, 2, 1, 0, 255, 0, 16})),
         "set picture word input card 129: on, mode 2, above, and, rgb 255,0,16"},
        {Sent(*FadeFrame(FadeTarget::kPicture2, 5)), "fade picture 2 over 5 s"},
        {Sent(WriteTaskFrame(0, {0x00, 0x1B, 0x9F, 0x08, 0x1E, 0x00, 0x31, 0x22})),
         "write offline task 0 to mother board 0: 2013-12-31 08:30:00, weekly on Mon Fri, "
         "template 2"},
        {Sent(WriteTaskFrame(0, {0x04, 0x1A, 0x4F, 0x17, 0x3B, 0x3B, 0x2E, 0x00})),
         "write offline task 4 to mother board 0: 2013-02-15 23:59:59, once, template 15"},
        {Sent(SetClockFrame(0, 2013, 7, 19, 14, 5, 9)),
         "set clock of mother board 0: 2013-07-19 14:05:09"},
        {Sent(Picture2HorizontalSpliceFrame(5, {1920, 960, 960})),
         "set picture-2 horizontal splice output card 5: total=1920 x=960 w=960"},
        {Sent(Picture2VerticalSpliceFrame(5, {1080, 540, 540})),
         "set picture-2 vertical splice output card 5: total=1080 y=540 h=540"},
        {Sent(Picture2SpliceFrame(5, 1)), "set picture-2 splice output card 5: on"},
        {Sent(DetectCardsFrame()), "detect cards"},
        {Raw(0x00, 0x7E), "unknown command 0x7E to all cards"},
    };
    std::set<std::uint8_t> named;
    for (const Case& c : cases) {
        SCOPED_TRACE(HexOf(c.bytes));
        EXPECT_EQ(DescribeBytes(c.bytes), c.text);
        // Byte 3 carries the command code; codes without a name, such as 0x7E, are left out of the
        // set.
        if (CommandName(c.bytes[3]))
            named.insert(c.bytes[3]);
    }
    const auto codes = CatalogueCodes();
    EXPECT_EQ(named, std::set<std::uint8_t>(codes.begin(), codes.end()))
        << "every command of the catalogue has a case above";
}

TEST(FrameText, NamesTheThreeRepliesAndRefusesBrokenOnes) {
    // Flipping a bit of the last byte spoils the checksum of a reply that is otherwise good.
    Bytes badClock = Reply(kShortReplySize, {13, 7, 19, 14, 5, 9});
    badClock.back() ^= 0x01;
    // These IDs fill slots 1, 2 and 14: the text names those three, with 129 as an input card and
    // 1 and 14 as output cards, and counts the other 11 slots as empty.
    Bytes badDetection = DetectionReply({1, 129, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 14});
    badDetection[5] ^= 0x01;  // slot 2, inside the first checksum
    // Each reply kind is told apart by its size, kShortReplySize, kQueryReplySize or
    // kStatusReplySize. A broken reply is still named by that size, as the all-zero task reply
    // shows.
    const Case cases[] = {
        {Reply(kShortReplySize, {13, 7, 19, 14, 5, 9}), "clock reply: 2013-07-19 14:05:09"},
        {Reply(kQueryReplySize, {7, 13, 12, 31, 8, 30, 0, 3, 0x22, 1}),
         "offline task 7 reply: 2013-12-31 08:30:00, weekly on Mon Fri, template 2"},
        {Reply(kQueryReplySize, {9, 14, 1, 2, 6, 0, 0, 1, 0, 0}),
         "offline task 9 reply: 2014-01-02 06:00:00, daily, template 1"},
        {DetectionReply({1, 129, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 14}),
         "card detection reply: slot 1 output 1, slot 2 input 129, slot 14 output 14, 11 empty"},
        {DetectionReply({}), "card detection reply: no cards"},
        {badClock, "bad clock reply (header, length or checksum wrong)"},
        {badDetection, "bad card detection reply (header or checksums wrong)"},
        {Bytes(kQueryReplySize, 0), "bad offline task reply (header, length or checksum wrong)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(HexOf(c.bytes));
        EXPECT_EQ(DescribeBytes(c.bytes), c.text);
    }
}

TEST(FrameText, SaysWhatIsWrongWithBytesThatAreNoGoodFrame) {
    Bytes corrupt = Sent(RecallTemplateFrame(15));
    corrupt[12] = 0x00;
    // A bad checksum is reported with the byte found and the one expected, and the command is
    // still named. Thirteen bytes of 0x55 have a frame's size but no ED CB header, so they count
    // as neither a frame nor a reply.
    const Case cases[] = {
        {corrupt, "bad checksum (0x00, should be 0x0E): recall template 15"},
        {{}, "no reply"},
        {{0xED, 0xCB, 0x00}, "3 bytes, neither a frame nor a reply"},
        {Bytes(13, 0x55), "13 bytes, neither a frame nor a reply"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(HexOf(c.bytes));
        EXPECT_EQ(DescribeBytes(c.bytes), c.text);
    }
    // HexOf writes each byte as two upper-case hex digits separated by single spaces.
    // DeviceAutoAdjustFrame gives address 0x00 and command 0x12 with all parameters left at 0x55.
    EXPECT_EQ(HexOf(Sent(DeviceAutoAdjustFrame())), "ED CB 00 12 55 55 55 55 55 55 55 55 BA");
}

TEST(FrameText, FiltersKnowTheCommandARunOfBytesBelongsTo) {
    // CommandOfBytes maps a frame to its command and a reply to the command that asks for it. The
    // detection reply maps to kDetectCards, both clock and task reply sizes map to kDeviceQuery,
    // and empty bytes give nullopt.
    EXPECT_EQ(CommandOfBytes(Sent(DetectCardsFrame())), cmd::kDetectCards);
    EXPECT_EQ(CommandOfBytes(DetectionReply({})), cmd::kDetectCards);
    EXPECT_EQ(CommandOfBytes(Reply(kShortReplySize, {})), cmd::kDeviceQuery);
    EXPECT_EQ(CommandOfBytes(Reply(kQueryReplySize, {})), cmd::kDeviceQuery);
    EXPECT_EQ(CommandOfBytes(Bytes{}), std::nullopt);
    // CommandName gives a display name for catalogue codes and nullopt for any other code, such as
    // 0x7E.
    EXPECT_EQ(CommandName(cmd::kFade), "Fade picture");
    EXPECT_EQ(CommandName(0x7E), std::nullopt);
}

}  // namespace
}  // namespace kov
