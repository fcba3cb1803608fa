/*
 * Checks the daily command log. Each record is a UTF-16LE line stamped with the fake clock's local
 * time, written after a byte-order mark into a file named after its day under command_log. The
 * tests drive a BrellLog on a temporary directory and read the file back through File, closing the
 * log first wherever the whole content is compared. They cover the exact line layout, appending on
 * a second run the same day, the switch of file at midnight, a folder removed while running, a
 * full disk, and four threads writing at once.
 */
#include "core/link/command_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "core/store/text_codec.h"
#include "support/fake_clock.h"
#include "support/full_disk.h"
#include "support/temp_dir.h"

namespace kov {
namespace {

class CommandLogTest : public testing::Test {
protected:
    // Returns the raw bytes of one day's file, mark included; the file name writes the date with
    // dashes while the line stamps use dots.
    std::string File(const char* date) {
        return dir.Read(std::string("command_log/") + date + " Command.txt");
    }

    test::TempDir dir;
    test::FakeClock clock;
};

TEST_F(CommandLogTest, FrameLineIsByteExact) {
    clock.SetLocal(2013, 7, 19, 14, 5, 9);
    {
        // The inner scope destroys the log before the file is read, so everything written is
        // already in the file when it is compared.
        BrellLog log(dir.Path(), kCommandLogName, clock);
        const std::uint8_t frame[] = {0xED, 0xCB, 0x00, 0x12, 0x55, 0x55, 0x55,
                                      0x55, 0x55, 0x55, 0x55, 0x55, 0xBA};
        // With true the frame becomes a SendCommand line, each byte as two blanks and two
        // upper-case hex digits.
        LogFrame(log, frame, true);
        log.WriteLine("Initsystem");
    }
    // One FF FE mark, then each record as stamp, tab, text and CR LF, all encoded as UTF-16LE.
    const std::string expected =
        std::string("\xFF\xFE", 2) + Utf8ToUtf16Le(
                                         "2013.07.19  14:05:09\tSendCommand:  ED  CB  00  12  55  "
                                         "55  55  55  55  55  55  55  BA\r\n"
                                         "2013.07.19  14:05:09\tInitsystem\r\n");
    EXPECT_EQ(File("2013-07-19"), expected);
}

TEST_F(CommandLogTest, SecondRunTheSameDayAppendsWithoutASecondMark) {
    clock.SetLocal(2013, 7, 19, 8, 0, 0);
    // Each run opens and closes its own log on the same day; the second must append its line and
    // must not write the mark again.
    for (int run = 0; run < 2; ++run) {
        BrellLog log(dir.Path(), kCommandLogName, clock);
        // false gives the RecvData prefix, and the text follows as passed, its leading blanks
        // included.
        log.WriteCommandLine("  00", false);
    }
    const std::string line = Utf8ToUtf16Le("2013.07.19  08:00:00\tRecvData:  00\r\n");
    EXPECT_EQ(File("2013-07-19"), std::string("\xFF\xFE", 2) + line + line);
}

TEST_F(CommandLogTest, RecordsAfterMidnightGoToTheNewDaysFile) {
    clock.SetLocal(2013, 7, 19, 23, 59, 59);
    BrellLog log(dir.Path(), kCommandLogName, clock);
    log.WriteLine("before");
    // 23:59:59 plus two seconds is 00:00:01 of the next day, so this record must open the next
    // day's file.
    clock.now += std::chrono::seconds(2);
    log.WriteLine("after");
    EXPECT_EQ(File("2013-07-19"),
              std::string("\xFF\xFE", 2) + Utf8ToUtf16Le("2013.07.19  23:59:59\tbefore\r\n"));
    EXPECT_EQ(File("2013-07-20"),
              std::string("\xFF\xFE", 2) + Utf8ToUtf16Le("2013.07.20  00:00:01\tafter\r\n"));
}

// The folder removed while the program runs, at a day change or within the day: it is
// made again and the records go on in a fresh file of the day.
TEST_F(CommandLogTest, RemovedFolderIsMadeAgainAndNoRecordIsLost) {
    // 2 seconds crosses midnight into a new day's file; 0 stays within the day, so the same day's
    // file must be made again after the folder is gone.
    for (const int secondsLater : {2, 0}) {
        SCOPED_TRACE(secondsLater);
        clock.SetLocal(2013, 7, 19, 23, 59, 59);
        BrellLog log(dir.Path(), kCommandLogName, clock);
        log.WriteLine("kept");
        std::filesystem::remove_all(dir / "command_log");
        clock.now += std::chrono::seconds(secondsLater);
        log.WriteLine("after");
        const std::string file = File(secondsLater == 0 ? "2013-07-19" : "2013-07-20");
        // Bounding the offset by the size keeps an empty or one-byte file from making substr throw
        // before the search.
        EXPECT_NE(
            Utf16LeToUtf8(file.substr(std::min<std::size_t>(2, file.size()))).find("\tafter\r\n"),
            std::string::npos);
        EXPECT_FALSE(log.Dropping());
        // Removed again so the next pass starts without the folder.
        std::filesystem::remove_all(dir / "command_log");
    }
}

// A full disk drops lines; the log says so while it lasts and recovers by itself.
TEST_F(CommandLogTest, DroppedLinesAreCountedUntilWritingWorksAgain) {
    clock.SetLocal(2013, 7, 19, 12, 0, 0);
    BrellLog log(dir.Path(), kCommandLogName, clock);
    log.WriteLine("before");
    EXPECT_FALSE(log.Dropping());
    {
        // While this object lives, writes fail; both lines are lost and the log must report that
        // it is dropping.
        test::FullDisk full;
        log.WriteLine("lost 1");
        log.WriteLine("lost 2");
        EXPECT_TRUE(log.Dropping());
    }
    // Read after the disk is free again but before any new write succeeds.
    EXPECT_EQ(log.DroppedLines(), 2);
    log.WriteLine("after");
    EXPECT_FALSE(log.Dropping());
    // substr(2) skips the byte-order mark before decoding.
    const std::string text = Utf16LeToUtf8(File("2013-07-19").substr(2));
    EXPECT_NE(text.find("\tbefore\r\n"), std::string::npos);
    EXPECT_NE(text.find("\tafter\r\n"), std::string::npos);
    EXPECT_EQ(text.find("lost"), std::string::npos);  // no half line either
}

TEST_F(CommandLogTest, ConcurrentWritersProduceWholeLines) {
    clock.SetLocal(2013, 7, 19, 12, 0, 0);
    {
        BrellLog log(dir.Path(), kCommandLogName, clock);
        std::vector<std::thread> threads;
        // Four threads of 200 lines each share one log, so exactly 800 whole lines are expected.
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&log, t] {
                for (int i = 0; i < 200; ++i)
                    log.WriteLine("thread " + std::to_string(t));
            });
        }
        for (auto& thread : threads)
            thread.join();
    }
    const std::string text = Utf16LeToUtf8(File("2013-07-19").substr(2));
    std::size_t lines = 0;
    // Walks the text line by line; a last line without CR LF fails the ASSERT instead of being
    // counted.
    for (std::size_t start = 0; start < text.size(); ++lines) {
        const std::size_t end = text.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        // 22 characters are the 20-character stamp, the tab and the t of "thread", so no line may
        // start inside another.
        EXPECT_EQ(text.substr(start, 22), "2013.07.19  12:00:00\tt");
        start = end + 2;
    }
    EXPECT_EQ(lines, 800u);
}

}  // namespace
}  // namespace kov
