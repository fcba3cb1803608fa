// The monitor's history of the line: bounded, replies belonging to their frame, filters and
// the text of a line.

#include "core/link/traffic_history.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/link/commands.h"
#include "support/replies.h"

namespace kov {
namespace {

using namespace std::chrono_literals;

// Fills in the checksum before copying, so the stored bytes are those the line would carry; the
// time defaults to the clock's zero point when a test does not care.
TrafficRecord Sent(CommandFrame frame, Clock::TimePoint time = {}) {
    CompleteChecksum(frame);
    return {time, true, {frame.begin(), frame.end()}};
}

// A record marked as received at the zero time; empty bytes stand for an exchange that got no
// reply, which TrafficLine prints as "no reply".
TrafficRecord Received(std::vector<std::uint8_t> bytes) {
    return {{}, false, std::move(bytes)};
}

TEST(TrafficHistory, RepliesBelongToTheFrameBeforeThemAndFiltersSelectByCardAndCommand) {
    TrafficHistory history;
    const TrafficRecord records[] = {
        Sent(ReadClockQueryFrame(5)),
        Received(test::ClockReply()),
        Sent(RecallTemplateFrame(3)),
        Sent(ReadTaskQueryFrame(5, 2)),
        Received({}),
        Sent(PictureQualityFrame(129, CardKind::kInput, PictureItem::kBrightness, 60)),
        Received({0xED, 0xCB, 0x01}),
    };
    // Add returns how many older entries it pushed out; the default capacity holds all seven
    // records, so none go.
    EXPECT_EQ(history.Add(records), 0u);
    const auto& entries = history.Entries();
    ASSERT_EQ(entries.size(), 7u);
    struct Expected {
        int address;
        int command;
    };
    // A reply takes the card of the frame before it: both replies after frames to card 5 get 5 and
    // 0x00, and the reply after the picture quality frame keeps card 129 but gets command -1.
    const Expected expected[] = {{5, 0x00}, {5, 0x00},   {0, 0x01}, {5, 0x00},
                                 {5, 0x00}, {129, 0x03}, {129, -1}};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].number, i);
        EXPECT_EQ(entries[i].address, expected[i].address) << i;
        EXPECT_EQ(entries[i].command, expected[i].command) << i;
    }

    // A default filter shows every entry and -1 leaves that field unchecked; {129, 0x03} shows
    // only the frame, not its reply, and {0, 0x00} shows nothing because the card-0 entry has
    // command 0x01.
    const std::pair<TrafficFilter, std::vector<std::uint64_t>> filters[] = {
        {{}, {0, 1, 2, 3, 4, 5, 6}}, {{5, -1}, {0, 1, 3, 4}}, {{-1, 0x00}, {0, 1, 3, 4}},
        {{129, 0x03}, {5}},          {{0, 0x00}, {}},
    };
    for (const auto& [filter, numbers] : filters) {
        std::vector<std::uint64_t> shown;
        for (const TrafficEntry& entry : entries) {
            if (filter.Matches(entry))
                shown.push_back(entry.number);
        }
        EXPECT_EQ(shown, numbers) << filter.address << " " << filter.command;
    }
}

TEST(TrafficHistory, KeepsTheNewestEntriesAndFindsThemByNumber) {
    // With room for three, five records numbered 0 to 4 leave 2, 3 and 4; Find returns null both
    // for the evicted 1 and for 5, which was never given.
    TrafficHistory history(3);
    const std::vector<TrafficRecord> five(5, Sent(DetectCardsFrame()));
    EXPECT_EQ(history.Add(five), 2u);
    ASSERT_EQ(history.Entries().size(), 3u);
    EXPECT_EQ(history.Entries().front().number, 2u);
    EXPECT_EQ(history.Find(1), nullptr);
    ASSERT_NE(history.Find(4), nullptr);
    EXPECT_EQ(history.Find(4)->number, 4u);
    EXPECT_EQ(history.Find(5), nullptr);
    // Clear empties the entries without restarting the count, so the second five are numbered 5 to
    // 9.
    history.Clear();
    EXPECT_EQ(history.Find(4), nullptr);
    history.Add(five);
    EXPECT_EQ(history.Entries().back().number, 9u);  // numbers are never reused
}

TEST(TrafficHistory, ALineGivesTimeToTheMillisecondDirectionHexAndMeaning) {
    TrafficHistory history;
    // 1234 ms after the epoch; the first eight characters, the time to the second, are skipped so
    // the check starts at the millisecond part ".234".
    const auto time = std::chrono::system_clock::from_time_t(0) + 1234ms;
    const TrafficRecord records[] = {Sent(RecallTemplateFrame(15), time), Received({})};
    history.Add(records);
    const std::string sent = TrafficLine(history.Entries()[0], "sent", "received");
    EXPECT_EQ(sent.substr(8),
              ".234  sent  ED CB 00 01 01 0E 55 55 55 55 55 55 0E  recall template 15");
    // Skipping twelve characters drops the whole time with its milliseconds.
    EXPECT_EQ(TrafficLine(history.Entries()[1], "sent", "received").substr(12),
              "  received  no reply");
}

TEST(LineTraffic, AStalledWatcherKeepsTheNewestRecordsAndCountsTheRest) {
    LineTraffic traffic;
    const std::uint8_t byte = 0x55;
    traffic.Start();
    // Nothing collects while these go in, so the backlog overflows; the sum below checks that
    // every record is either returned or counted as dropped.
    for (std::size_t i = 0; i < kTrafficBacklog + 10; ++i)
        traffic.Record({}, true, {&byte, 1});
    const auto records = traffic.Collect();
    EXPECT_EQ(records.size() + traffic.Dropped(), kTrafficBacklog + 10);
    EXPECT_LE(records.size(), kTrafficBacklog);
    EXPECT_TRUE(traffic.Collect().empty());
    traffic.Stop();
    EXPECT_FALSE(traffic.Watched());
}

TEST(LineTraffic, FramesFromTheLinksThreadsReachAWatcherCollectingMeanwhileInOrder) {
    // Exchanges run on the window's thread and on workers while the monitor collects.
    LineTraffic traffic;
    traffic.Start();
    constexpr int kEach = 20'000;
    // Counts producers still running; atomic because each producer decrements it while the main
    // thread polls it.
    std::atomic<int> running{2};
    const auto record = [&](std::uint8_t thread) {
        for (int i = 0; i < kEach; ++i) {
            // Byte 0 names the thread and bytes 1 and 2 carry the index high byte first, so order
            // can be checked per thread.
            const std::uint8_t bytes[] = {thread, static_cast<std::uint8_t>(i >> 8),
                                          static_cast<std::uint8_t>(i)};
            traffic.Record({}, thread == 0, bytes);
        }
        --running;
    };
    std::thread first(record, std::uint8_t{0});
    std::thread second(record, std::uint8_t{1});
    std::vector<TrafficRecord> seen;
    while (running > 0) {
        const auto got = traffic.Collect();
        seen.insert(seen.end(), got.begin(), got.end());
    }
    first.join();
    second.join();
    // One more Collect after both joins picks up whatever was recorded after the loop's last poll.
    const auto rest = traffic.Collect();
    seen.insert(seen.end(), rest.begin(), rest.end());
    ASSERT_EQ(seen.size() + traffic.Dropped(), 2u * kEach);
    int next[2] = {-1, -1};
    for (const TrafficRecord& r : seen) {
        ASSERT_EQ(r.bytes.size(), 3u);
        const int n = r.bytes[1] << 8 | r.bytes[2];
        // Indices from one thread must rise strictly; gaps are allowed, since dropped records
        // leave holes.
        EXPECT_GT(n, next[r.bytes[0]]);
        EXPECT_EQ(r.sent, r.bytes[0] == 0);
        next[r.bytes[0]] = n;
    }
}

}  // namespace
}  // namespace kov
