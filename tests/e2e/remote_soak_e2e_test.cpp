// kovctl serve against kov-sim with its listeners: several clients at once for a while
// (a schedule run, a Python client of the local socket, curl over HTTP), and what the
// listeners serve and refuse by default and with a bad setup.

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <regex>
#include <sstream>
#include <thread>

#include "core/schedule/schedule_file.h"
#include "core/store/card_inventory.h"
#include "core/store/card_records.h"
#include "core/store/remote_settings.h"
#include "e2e_tools.h"
#include "sim_fixture.h"

namespace kov::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// How long the clients drive the rack together: long enough for several schedule firings
// and hundreds of changes, short enough for the suite.
constexpr int kTogetherSeconds = 15;
constexpr int kScheduleStepSeconds = 2;

// The value of key=number in text (a state file or a GET reply), or nothing.
std::optional<int> ValueOf(const std::string& text, const std::string& key) {
    const std::regex pattern("(^|[\\s])" + std::regex_replace(key, std::regex("\\."), "\\.") +
                             "=(-?\\d+)(\\s|$)");
    std::smatch m;
    if (!std::regex_search(text, m, pattern))
        return std::nullopt;
    return std::stoi(m[2]);
}

// Sends SET lines on the local socket until the time is up, one reply read per line;
// prints how many were sent and every line that did not get OK.
constexpr const char* kSocketClient = R"(import socket, sys, time
end = time.time() + float(sys.argv[2])
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.connect(sys.argv[1])
f = s.makefile("rw", newline="\n")
sent, i = 0, 0
while time.time() < end:
    for line in ("SET 129 source %d" % (3 if i % 2 else 8),
                 "SET 129 brightness %d" % (i * 7 % 101),
                 "SET 129 contrast %d" % (i * 3 % 101)):
        f.write(line + "\n")
        f.flush()
        reply = f.readline().strip()
        sent += 1
        if not reply.startswith("OK"):
            print("refused: %s -> %s" % (line, reply))
    i += 1
    time.sleep(0.03)
print("sent=%d" % sent)
)";

// PATCHes card 130 over HTTP until the time is up; one line per request: its status.
constexpr const char* kHttpClient = R"sh(end=$(( $(date +%s) + $2 )); i=0
while [ "$(date +%s)" -lt "$end" ];
do
  i=$((i + 1))
  curl -s -X PATCH -H 'Content-Type: application/json' \
    -d "{\"brightness\":$((i * 11 % 101)),\"saturation\":$((i * 5 % 101))}" \
    -o /dev/null -w '%{http_code}\n' "$1"
  sleep 0.1
done
)sh";

class RemoteServeTest : public SimFixture {
protected:
    void SetUp() override {
        for (const char* file : {kDefaultsFileName, kBoardConfigFileName})
            fs::copy_file(fs::path(KOV_DATA_DIR) / file, dir / file);
        StartSim();
    }

    // Starts kovctl serve, its error output into serve.err, and waits until it serves the
    // port; its output lines so far.
    std::string StartServe() {
        const std::string line = "exec '" + std::string(KOVCTL_BIN) + "' --dir '" +
                                 dir.Path().string() + "' serve 2>'" +
                                 (dir / "serve.err").string() + "'";
        serve = std::make_unique<Background>("/bin/sh", std::vector<std::string>{"-c", line});
        std::string said, out;
        while (serve->ReadLine(out, 15s)) {
            said += out + "\n";
            if (out.find("serving COM7 as process") != std::string::npos)
                return said;
        }
        ADD_FAILURE() << "kovctl serve did not start: " << said << dir.Read("serve.err");
        return said;
    }

    std::string ServeErrors() const { return dir.Read("serve.err"); }

    bool SimHas(const std::string& entry) {
        return WaitFor([&] { return State().find(entry + "\n") != std::string::npos; }, 10s);
    }

    std::unique_ptr<Background> serve;
};

TEST_F(RemoteServeTest, AScheduleASocketClientAndHttpTogetherLoseNothing) {
    if (!OnPath("python3") || !OnPath("curl"))
        GTEST_FAIL() << "python3 and curl are needed (./test.sh installs them)";
    const int httpPort = FreeLoopbackPort();
    dir.Write("remote.ini", "[Http]\r\nEnabled=1\r\nAddress=127.0.0.1\r\nPort=" +
                                std::to_string(httpPort) + "\r\n");
    const std::string said = StartServe();
    ASSERT_NE(said.find("serving HTTP on 127.0.0.1:" + std::to_string(httpPort)), std::string::npos)
        << said << ServeErrors();

    // A channel switch of card 131 every few seconds while the clients run; the last
    // entry ends the run.
    const std::time_t first = std::time(nullptr) + 3;
    std::vector<ScheduleEntry> plan;
    for (int at = 0; at + 3 <= kTogetherSeconds; at += kScheduleStepSeconds)
        plan.push_back(ChannelSwitchAt(first + at, 131, 2, plan.size() % 2 ? 3 : 8));
    ASSERT_TRUE(SaveSchedule(dir / "plan.smfx", plan));
    Background run(KOVCTL_BIN,
                   {"--dir", dir.Path().string(), "schedule", "run", (dir / "plan.smfx").string()});
    std::string runSaid, line;
    ASSERT_TRUE(run.ReadLine(line, 10s)) << "the schedule run did not start";
    runSaid += line + "\n";
    EXPECT_NE(line.find("run started through"), std::string::npos) << line;

    const fs::path socketClient = dir.Write("client.py", kSocketClient);
    const fs::path httpClient = dir.Write("client.sh", kHttpClient);
    const std::string seconds = std::to_string(kTogetherSeconds);
    const std::string url = "http://127.0.0.1:" + std::to_string(httpPort) + "/api/cards/130";
    const RunResult together =
        test::Run("/bin/sh", {"-c", "python3 '" + socketClient.string() + "' '" +
                                        (dir / "kov-q730.sock").string() + "' " + seconds + " > '" +
                                        (dir / "socket.out").string() + "' 2>&1 & sh '" +
                                        httpClient.string() + "' '" + url + "' " + seconds +
                                        " > '" + (dir / "http.out").string() + "' 2>&1; wait"});
    ASSERT_EQ(together.exitCode, 0)
        << together.err << dir.Read("socket.out") << dir.Read("http.out");

    // Every line of the socket client got OK.
    const std::string socketOut = dir.Read("socket.out");
    EXPECT_EQ(socketOut.find("refused"), std::string::npos) << socketOut;
    const auto sent = ValueOf(socketOut, "sent");
    ASSERT_TRUE(sent) << socketOut;
    EXPECT_GT(*sent, 30) << socketOut;
    // Every PATCH got 200 and no error.
    const std::string httpOut = dir.Read("http.out");
    std::istringstream replies(httpOut);
    int patches = 0;
    for (std::string reply; std::getline(replies, reply); ++patches)
        EXPECT_EQ(reply, "200");
    EXPECT_GT(patches, 10) << httpOut;

    // The run's last entry ends it; the client that followed it says so.
    bool ended = false;
    while (!ended && run.ReadLine(line, 10s)) {
        runSaid += line + "\n";
        ended = line == "run ended";
    }
    EXPECT_TRUE(ended) << runSaid;
    EXPECT_EQ(run.Stop(SIGTERM), 0) << runSaid;

    // Every frame arrived whole, and the records equal what the device has.
    EXPECT_TRUE(SimHas("rejected=0")) << State();
    // The schedule's switches reach the device; the run sends them as frames and leaves the
    // records alone, so card 131's source is checked on the device only.
    EXPECT_TRUE(SimHas("card.131.source=" + std::to_string(plan.back().source))) << State();
    struct Touched {
        int card;
        const char* field;  // the same name in kovctl get and the simulator's state
    };
    for (const Touched& t :
         {Touched{129, "source"}, Touched{129, "brightness"}, Touched{129, "contrast"},
          Touched{130, "brightness"}, Touched{130, "saturation"}}) {
        const RunResult get = Kovctl({"get", std::to_string(t.card)});
        ASSERT_EQ(get.exitCode, 0) << get.err;
        const auto recorded = ValueOf(get.out, t.field);
        ASSERT_TRUE(recorded) << t.field << " missing in " << get.out;
        const std::string key = "card." + std::to_string(t.card) + "." + t.field;
        EXPECT_TRUE(SimHas(key + "=" + std::to_string(*recorded)))
            << key << " recorded " << *recorded << "\n"
            << State();
    }
    EXPECT_EQ(serve->Stop(SIGTERM), 0);
}

TEST_F(RemoteServeTest, WithoutRemoteIniOnlyTheLocalSocketIsServedAndTheFileIsWritten) {
    const std::string said = StartServe();
    EXPECT_NE(said.find("serving " + (dir / "kov-q730.sock").string() + "\n"), std::string::npos)
        << said;
    EXPECT_EQ(said.find("line protocol"), std::string::npos) << said;
    EXPECT_EQ(said.find("HTTP"), std::string::npos) << said;
    EXPECT_EQ(ServeErrors(), "");
    EXPECT_FALSE(LoopbackAccepts(kDefaultLinePort));
    EXPECT_FALSE(LoopbackAccepts(kDefaultHttpPort));
    // The file the operator edits, with both listeners off; no token is made for nobody.
    const std::string ini = dir.Read(kRemoteSettingsFileName);
    for (const char* part : {"[Line]", "[Http]", "[Token]"})
        EXPECT_NE(ini.find(part), std::string::npos) << ini;
    std::string error;
    const RemoteSettings settings = ReadRemoteSettings(dir.Path(), error);
    EXPECT_EQ(error, "");
    EXPECT_FALSE(settings.line.enabled);
    EXPECT_FALSE(settings.http.enabled);
    EXPECT_FALSE(fs::exists(dir / kRemoteTokenFileName));
    EXPECT_EQ(serve->Stop(SIGTERM), 0);
}

TEST_F(RemoteServeTest, AnOpenAddressWithATokenOthersCanReadIsNotServed) {
    const int port = FreeLoopbackPort();
    dir.Write("remote.ini",
              "[Line]\r\nEnabled=1\r\nAddress=0.0.0.0\r\nPort=" + std::to_string(port) + "\r\n");
    const fs::path token = dir.Write(kRemoteTokenFileName, "0123456789abcdef0123456789abcdef\n");
    ::chmod(token.c_str(), 0644);
    const std::string said = StartServe();
    EXPECT_EQ(said.find("line protocol"), std::string::npos) << said;
    const std::string errors = ServeErrors();
    EXPECT_NE(errors.find("not listening on 0.0.0.0: "), std::string::npos) << errors;
    EXPECT_NE(errors.find(kRemoteTokenFileName), std::string::npos) << errors;
    // Nothing listens, not even on loopback, which 0.0.0.0 would take in.
    EXPECT_FALSE(LoopbackAccepts(port));
    // The token is left as the operator wrote it, for the operator to fix.
    EXPECT_EQ(dir.Read(kRemoteTokenFileName), "0123456789abcdef0123456789abcdef\n");
    EXPECT_EQ(serve->Stop(SIGTERM), 0);
}

TEST_F(RemoteServeTest, AWrongTokenOnLoopbackIsRefusedAndNoFrameGoesOut) {
    if (!OnPath("socat"))
        GTEST_FAIL() << "socat is needed (./test.sh installs it)";
    const int port = FreeLoopbackPort();
    dir.Write("remote.ini", "[Line]\r\nEnabled=1\r\nAddress=127.0.0.1\r\nPort=" +
                                std::to_string(port) + "\r\n[Token]\r\nLoopback=1\r\n");
    const std::string said = StartServe();
    ASSERT_NE(said.find("(token required)"), std::string::npos) << said << ServeErrors();
    ASSERT_TRUE(SimHas("rejected=0")) << State();
    const std::string before = State();

    const RunResult line =
        test::Run("/bin/sh", {"-c",
                              "printf 'AUTH wrong\\nSET 129 source 3\\nSET 129 brightness 7\\n' | "
                              "socat -t 3 - TCP:127.0.0.1:" +
                                  std::to_string(port) + ",shut-none"});
    EXPECT_EQ(line.out.rfind("ERR unauthorized wrong token\n", 0), 0u) << line.out << line.err;
    EXPECT_EQ(line.out.find("OK"), std::string::npos) << line.out;
    std::this_thread::sleep_for(1s);  // a frame sent would be in the state file by now
    const std::string after = State();
    EXPECT_EQ(ValueOf(after, "frames"), ValueOf(before, "frames")) << after;
    EXPECT_EQ(ValueOf(after, "card.129.source"), ValueOf(before, "card.129.source"));
    EXPECT_EQ(ValueOf(after, "card.129.brightness"), ValueOf(before, "card.129.brightness"));
    EXPECT_EQ(serve->Stop(SIGTERM), 0);
}

}  // namespace
}  // namespace kov::test
