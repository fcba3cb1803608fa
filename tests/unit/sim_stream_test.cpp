// The virtual device's byte stream, line pace and command line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/link/frame.h"
#include "frame_decoder.h"
#include "options.h"
#include "wire_pacer.h"

namespace kov::sim {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Same helper as for the device tests: compose, then fill in the checksum.
CommandFrame Frame(std::uint8_t address, std::uint8_t command, const Bytes& params = {}) {
    CommandFrame frame = ComposeFrame(address, command, params);
    CompleteChecksum(frame);
    return frame;
}

// Copies a frame into a plain vector so that frames can be joined and compared byte for byte.
Bytes BytesOf(const CommandFrame& frame) {
    return Bytes(frame.begin(), frame.end());
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The nine pieces cover more bytes than the stream: the 5 cut bytes and the first 8 of capture
// come out as one 13-byte bad-checksum piece, yet the next piece is the whole capture frame, so
// the bytes after a failed frame's start are searched again.
TEST(SimFrameDecoder, ResynchronisesAfterGarbageCutFramesAndBadChecksumsWhateverTheChunking) {
    const Bytes detect = BytesOf(Frame(0x00, 0x20));
    const Bytes capture = BytesOf(Frame(0x81, 0x05, {0x07, 0x80, 0, 0, 0x07, 0x80, 0x04, 0x38}));
    Bytes corrupt = capture;
    corrupt[12] ^= 0xFF;
    const Bytes cut(detect.begin(), detect.begin() + 5);  // the writer went away mid-frame
    const Bytes stream = Concat(
        {{0x00, 0xED, 0x11}, detect, cut, capture, corrupt, detect, Bytes(20, 0x55), detect});

    struct Expected {
        Piece piece;
        std::size_t size;
    };
    // The 20 bytes of 0x55 come out as one 13-byte bad-header piece and then one of 7.
    const std::vector<Expected> expected = {
        {Piece::kBadHeader, 3},  {Piece::kFrame, 13},       {Piece::kBadChecksum, 13},
        {Piece::kFrame, 13},     {Piece::kBadChecksum, 13}, {Piece::kFrame, 13},
        {Piece::kBadHeader, 13}, {Piece::kBadHeader, 7},    {Piece::kFrame, 13},
    };
    // Chunks of 1, 5 and 13 bytes and one single push must all give the same pieces, so frames
    // split across pushes are joined in the decoder.
    for (std::size_t chunk : {std::size_t{1}, std::size_t{5}, std::size_t{13}, stream.size()}) {
        SCOPED_TRACE(chunk);
        FrameDecoder decoder;
        std::vector<Decoded> pieces;
        for (std::size_t at = 0; at < stream.size(); at += chunk) {
            const std::size_t count = std::min(chunk, stream.size() - at);
            for (Decoded& d : decoder.Push({stream.data() + at, count}))
                pieces.push_back(d);
        }
        ASSERT_EQ(pieces.size(), expected.size());
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].piece, expected[i].piece) << i;
            EXPECT_EQ(pieces[i].bytes.size(), expected[i].size) << i;
        }
        EXPECT_EQ(pieces[3].bytes, capture);
        // The stream ends on a complete frame, so nothing is left over.
        EXPECT_FALSE(decoder.HasPending());
    }
}

TEST(SimFrameDecoder, FlushGivesUpAFrameTheLineStoppedIn) {
    FrameDecoder decoder;
    const Bytes detect = BytesOf(Frame(0x00, 0x20));
    // Six bytes of a 13-byte frame give no piece yet but stay pending.
    EXPECT_TRUE(decoder.Push({detect.data(), 6}).empty());
    ASSERT_TRUE(decoder.HasPending());
    const auto piece = decoder.Flush();
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->piece, Piece::kIncomplete);
    EXPECT_EQ(piece->bytes.size(), 6u);
    // Flush hands over the pending bytes once; after that there is nothing left to give.
    EXPECT_FALSE(decoder.Flush());
    // After the flush a whole frame decodes normally.
    const auto pieces = decoder.Push(detect);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].piece, Piece::kFrame);
}

TEST(SimWirePacer, BytesTakeTenBitTimesEachAndQueueBehindEachOther) {
    using namespace std::chrono;
    // Each byte takes ten bit times: 10 / 9600 s, about 1.0417 ms.
    WirePacer pacer(kByteTime9600);
    const steady_clock::time_point start{seconds(100)};
    steady_clock::time_point last;
    for (int i = 0; i < 13; ++i)
        last = pacer.Deliver(start);
    const double millis = duration<double, std::milli>(last - start).count();
    // 13 bytes at 1.0417 ms each end about 13.54 ms after start.
    EXPECT_NEAR(millis, 13.54, 0.01);
    // A byte arriving after the line went idle starts afresh.
    const auto later = start + seconds(1);
    EXPECT_EQ(pacer.Deliver(later), later + kByteTime9600);
}

TEST(SimOptions, ParsesTheCommandLineAndRefusesMistakes) {
    std::string error;
    // The rack text is slot:id pairs split by commas, and a space after a comma is allowed.
    const auto options = ParseOptions({"--dir", "/tmp/p", "--port", "4", "--rack", "1:1, 2:2,5:129",
                                       "--mb", "3", "--fast", "--fault", "short", "--state", "s"},
                                      error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->dir, "/tmp/p");
    EXPECT_EQ(options->port, 4);
    // Slots 1, 2 and 5 get 1, 2 and 129; the other eleven slots stay 0.
    EXPECT_EQ(options->device.rack, (Rack{1, 2, 0, 0, 129, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(options->device.motherBoardId, 3);
    EXPECT_TRUE(options->fast);
    EXPECT_EQ(options->device.fault, Fault::kShort);
    EXPECT_EQ(options->statePath, "s");

    // Without --rack or --fault the device gets DefaultRack() and no fault.
    const auto defaults = ParseOptions({"--port", "1", "--dir", "d"}, error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->device.rack, DefaultRack());
    EXPECT_EQ(defaults->device.fault, Fault::kNone);

    // Without --dir the sim takes the directory it was started from (left empty here).
    const auto noDir = ParseOptions({"--port", "2"}, error);
    ASSERT_TRUE(noDir) << error;
    EXPECT_EQ(noDir->dir, "");
    EXPECT_EQ(noDir->port, 2);

    // Refused: no --port, port 0 or 100, a port that is not a number, slot 15, id 256, a pair
    // without a colon, an unknown fault name, --mb with no value and an unknown option.
    const std::vector<std::vector<std::string>> mistakes = {
        {"--dir", "d"},
        {"--fast"},
        {"--dir", "d", "--port", "0"},
        {"--dir", "d", "--port", "100"},
        {"--dir", "d", "--port", "x1"},
        {"--dir", "d", "--port", "1", "--rack", "15:1"},
        {"--dir", "d", "--port", "1", "--rack", "1:256"},
        {"--dir", "d", "--port", "1", "--rack", "1-1"},
        {"--dir", "d", "--port", "1", "--fault", "loud"},
        {"--dir", "d", "--port", "1", "--mb"},
        {"--dir", "d", "--port", "1", "--verbose"},
    };
    for (const auto& args : mistakes) {
        EXPECT_FALSE(ParseOptions(args, error)) << args.back();
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace kov::sim
