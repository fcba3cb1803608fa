/*
 * Checks the "latest value" sending over a serial link driven by a fake port and a fake clock.
 * SendLatest writes a frame at once when the line is idle. Otherwise it keeps the frame in
 * link.waitingFrames, where a newer frame for the same item replaces the older one. PumpLatest
 * writes what is due and returns the next due time, or nothing once no frame waits. FlushLatest
 * writes every waiting frame, and SendCommand writes the waiting frames before its own. Whether
 * the line is busy comes from LineBusyFor, which works from the baud rate and the time of the last
 * write on the injected clock.
 */
#include "core/link/latest_frames.h"

#include <gtest/gtest.h>

#include "core/link/commands.h"
#include "core/link/exchange.h"
#include "core/link/serial_comm.h"
#include "support/fake_clock.h"
#include "support/fake_port.h"

namespace kov {
namespace {

using namespace std::chrono_literals;

// One 13-byte frame at 9600 baud takes 13.54 ms on the wire.
constexpr auto kFrameTime = 13'542us;

class LatestFramesTest : public testing::Test {
protected:
    LatestFramesTest() {
        // The link takes ownership of the port, and the raw pointer is kept only to read back what
        // was written.
        auto owned = std::make_unique<test::FakePort>();
        port = owned.get();
        link.SetPort(std::move(owned));
        // The clock and the baud rate are set before Open, so every line estimate runs on the fake
        // clock.
        link.SetClock(&clock);
        link.baudRate = 9600;
        EXPECT_TRUE(link.Open());
    }

    // The two helpers differ only in the picture item. From Sent, brightness reads back as item 0
    // and contrast as item 1.
    static CommandFrame Brightness(int v) {
        return PictureQualityFrame(0x81, CardKind::kInput, PictureItem::kBrightness, v);
    }
    static CommandFrame Contrast(int v) {
        return PictureQualityFrame(0x81, CardKind::kInput, PictureItem::kContrast, v);
    }

    // Byte 4 and 6 of every frame written: the item and its value.
    std::vector<std::pair<int, int>> Sent() const {
        std::vector<std::pair<int, int>> sent;
        for (const auto& f : port->Frames())
            sent.emplace_back(f[4], f[6]);
        return sent;
    }

    // Moves the clock on and pumps whatever is due, as the program's timer does.
    void Pass(std::chrono::microseconds time) {
        // The clock moves first, so frames whose line time has now passed are due when PumpLatest
        // runs.
        clock.now += std::chrono::duration_cast<Clock::TimePoint::duration>(time);
        PumpLatest(link);
    }

    test::FakeClock clock;
    test::FakePort* port = nullptr;
    CSerialComm link;
};

TEST_F(LatestFramesTest, AnIdleLineSendsEveryChangeAtOnce) {
    for (int v : {1, 15, 100}) {
        EXPECT_TRUE(SendLatest(link, Brightness(v)));
        // 20 ms is longer than one frame time, so the line is idle again before each send.
        clock.now += 20ms;
    }
    EXPECT_EQ(Sent(), (std::vector<std::pair<int, int>>{{0, 1}, {0, 15}, {0, 100}}));
    EXPECT_FALSE(PumpLatest(link).has_value());
}

TEST_F(LatestFramesTest, ANewerValueReplacesTheOneWaitingForTheLine) {
    // v = 0 goes out at once. Values 1 to 10 each replace the one waiting, so only 10 is left to
    // send.
    for (int v = 0; v <= 10; ++v)
        SendLatest(link, Brightness(v));
    EXPECT_EQ(Sent().size(), 1u) << "only the first went out; the rest wait";
    const auto due = PumpLatest(link);
    ASSERT_TRUE(due.has_value());
    EXPECT_EQ(*due, clock.now + link.LineBusyFor());
    // The estimate covers at least one 13.54 ms frame.
    EXPECT_GT(link.LineBusyFor(), 13ms);

    Pass(kFrameTime);
    EXPECT_EQ(Sent(), (std::vector<std::pair<int, int>>{{0, 0}, {0, 10}}));
    EXPECT_FALSE(PumpLatest(link).has_value());
}

TEST_F(LatestFramesTest, DifferentValuesKeepTheirOrder) {
    SendLatest(link, Brightness(1));
    SendLatest(link, Contrast(2));
    SendLatest(link, Brightness(3));  // moves behind the contrast it follows in time
    Pass(kFrameTime);
    Pass(kFrameTime);
    // Each Pass frees the line for one frame, so two passes send the two waiting frames in the
    // order they queued.
    EXPECT_EQ(Sent(), (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {0, 3}}));
}

TEST_F(LatestFramesTest, APlainCommandGoesOutBehindTheWaitingValues) {
    SendLatest(link, Brightness(1));
    SendLatest(link, Brightness(2));
    // Brightness 1 was written at once. Brightness 2 waited and goes out just before the reset
    // frame.
    EXPECT_TRUE(SendCommand(link, ResetFrame(0x81)));
    const auto frames = port->Frames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1][6], 2);
    EXPECT_EQ(frames[2][3], cmd::kReset);
    EXPECT_TRUE(link.waitingFrames.empty());
}

TEST_F(LatestFramesTest, FlushWritesEverythingWaiting) {
    SendLatest(link, Brightness(1));
    SendLatest(link, Contrast(2));
    SendLatest(link, Contrast(3));
    // Contrast 3 replaced contrast 2 while it waited, so the flush writes only 3.
    FlushLatest(link);
    EXPECT_EQ(Sent(), (std::vector<std::pair<int, int>>{{0, 1}, {1, 3}}));
}

TEST_F(LatestFramesTest, AClockThatWentBackDoesNotHoldTheLineForever) {
    SendLatest(link, Brightness(1));
    // With the clock an hour behind the last write, the busy time comes out as zero, not as an
    // hour or more, and the next send goes out at once.
    clock.now -= 1h;
    EXPECT_EQ(link.LineBusyFor(), Clock::duration::zero());
    SendLatest(link, Brightness(2));
    EXPECT_EQ(Sent().size(), 2u);
    EXPECT_GT(link.LineBusyFor(), 13ms) << "the estimate restarts from the new time";
}

TEST_F(LatestFramesTest, TheLineEstimateFollowsTheBaudRate) {
    link.baudRate = 115200;
    SendLatest(link, Brightness(1));
    // 13 bytes of ten bits each at 115200 baud take 1128.5 µs, and the expected value drops the
    // fraction.
    EXPECT_EQ(link.LineBusyFor(), 1128us);
}

TEST_F(LatestFramesTest, AFailedWriteIsReportedAndNothingWaits) {
    // On a closed link the write fails. The frame is not queued either, so no later pump sends it.
    link.Close();
    EXPECT_FALSE(SendLatest(link, Brightness(1)));
    EXPECT_TRUE(link.waitingFrames.empty());
}

}  // namespace
}  // namespace kov
