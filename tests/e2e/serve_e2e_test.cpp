// kovctl serve against kov-sim: the headless process owns the port and every other client
// reaches the rack through it (kovctl, socat on the TCP line protocol, curl on HTTP).

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <thread>

#include "core/schedule/schedule_file.h"
#include "core/store/card_inventory.h"
#include "core/store/card_records.h"
#include "core/store/text_codec.h"
#include "e2e_tools.h"
#include "sim_fixture.h"

namespace kov::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Each test copies the data files into the program directory and starts kov-sim before kovctl
// serve is launched.
class ServeTest : public SimFixture {
protected:
    void SetUp() override {
        for (const char* file : {kDefaultsFileName, kBoardConfigFileName})
            fs::copy_file(fs::path(KOV_DATA_DIR) / file, dir / file);
        StartSim();
    }

    // Starts kovctl serve and waits until it serves the port; its output lines so far.
    std::string StartServe(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--dir", dir.Path().string(), "serve"};
        // Extra options go after "serve", so they are options of the serve command and not global
        // ones.
        args.insert(args.end(), extra.begin(), extra.end());
        serve = std::make_unique<Background>(KOVCTL_BIN, args);
        std::string said, line;
        // Reads the output line by line with a ten-second wait each; it returns once the line that
        // names COM7 appears. If the output ends or times out first, the failure is recorded and
        // the caller still gets the text for its own messages.
        while (serve->ReadLine(line, 10s)) {
            said += line + "\n";
            if (line.find("serving COM7 as process") != std::string::npos)
                return said;
        }
        ADD_FAILURE() << "kovctl serve did not start: " << said;
        return said;
    }

    bool SimHas(const std::string& entry) {
        // The trailing line break keeps a prefix from matching: looking for "card.129.source=3"
        // would otherwise also match "card.129.source=30". The state is polled for up to five
        // seconds.
        return WaitFor([&] { return State().find(entry + "\n") != std::string::npos; }, 5s);
    }

    std::unique_ptr<Background> serve;
};

TEST_F(ServeTest, ServesEveryClientKeepsTheRecordsAndStopsCleanlyOnSigterm) {
    // A channel switch a few seconds from now, run by the serving process.
    ASSERT_TRUE(
        SaveSchedule(dir / "plan.smfx", {ChannelSwitchAt(std::time(nullptr) + 3, 131, 2, 8)}));
    StartServe({"--schedule", (dir / "plan.smfx").string()});
    const std::string pid = std::to_string(serve->Pid());

    const RunResult status = Kovctl({"status"});
    ASSERT_EQ(status.exitCode, 0) << status.err;
    // An rfind at position 0 that returns 0 means the reply starts with this text: the pid of the
    // serving process, its port, the open flag and the input cards.
    EXPECT_EQ(status.out.rfind("pid=" + pid + " port=COM7 open=1 input=129,130,131,132 ", 0), 0u)
        << status.out;
    EXPECT_NE(status.out.find("schedule=running"), std::string::npos) << status.out;
    // A program directory named relative to where kovctl runs reaches the same process.
    const RunResult relative =
        test::Run("/bin/sh", {"-c", ShellLine("cd", {dir.Path().string()}) + " && " +
                                        ShellLine(KOVCTL_BIN, {"--dir", ".", "status"})});
    EXPECT_EQ(relative.exitCode, 0) << relative.err;
    EXPECT_EQ(relative.out.rfind("pid=" + pid + " ", 0), 0u) << relative.out;

    const RunResult set = Kovctl({"set", "129", "brightness", "150"});
    // The value asked for, 150, is clamped to 100; the reply gives both the value used and the
    // value asked.
    EXPECT_EQ(set.out, "brightness=100 asked=150\n") << set.err;
    EXPECT_TRUE(SimHas("card.129.brightness=100")) << State();
    const RunResult store = Kovctl({"template", "store", "2"});
    EXPECT_EQ(store.out, "template=2 file=Mode2.ini\n") << store.err;
    const RunResult sync = Kovctl({"sync"});
    // The sync reports how many frames were sent out of the total; the two counts being equal
    // means every frame went out.
    EXPECT_EQ(sync.out, "sent=121 total=121\n") << sync.err;
    // The schedule handed to serve with --schedule fires about three seconds after it was saved,
    // so this wait also covers the time still to go.
    EXPECT_TRUE(SimHas("card.131.source=8")) << "the schedule's switch: " << State();

    // Nobody else gets the port while it is served, and each says who serves it.
    const RunResult second = Kovctl({"serve"});
    // A second serve and a direct use of the port are both refused with exit code 1, and each
    // error names the serving pid.
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(second.err.find("served by process " + pid), std::string::npos) << second.err;
    const RunResult direct = Kovctl({"--via", "port", "clock", "get"});
    EXPECT_EQ(direct.exitCode, 1);
    EXPECT_NE(direct.err.find("process " + pid + " serves the port"), std::string::npos)
        << direct.err;

    // SIGTERM has to end serve with exit code 0 and remove its local socket.
    EXPECT_EQ(serve->Stop(SIGTERM), 0);
    EXPECT_FALSE(fs::exists(dir / "kov-q730.sock"));
    // The last state reached the state file, and the next start knows the run ended well.
    EXPECT_NE(Utf16LeToUtf8(dir.Read("useConfig.ini")).find("inputFrameLight=100"),
              std::string::npos);
    // After serve ends, normal=1 in normalStart.ini is what tells the next start that the run
    // ended well.
    EXPECT_NE(dir.Read("normalStart.ini").find("normal=1"), std::string::npos);
    const RunResult again = Kovctl({"status"});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_NE(again.err.find("no process serves"), std::string::npos) << again.err;

    // Every remote change is in the command log with the client that made it.
    std::string log;
    // Each command log file is stored as UTF-16LE; all of them are converted and joined, so the
    // search does not depend on which file holds the entry.
    for (const auto& file : fs::directory_iterator(dir / "command_log"))
        log += Utf16LeToUtf8(dir.Read(("command_log/" / file.path().filename()).string()));
    EXPECT_NE(log.find("Remote local pid "), std::string::npos);
    EXPECT_NE(log.find("(kovctl): SET 129 brightness 150"), std::string::npos) << log;
}

TEST_F(ServeTest, NetworkClientsNeedTheTokenOnTheLineProtocolAndOverHttp) {
    if (!OnPath("socat") || !OnPath("curl"))
        GTEST_FAIL() << "socat and curl are needed (./test.sh installs them)";
    const int linePort = FreeLoopbackPort();
    const int httpPort = FreeLoopbackPort();
    dir.Write("remote.ini",
              "[Line]\r\nEnabled=1\r\nAddress=127.0.0.1\r\nPort=" + std::to_string(linePort) +
                  "\r\n[Http]\r\nEnabled=1\r\nAddress=127.0.0.1\r\nPort=" +
                  std::to_string(httpPort) + "\r\n[Token]\r\nLoopback=1\r\n");
    const std::string said = StartServe();
    EXPECT_NE(
        said.find("line protocol on 127.0.0.1:" + std::to_string(linePort) + " (token required)"),
        std::string::npos)
        << said;
    ASSERT_NE(said.find("serving HTTP on 127.0.0.1:" + std::to_string(httpPort)), std::string::npos)
        << said;
    // serve writes remote-token itself when it starts; the file ends in a line break that the
    // token does not include.
    std::string token = dir.Read("remote-token");
    ASSERT_FALSE(token.empty());
    token.pop_back();  // the line break

    const RunResult line =
        test::Run("/bin/sh", {"-c", "printf 'GET 129 source\\nAUTH wrong\\nAUTH " + token +
                                        "\\nSET 129 source 3\\n' | socat -t 2 - TCP:127.0.0.1:" +
                                        std::to_string(linePort) + ",shut-none"});
    // One reply per line in order: GET before AUTH is refused, the wrong token is refused, the
    // right token authorises, and only then is the SET applied.
    EXPECT_EQ(line.out,
              "ERR unauthorized send AUTH <token> first\nERR unauthorized wrong token\n"
              "OK authorised\nOK source=3\n")
        << line.err;
    EXPECT_TRUE(SimHas("card.129.source=3")) << State();

    const RunResult viaKovctl =
        Kovctl({"--remote", "127.0.0.1:" + std::to_string(linePort), "--token-file",
                (dir / "remote-token").string(), "get", "129", "source"});
    EXPECT_EQ(viaKovctl.out, "source=3\n") << viaKovctl.err;

    const std::string url = "http://127.0.0.1:" + std::to_string(httpPort) + "/api/cards/129";
    const RunResult refused = test::Run(
        "/bin/sh", {"-c", ShellLine("curl", {"-s", "-o", "/dev/null", "-w", "%{http_code}", url})});
    // Without an Authorization header the HTTP listener answers 401.
    EXPECT_EQ(refused.out, "401");
    const RunResult patched = test::Run(
        "/bin/sh",
        {"-c",
         ShellLine("curl", {"-s", "-X", "PATCH", "-H", "Authorization: Bearer " + token, "-H",
                            "Content-Type: application/json", "-d", "{\"brightness\":150}", url})});
    // The PATCH reply is JSON with the clamped value under used and the request's value under
    // asked.
    EXPECT_NE(patched.out.find("\"used\":100"), std::string::npos) << patched.out;
    EXPECT_NE(patched.out.find("\"asked\":150"), std::string::npos) << patched.out;
    EXPECT_TRUE(SimHas("card.129.brightness=100")) << State();
    EXPECT_EQ(serve->Stop(SIGTERM), 0);
}

}  // namespace
}  // namespace kov::test
