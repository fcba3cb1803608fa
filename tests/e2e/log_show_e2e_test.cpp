// kovctl log show reads back, in words, the command log that kovctl writes while it talks
// to kov-sim on a pseudo-terminal; --follow prints the lines of later commands as they come.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>

#include "core/store/card_defaults.h"
#include "core/store/card_inventory.h"
#include "sim_fixture.h"

namespace kov::test {
namespace {

using namespace std::chrono_literals;

class LogShowTest : public SimFixture {
protected:
    // The one day file of the command log.
    std::filesystem::path LogFile() {
        std::filesystem::path found;
        for (const auto& e : std::filesystem::directory_iterator(dir / "command_log"))
            found = e.path();
        return found;
    }

    static bool Has(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }
};

TEST_F(LogShowTest, ShowsTheFramesOfAnEarlierCommandInWords) {
    StartSim();
    ASSERT_EQ(Kovctl({"--via", "port", "detect"}).exitCode, 0);
    ASSERT_EQ(Kovctl({"send", "81", "0A", "01", "55", "55", "55", "55", "55", "55", "55"}).exitCode,
              0);
    const std::filesystem::path file = LogFile();
    const std::string date = file.filename().string().substr(0, 10);

    const RunResult byDate = Kovctl({"log", "show", date});
    ASSERT_EQ(byDate.exitCode, 0) << byDate.err;
    EXPECT_TRUE(Has(byDate.out, "  sent      ED CB 00 20 ")) << byDate.out;
    EXPECT_TRUE(Has(byDate.out, "  detect cards\n")) << byDate.out;
    EXPECT_TRUE(Has(byDate.out, "  received  ED CB ")) << byDate.out;
    EXPECT_TRUE(Has(byDate.out, "  card detection reply: ")) << byDate.out;
    EXPECT_TRUE(Has(byDate.out, "  the reply above, accepted\n")) << byDate.out;
    EXPECT_TRUE(Has(byDate.out, "  sent      ED CB 81 0A 01 ")) << byDate.out;

    const RunResult byFile = Kovctl({"log", "show", file.string()});
    ASSERT_EQ(byFile.exitCode, 0) << byFile.err;
    EXPECT_EQ(byFile.out, byDate.out);

    // Only the frame to input card 129: the detection went to the whole rack.
    const RunResult card = Kovctl({"log", "show", date, "--card", "129"});
    ASSERT_EQ(card.exitCode, 0) << card.err;
    EXPECT_TRUE(Has(card.out, "  sent      ED CB 81 0A 01 ")) << card.out;
    EXPECT_EQ(std::count(card.out.begin(), card.out.end(), '\n'), 1) << card.out;

    const RunResult missing = Kovctl({"log", "show", "2001-02-03"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "kovctl: no command log for 2001-02-03: " +
                               (dir / "command_log" / "2001-02-03 Command.txt").string() + "\n");
}

TEST_F(LogShowTest, FollowPrintsTheLinesOfALaterCommandAndStopsOnSigterm) {
    StartSim();
    ASSERT_EQ(Kovctl({"--via", "port", "detect"}).exitCode, 0);
    Background follow(KOVCTL_BIN, {"--dir", dir.Path().string(), "log", "show", "--follow"});
    std::string line;
    bool seen = false;
    while (!seen && follow.ReadLine(line, 5s))
        seen = Has(line, "card detection reply: ");
    ASSERT_TRUE(seen) << "the existing lines were not printed";

    ASSERT_EQ(Kovctl({"clock", "get"}).exitCode, 0);
    bool query = false;
    bool reply = false;
    while (!(query && reply) && follow.ReadLine(line, 5s)) {
        query = query || (Has(line, "  sent      ED CB 00 00 ") && Has(line, "read clock of"));
        reply = reply || (Has(line, "  received  ED CB ") && Has(line, "  clock reply: "));
    }
    EXPECT_TRUE(query) << "the clock query was not printed";
    EXPECT_TRUE(reply) << "the clock reply was not printed";
    EXPECT_EQ(follow.Stop(SIGTERM), 0);
}

// The log is read from the files, not asked of the process that serves the port: it shows
// what that process wrote, the client's line and the frame it sent for it.
TEST_F(LogShowTest, ReadsTheLogWhileAProcessServesThePort) {
    for (const char* file : {kDefaultsFileName, kBoardConfigFileName})
        std::filesystem::copy_file(std::filesystem::path(KOV_DATA_DIR) / file, dir / file);
    StartSim();
    Background serve(KOVCTL_BIN, {"--dir", dir.Path().string(), "serve"});
    std::string line;
    bool serving = false;
    while (!serving && serve.ReadLine(line, 10s))
        serving = Has(line, "serving COM7 as process");
    ASSERT_TRUE(serving);
    ASSERT_EQ(Kovctl({"set", "129", "brightness", "150"}).exitCode, 0);

    const RunResult shown = Kovctl({"log", "show", "--card", "129"});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_TRUE(Has(shown.out, "  sent      ED CB 81 ")) << shown.out;
    EXPECT_TRUE(Has(shown.out, "  set brightness input card 129: 100\n")) << shown.out;
    const RunResult all = Kovctl({"log", "show"});
    EXPECT_TRUE(Has(all.out, ": SET 129 brightness 150")) << all.out;
    EXPECT_EQ(serve.Stop(SIGTERM), 0);
}

}  // namespace
}  // namespace kov::test
