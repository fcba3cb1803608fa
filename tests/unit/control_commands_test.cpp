/*
 * Tests the text control protocol: SplitCommandLine breaks a line into words,
 * ControlCommands::Execute runs it against card records, a card editor and a fake serial link, and
 * ReplyLine and EventLine format what goes back. The fixture loads a two-card rack into a
 * temporary directory, keeps every change the editor announces, and exposes the frames the port
 * received. Cases check the reply to each command, that refused commands store and send nothing,
 * templates and project files, device-wide commands, and the narrower limits on network clients.
 */
#include "app/control_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/control_fields.h"
#include "core/link/commands.h"
#include "core/platform/program_dir.h"
#include "core/store/auto_reset_event.h"
#include "core/store/card_records.h"
#include "core/store/tables.h"
#include "support/fake_clock.h"
#include "support/fake_link.h"
#include "support/temp_dir.h"
#include "support/two_card_rack.h"

namespace kov {
namespace {

// Card ids of the loaded rack; the replies below show 129 for the input card and 1 for the output
// card.
constexpr int kInput = test::kRackInput;
constexpr int kOutput = test::kRackOutput;

TEST(SplitCommandLine, SplitsAtBlanksKeepsQuotedWordsAndRefusesWhatIsNotALine) {
    // An empty word list with refused left false is a line accepted as having no words.
    struct Case {
        std::string line;
        std::vector<std::string> words;  // empty with refused set: refused
        bool refused = false;
    };
    // Refused: an unclosed quote, a 0x01 control byte, DEL (0x7F), and one byte over
    // kMaxCommandLineBytes; exactly the maximum is accepted as one word. A quoted empty string
    // stays as an empty word, and an empty line gives no words without refusal.
    const Case cases[] = {
        {"SET 129 source 3", {"SET", "129", "source", "3"}},
        {"  get\t129   ", {"get", "129"}},
        {"OPEN \"my wall.scpx\"", {"OPEN", "my wall.scpx"}},
        {"OPEN \"\"", {"OPEN", ""}},
        {"", {}},
        {"SET 129 \"source", {}, true},
        {std::string("SET\x01 1"), {}, true},
        {std::string("SET 1\x7F"), {}, true},
        {std::string(kMaxCommandLineBytes + 1, 'A'), {}, true},
        {std::string(kMaxCommandLineBytes, 'A'), {std::string(kMaxCommandLineBytes, 'A')}},
    };
    for (const Case& c : cases) {
        // Cut to 40 characters so the long-line cases do not flood the trace.
        SCOPED_TRACE(c.line.substr(0, 40));
        std::string error;
        const auto words = SplitCommandLine(c.line, error);
        // A refusal is a null result and must always come with a reason in error.
        EXPECT_EQ(!words, c.refused);
        if (words)
            EXPECT_EQ(*words, c.words);
        else
            EXPECT_FALSE(error.empty());
    }
}

TEST(ReplyLine, NeverCarriesALineBreak) {
    EXPECT_EQ(ReplyLine(ControlReply::Ok("")), "OK");
    EXPECT_EQ(ReplyLine(ControlReply::Ok("a=1")), "OK a=1");
    // CR and LF each become a blank, so a reply stays on one line; Ok with empty text gives bare
    // OK without a trailing blank.
    EXPECT_EQ(ReplyLine(ControlReply::Error("bad-value", "x\r\ny")), "ERR bad-value x  y");
}

TEST(EventLine, NamesTheCardThePartAndWhoChangedIt) {
    // The part and origin names appear in lower case after the card id.
    EXPECT_EQ(EventLine({129, CardPart::kSource, EditOrigin::kRemote}),
              "EVENT card=129 part=source origin=remote");
    EXPECT_EQ(EventLine({0, CardPart::kRecords, EditOrigin::kWindow}),
              "EVENT card=0 part=records origin=window");
    EXPECT_EQ(EventLine({1, CardPart::kWholeScreen, EditOrigin::kSchedule}),
              "EVENT card=1 part=wholescreen origin=schedule");
}

// The two-card rack, commands on a scripted port.
class ControlCommandsTest : public testing::Test {
protected:
    // The link paces on the fake clock, and each change the editor publishes is appended to told.
    ControlCommandsTest() {
        EXPECT_TRUE(test::LoadTwoCardRack(records, dir));
        fake.link.SetClock(&clock);
        editor.Subscribe([this](const CardChange& change) { told.push_back(change); });
    }

    // A default-built client is accepted where a network client is refused, so Run acts as a
    // program of this computer unless a client is passed.
    std::string Run(const std::string& line, const ControlClient& client = {}) {
        return ReplyLine(commands.Execute(line, client));
    }
    std::vector<std::vector<std::uint8_t>> Sent() const { return fake.port->Frames(); }

    // Declared before editor and commands, which are built from these in declaration order; moving
    // them below would hand those two members not yet built.
    test::TempDir dir;
    test::FakeClock clock;  // the pacing of a synchronisation moves it, not the test's time
    test::FakeLink fake;
    CardRecords records;
    AutoResetEvent stateChanged;
    CardEditor editor{records, fake.link, stateChanged};
    ControlCommands commands{editor, fake.link, dir.Path()};
    std::vector<CardChange> told;
};

TEST_F(ControlCommandsTest, RepliesTellTheValueUsedAndEveryRefusalItsReason) {
    // The clamp target for capture.width comes from the loaded record, so the expected reply
    // follows whatever the rack holds.
    const int width = records.InputCopy(kInput)->inputResolution.width;
    // Some fields clamp and report the asked value: capture.width to the input resolution width,
    // brightness 150 to 100, word.red -5 to 0. Others refuse outright: source 99, capture.x -1,
    // shown 2. gamma exists only on the output card. SCREEN raises 100 to 128. Cards 0 and 1x are
    // unknown, and an empty line is a syntax error.
    const struct {
        std::string line;
        std::string reply;
    } cases[] = {
        {"CARDS", "OK input=129 output=1"},
        {"cards x", "ERR syntax CARDS takes no arguments"},
        {"STATUS", "OK pid=" + std::to_string(CurrentProcessId()) +
                       " port=COM1 open=1 input=129 output=1 screen=3840x2160 template=0"},
        {"status now", "ERR syntax STATUS takes no arguments"},
        {"SET 129 source 3", "OK source=3"},
        {"get 129 source", "OK source=3"},
        {"SET 129 capture.width 99999",
         "OK capture.width=" + std::to_string(width) + " asked=99999"},
        {"SET 129 brightness 150", "OK brightness=100 asked=150"},
        {"SET 129 word.red -5", "OK word.red=0 asked=-5"},
        {"SET 1 gamma 3", "OK gamma=3"},
        {"SET 129 gamma 3", "ERR unknown-field gamma"},
        {"SET 129 source 99", "ERR bad-value source cannot take 99"},
        {"SET 129 capture.x -1", "ERR bad-value capture.x cannot take -1"},
        {"SET 129 shown 2", "ERR bad-value shown cannot take 2"},
        {"SET 129 source three", "ERR bad-value three is not a number"},
        {"SET 7 source 1", "ERR unknown-card no card 7"},
        {"SET 0 source 1", "ERR unknown-card no card 0"},
        {"GET 1x", "ERR unknown-card no card 1x"},
        {"GET 1 nosuch", "ERR unknown-field nosuch"},
        {"SET 129 source", "ERR syntax SET <card> <field> <value>"},
        {"SCREEN 100 100", "OK width=128 height=128"},
        {"SCREEN 3840", "ERR syntax SCREEN [<width> <height>]"},
        {"FADE 1 2", "OK"},
        {"FADE 1 9", "ERR bad-value a fade lasts 0 to 5 s"},
        {"FADE 3 1", "ERR syntax FADE <1|2> <seconds>"},
        {"DANCE", "ERR unknown-command DANCE"},
        {"", "ERR syntax empty line"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Run(c.line), c.reply) << c.line;
}

TEST_F(ControlCommandsTest, ASetSendsTheWindowsFramesAndIsToldAsARemoteChange) {
    ASSERT_EQ(Run("SET 129 source 3"), "OK source=3");
    // The expected bytes are rebuilt with the composer and its checksum, so exactly one identical
    // frame must have gone out.
    CommandFrame expected = SelectSourceFrame(kInput, kInputLayerPicture, 3);
    CompleteChecksum(expected);
    EXPECT_EQ(Sent(), (std::vector<std::vector<std::uint8_t>>{{expected.begin(), expected.end()}}));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].cardId, kInput);
    EXPECT_EQ(told[0].origin, EditOrigin::kRemote);
    // A zero wait succeeds only if the SET had already set the event.
    EXPECT_TRUE(stateChanged.WaitFor(std::chrono::milliseconds(0)));
}

TEST_F(ControlCommandsTest, ARefusedSetStoresAndSendsNothing) {
    const RecordsSnapshot before = records.Snapshot();
    // Each line asks a value outside its field's range, on either card.
    for (const char* line : {"SET 129 source 99", "SET 1 colortemp 4", "SET 1 picture2 5",
                             "SET 129 transparency 9", "SET 1 picture2.source 999"}) {
        EXPECT_EQ(Run(line).rfind("ERR bad-value", 0), 0u) << line;
    }
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(told.empty());
    // Input and output records are both compared with the snapshot taken before.
    EXPECT_EQ(records.Snapshot().inputs, before.inputs);
    EXPECT_EQ(records.Snapshot().outputs, before.outputs);
}

TEST_F(ControlCommandsTest, AStoredTemplateIsRecalledIntoTheRecordsAndEveryViewIsTold) {
    // Template numbers 0 and 16 fall outside 1 to 15, and nothing reaches the port.
    EXPECT_EQ(Run("RECALL 0"), "ERR bad-value templates are numbered 1 to 15");
    EXPECT_EQ(Run("STORE 16"), "ERR bad-value templates are numbered 1 to 15");
    EXPECT_EQ(Run("RECALL"), "ERR syntax RECALL <1-15>");
    EXPECT_TRUE(Sent().empty());

    ASSERT_EQ(Run("SET 129 source 3"), "OK source=3");
    // STORE writes Mode<n>.ini into the program directory.
    EXPECT_EQ(Run("STORE 3"), "OK template=3 file=Mode3.ini");
    EXPECT_TRUE(std::filesystem::exists(dir / "Mode3.ini"));
    ASSERT_EQ(Run("SET 129 source 2"), "OK source=2");
    // Cleared so that only the recall's notification is counted.
    told.clear();
    EXPECT_EQ(Run("RECALL 3"), "OK template=3 file=Mode3.ini");
    EXPECT_EQ(Run("GET 129 source"), "OK source=3");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].part, CardPart::kRecords);
    EXPECT_EQ(told[0].origin, EditOrigin::kRemote);

    // Without a file the device recalls its own template and the records stay.
    told.clear();
    fake.port->written.clear();
    // No Mode4.ini exists, so only the device's own recall frame goes out and nobody is told.
    EXPECT_EQ(Run("RECALL 4"), "OK template=4 nofile");
    EXPECT_EQ(Run("GET 129 source"), "OK source=3");
    EXPECT_TRUE(told.empty());
    CommandFrame recall = RecallTemplateFrame(4);
    CompleteChecksum(recall);
    EXPECT_EQ(Sent(), (std::vector<std::vector<std::uint8_t>>{{recall.begin(), recall.end()}}));
}

// Every field GET lists can be set to the value it holds, so no name lacks its setter.
TEST_F(ControlCommandsTest, EveryListedFieldCanBeSetToItsOwnValue) {
    // Round trip for both cards: whatever GET lists, SET must accept back under the same name.
    for (const auto& [card, kind] :
         {std::pair{kInput, CardKind::kInput}, std::pair{kOutput, CardKind::kOutput}}) {
        for (const std::string_view name : ControlFieldNames(kind)) {
            const std::string field(name);
            const std::string got = Run("GET " + std::to_string(card) + " " + field);
            ASSERT_EQ(got.rfind("OK " + field + "=", 0), 0u) << got;
            // The value is everything after the first '=', quotes included.
            const std::string value = got.substr(got.find('=') + 1);
            const std::string set = Run("SET " + std::to_string(card) + " " + field + " " + value);
            EXPECT_EQ(set.rfind("OK " + field + "=", 0), 0u) << field << ": " << set;
        }
    }
}

TEST_F(ControlCommandsTest, ProjectFilesAreOpenedSavedAndSynchronisedWithinTheirLimits) {
    // A client that is not a program of this computer; the path limits below apply to it.
    const ControlClient network{"192.0.2.7", false};
    ASSERT_EQ(Run("SET 129 source 3"), "OK source=3");
    EXPECT_EQ(Run("SAVE wall.scpx", network), "OK file=wall.scpx");
    ASSERT_EQ(Run("SET 129 source 2"), "OK source=2");
    told.clear();
    EXPECT_EQ(Run("OPEN wall.scpx", network), "OK file=wall.scpx ignored=0");
    EXPECT_EQ(Run("GET 129 source"), "OK source=3");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].part, CardPart::kRecords);
    // A name with a space comes back in quotes, one value.
    EXPECT_EQ(Run("SAVE \"wall two.scpx\"", network), "OK file=\"wall two.scpx\"");
    EXPECT_EQ(Run("OPEN \"wall two.scpx\"", network), "OK file=\"wall two.scpx\" ignored=0");

    // A client on the network names project files of the program directory only; a
    // program of this user may name any.
    const std::string outside = (dir / "sub" / "x.scpx").string();
    // Parent paths, absolute paths, another extension, a bare "..", a name that is only the
    // extension and a path outside the directory are all refused for a network client.
    for (const std::string& line : std::vector<std::string>{
             "SAVE ../wall.scpx", "SAVE /tmp/wall.scpx", "SAVE wall.ini", "OPEN ..", "SAVE .scpx",
             "SYNC ../wall.scpx", "SAVE " + outside}) {
        EXPECT_EQ(Run(line, network).rfind("ERR bad-value a network client names", 0), 0u) << line;
    }
    std::filesystem::create_directories(dir / "sub");
    // A program of this computer may write outside the directory; the reply still names only the
    // file.
    EXPECT_EQ(Run("SAVE " + outside), "OK file=x.scpx");
    EXPECT_EQ(Run("OPEN missing.scpx").rfind("ERR failed cannot read", 0), 0u);
    EXPECT_EQ(Run("OPEN"), "ERR syntax OPEN <file>");

    // A synchronisation sends every frame of the two cards, after reading the file.
    fake.port->written.clear();
    // The two-card rack gives 31 frames, and all of them were written.
    EXPECT_EQ(Run("SYNC wall.scpx", network), "OK sent=31 total=31");
    EXPECT_EQ(Sent().size(), 31u);
    fake.link.Close();
    // With the link closed, SYNC reports failure.
    EXPECT_EQ(Run("SYNC"), "ERR failed the port is closed");
}

TEST_F(ControlCommandsTest, DeviceWideCommandsAskForAConfirmWordAndTheClockForAValidTime) {
    // DETECT and FACTORYRESET refuse without CONFIRM, even with another word after them; an
    // impossible day is refused as a time; SEND needs exactly ten hex bytes (nine given here),
    // each from 00 to FF.
    const struct {
        std::string line;
        std::string reply;
    } cases[] = {
        {"DETECT", "ERR confirm DETECT CONFIRM: detection rewrites Board Config.ini"},
        {"detect please", "ERR confirm DETECT CONFIRM: detection rewrites Board Config.ini"},
        {"FACTORYRESET", "ERR confirm FACTORYRESET CONFIRM: the device loses every setting"},
        {"CLOCK SET \"2026-02-30 10:00:00\"", "ERR bad-value the time is \"YYYY-MM-DD HH:MM:SS\""},
        {"CLOCK NOW", "ERR syntax CLOCK [GET] | CLOCK SET [NOW | \"<date> <time>\"]"},
        {"SCHEDULE", "ERR failed this process runs no online schedule"},
        {"SEND 81 11 01 03 55 55 55 55 55", "ERR syntax SEND <b2> ... <b11>: ten hex bytes"},
        {"SEND 81 11 01 03 55 55 55 55 55 1FF", "ERR bad-value 1FF is not a hex byte 00-FF"},
        {"SEND 81 11 01 03 55 55 55 55 55 -1", "ERR bad-value -1 is not a hex byte 00-FF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Run(c.line), c.reply) << c.line;
    // None of these refusals may reach the port.
    EXPECT_TRUE(Sent().empty());

    // SEND is refused to a network client even when its bytes are valid.
    EXPECT_EQ(Run("SEND 81 11 01 03 55 55 55 55 55 55", {"192.0.2.7", false}),
              "ERR failed SEND is for programs of this computer");
    EXPECT_TRUE(Sent().empty());
    // The reply echoes the whole frame with ED CB and the checksum: 81 + 11 + 01 + 03 + six 55s =
    // 294, kept as 94.
    EXPECT_EQ(Run("send 81 11 01 03 55 55 55 55 55 55"),
              "OK frame=\"ED CB 81 11 01 03 55 55 55 55 55 55 94\"");
    fake.port->written.clear();
    // A valid time goes out as one frame.
    EXPECT_EQ(Run("CLOCK SET \"2026-12-24 08:30:05\""), "OK time=\"2026-12-24 08:30:05\"");
    ASSERT_EQ(Sent().size(), 1u);
    // A factory reset brings the records back to the defaults, as the window's does.
    ASSERT_EQ(Run("SET 129 source 3"), "OK source=3");
    told.clear();
    fake.port->written.clear();
    // Lower case is accepted; the reset sends one frame, and afterwards the source reads the
    // default 10.
    EXPECT_EQ(Run("factoryreset confirm"), "OK records=defaults");
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Run("GET 129 source"), "OK source=10");
    EXPECT_EQ(Run("CARDS"), "OK input=129 output=1");
    // The reset of the records is announced once, as a kRecords change.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].part, CardPart::kRecords);
}

}  // namespace
}  // namespace kov
