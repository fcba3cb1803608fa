/*
 * Tests the remote control gate: which command words count as reads, how changes are logged and
 * passed on, and how a link hold turns changes away. The fixture loads a two-card rack from a
 * temporary folder into the card records. It points the fake link's log at a recorder that keeps
 * plain lines in memory, and it collects every reported activity in a vector. Each test then runs
 * text lines through the gate as one client and compares the reply text, the logged lines and the
 * activity entries with what it expects.
 */
#include "app/control_gate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/link/command_log.h"
#include "core/store/auto_reset_event.h"
#include "core/store/card_records.h"
#include "support/fake_link.h"
#include "support/temp_dir.h"
#include "support/two_card_rack.h"

namespace kov {
namespace {

// The command log's plain lines, kept in memory.
class LineRecorder : public BrellLog {
public:
    explicit LineRecorder(const std::filesystem::path& dir) : BrellLog(dir, " Command") {}
    // Keeps each plain log line so the tests can compare the exact text the gate wrote; the
    // override below drops command lines, so they never show up in `lines`.
    void WriteLine(const std::string& text) override { lines.push_back(text); }
    void WriteCommandLine(const std::string&, bool) override {}
    std::vector<std::string> lines;
};

class ControlGateTest : public testing::Test {
protected:
    ControlGateTest() {
        EXPECT_TRUE(test::LoadTwoCardRack(records, dir));
        fake.link.SetLog(&log);
        gate.SetActivityListener([this](const ControlActivity& a) { activity.push_back(a); });
    }

    // Runs one command line through the gate for the fixture's client and turns the result into
    // its reply text, such as "OK source=3" or "ERR busy ...".
    std::string Run(const std::string& line) { return ReplyLine(gate.Run(line, client)); }

    // Members are built in declaration order. The temporary folder must exist before the log and
    // the gate take its path, and the records and fake link must exist before the editor. The gate
    // is built from the editor, so it comes last.
    test::TempDir dir;
    test::FakeLink fake;
    LineRecorder log{dir.Path()};
    CardRecords records;
    AutoResetEvent stateChanged;
    CardEditor editor{records, fake.link, stateChanged};
    ControlGate gate{editor, fake.link, dir.Path()};
    // The gate writes this client name after "Remote" in each log line, and it is also the name
    // carried in each activity entry.
    ControlClient client{"192.0.2.7", false};
    std::vector<ControlActivity> activity;
};

// The cases show how words are classed. The first word matches whatever its case ("get", "clock").
// Extra words turn SCREEN and CLOCK into changes. An unknown command such as DANCE counts as a
// change, not a read.
TEST(OnlyReads, TellsTheCommandsThatCannotChangeTheRack) {
    const struct {
        std::vector<std::string> words;
        bool reads;
    } cases[] = {
        {{"STATUS"}, true},
        {{"get", "129"}, true},
        {{"CARDS"}, true},
        {{"SCREEN"}, true},
        {{"SCREEN", "1", "2"}, false},
        {{"CLOCK"}, true},
        {{"clock", "get"}, true},
        {{"CLOCK", "SET"}, false},
        {{"SCHEDULE"}, true},
        {{"SCHEDULE", "STOP"}, false},
        {{"SET", "1", "x", "1"}, false},
        {{"RECALL", "3"}, false},
        {{"SYNC"}, false},
        {{"DANCE"}, false},
    };
    // On a failure the message shows the case's first word, which is enough to tell the cases
    // apart.
    for (const auto& c : cases)
        EXPECT_EQ(OnlyReads(c.words), c.reads) << c.words.front();
}

TEST_F(ControlGateTest, ChangesAreLoggedWithTheClientAndToldToTheWindowReadsAreNot) {
    EXPECT_EQ(Run("GET 129 source"), "OK source=10");
    EXPECT_EQ(Run("SET 129 source 3"), "OK source=3");
    EXPECT_EQ(Run("SET 129 source 99"), "ERR bad-value source cannot take 99");
    EXPECT_EQ(Run("SET 129 \"source"), "ERR syntax a quote is not closed");
    // The GET leaves no log line. The value the card refuses is logged just as it was sent. Only
    // the line that cannot be parsed gets a "refused" note carrying the parser's reason.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"Remote 192.0.2.7: SET 129 source 3",
                                        "Remote 192.0.2.7: SET 129 source 99",
                                        "Remote 192.0.2.7: SET 129 \"source (refused: a quote is "
                                        "not closed)"}));
    // Only the accepted SET reaches the activity listener, and it arrives already split into
    // words.
    ASSERT_EQ(activity.size(), 1u);
    EXPECT_EQ(activity[0].client.name, "192.0.2.7");
    EXPECT_EQ(activity[0].words, (std::vector<std::string>{"SET", "129", "source", "3"}));
}

TEST_F(ControlGateTest, WhileTheWindowHoldsTheLinkChangesAreTurnedAwayAndReadsAnswered) {
    {
        // The hold lasts as long as its object. The reason given here is what follows "ERR busy"
        // in the reply to every refused change, whatever the case of its command word.
        ControlGate::Hold hold = gate.HoldLink("the card configuration dialog is open");
        EXPECT_TRUE(gate.Held());
        EXPECT_EQ(Run("set 129 source 3"), "ERR busy the card configuration dialog is open");
        EXPECT_EQ(Run("RECALL 2"), "ERR busy the card configuration dialog is open");
        EXPECT_EQ(Run("GET 129 source"), "OK source=10");
        EXPECT_EQ(log.lines,
                  (std::vector<std::string>{"Remote 192.0.2.7: set 129 source 3 (refused: busy)",
                                            "Remote 192.0.2.7: RECALL 2 (refused: busy)"}));
        // Moving the hold keeps the link held. The link is only free again once both objects are
        // destroyed at the end of the block.
        ControlGate::Hold moved = std::move(hold);
        EXPECT_TRUE(gate.Held());
    }
    EXPECT_FALSE(gate.Held());
    // The fake port received nothing while the link was held, not even for the GET that was
    // answered.
    EXPECT_TRUE(fake.port->written.empty());
    // Once the hold is gone, the same change that was refused is carried out.
    EXPECT_EQ(Run("SET 129 source 3"), "OK source=3");
}

}  // namespace
}  // namespace kov
