// A rack behind a serial device server: kovctl and the program's link drive kov-sim through
// a real ser2net on loopback, raw and RFC 2217, as they drive it on its pseudo-terminal;
// ser2net stopping is an unplug that heals when it is back.

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <thread>

#include "app/device_queries.h"
#include "app/port_watch.h"
#include "core/link/command_log.h"
#include "core/link/serial_comm.h"
#include "core/store/card_records.h"
#include "sim_fixture.h"
#include "support/full_rack.h"
#include "support/ser2net.h"
#include "support/sim_link.h"

namespace kov::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

constexpr int kNetworkPort = 9;

class NetworkPortTest : public SimFixture, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        if (Ser2netBinary().empty())
            GTEST_SKIP() << "ser2net is not installed (scripts/deps.sh installs it)";
    }

    // kov-sim on COM7, ser2net in front of it and COM9 leading to ser2net; the settings
    // ask for COM9.
    void StartRack(std::vector<std::string> simOptions, bool fast = true) {
        StartSim(std::move(simOptions), "1", fast);
        dir.Write("normalStart.ini",
                  "[COM]\r\nport=9\r\ntimeout=1\r\n[Setting]\r\nLanguage=english\r\n");
        server = std::make_unique<Ser2net>(dir.Path(), GetParam(),
                                           fs::read_symlink(sim->Link()).string());
        ASSERT_TRUE(server->Started()) << "ser2net did not listen on port " << server->Port();
        dir.Write("ports/COM9", server->Url() + "\n");
    }

    // Waits for kov-sim to report n more frames.
    void AwaitFrames(int n) {
        std::string line;
        for (int seen = 0; seen < n;) {
            ASSERT_TRUE(sim->Process().ReadLine(line, 10s)) << "kov-sim reported " << seen;
            if (line.find("ED CB") != std::string::npos)
                ++seen;
        }
    }

    std::string StateValue(const std::string& key) const {
        const std::string text = "\n" + State();
        const std::size_t at = text.find("\n" + key + "=");
        if (at == std::string::npos)
            return {};
        const std::size_t start = at + key.size() + 2;
        return text.substr(start, text.find('\n', start) - start);
    }

    std::unique_ptr<Ser2net> server;
};

TEST_P(NetworkPortTest, KovctlListsDetectsReadsTheClockAndSendsFfBytesIntact) {
    StartRack({"--rack", "1:3,12:255"});
    const RunResult ports = Kovctl({"ports"});
    EXPECT_NE(ports.out.find("9\tCOM9\t" + server->Url() + "\n"), std::string::npos) << ports.out;

    const RunResult detect = Kovctl({"detect"});
    ASSERT_EQ(detect.exitCode, 0) << detect.err;
    EXPECT_NE(detect.out.find("slot 1: 3\n"), std::string::npos) << detect.out;
    EXPECT_NE(detect.out.find("slot 12: 255\n"), std::string::npos) << detect.out;

    const RunResult clock = Kovctl({"clock", "get"});
    EXPECT_EQ(clock.exitCode, 0) << clock.err;

    // The picture word of card 255 keyed on white: five 0xFF bytes in one frame.
    const RunResult send =
        Kovctl({"send", "FF", "15", "01", "02", "01", "00", "FF", "FF", "FF", "55"});
    ASSERT_EQ(send.exitCode, 0) << send.err;
    AwaitFrames(3);
    EXPECT_EQ(StateValue("card.255.picword"), "1,2,1,0,255,255,255");
    EXPECT_EQ(StateValue("rejected"), "0");
}

TEST_P(NetworkPortTest, FullRackSynchronisationArrivesWhole) {
    fs::copy_file(fs::path(KOV_DATA_DIR) / kDefaultsFileName, dir / kDefaultsFileName);
    StartRack({"--rack", WriteFullRackConfiguration(dir.Path())});
    const RunResult sync = Kovctl({"sync"});
    ASSERT_EQ(sync.exitCode, 0) << sync.err;
    EXPECT_EQ(sync.out, "synchronised: 211 frames\n");
    AwaitFrames(211);
    EXPECT_EQ(StateValue("frames"), "211");
    EXPECT_EQ(StateValue("rejected"), "0");
}

// ser2net dies in the middle of a synchronisation paced at 9600 baud (about 2.9 s): kovctl
// says the device went away within one time-out (700 ms).
TEST_P(NetworkPortTest, ServerKilledDuringSynchronisationIsADisconnectedDevice) {
    fs::copy_file(fs::path(KOV_DATA_DIR) / kDefaultsFileName, dir / kDefaultsFileName);
    StartRack({"--rack", WriteFullRackConfiguration(dir.Path())}, /*fast=*/false);
    RunResult r;
    std::thread sync([&] { r = Kovctl({"sync"}); });
    std::this_thread::sleep_for(500ms);
    server->Kill();
    const auto gone = SteadyClock::now();
    sync.join();
    const auto took = SteadyClock::now() - gone;
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.err.find("device disconnected"), std::string::npos) << r.err;
    EXPECT_LT(took, 1s);
}

// What the window's port watch sees, in order.
class SeenView final : public PortWatchView {
public:
    void ShowPort() override {}
    void Report(const char* key) override { reports.push_back(key ? key : "clear"); }
    void Log(const std::string&) override {}
    void OfferSynchronisationLater() override { offered = true; }
    void Post(std::function<void()> work) override { work(); }
    bool Synchronising() const override { return false; }
    std::vector<std::string> reports;
    bool offered = false;
};

// The program's link and port watch, ticking every 250 ms as the window does: ser2net
// stopping shows as a disconnected device, and its port is open again within 2 s of ser2net
// being back, with the offer to synchronise.
TEST_P(NetworkPortTest, WatchReopensThePortWithinTwoSecondsOfTheServerBeingBack) {
    StartRack({});
    CSerialComm link;
    BrellLog log(dir.Path(), kCommandLogName);
    ASSERT_TRUE(OpenSimLink(link, log, dir.Path(), kNetworkPort, 1)) << link.LastOpenReason();
    ASSERT_TRUE(ReadDeviceClock(link, 0));
    SeenView view;
    PortWatch watch(link, view);
    watch.Configure(kNetworkPort, 0);

    const auto tickUntil = [&](const std::string& report, std::chrono::milliseconds limit) {
        const auto deadline = SteadyClock::now() + limit;
        while (SteadyClock::now() < deadline) {
            watch.Tick(0);
            if (!view.reports.empty() && view.reports.back() == report)
                return true;
            std::this_thread::sleep_for(250ms);
        }
        return false;
    };
    server->Kill();
    const auto killed = SteadyClock::now();
    EXPECT_TRUE(tickUntil("IDS_DEVICE_GONE", 700ms));
    EXPECT_LT(SteadyClock::now() - killed, 700ms);
    EXPECT_FALSE(link.IsOpen());
    EXPECT_FALSE(ReadDeviceClock(link, 0));  // fails at once: no port

    ASSERT_TRUE(server->Restart());
    const auto back = SteadyClock::now();
    EXPECT_TRUE(tickUntil("IDS_DEVICE_BACK", 2s));
    EXPECT_LT(SteadyClock::now() - back, 2s);
    EXPECT_TRUE(view.offered);
    EXPECT_TRUE(link.IsOpen());
    EXPECT_TRUE(ReadDeviceClock(link, 0));
}

INSTANTIATE_TEST_SUITE_P(Ser2net, NetworkPortTest, testing::Values("raw", "rfc2217"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

// Nobody at the address: kovctl names the host and the system's reason within one
// time-out.
TEST(NetworkPortFailure, KovctlNamesTheHostAndTheReason) {
    TempDir dir;
    dir.Write("normalStart.ini", "[COM]\r\nport=9\r\ntimeout=1\r\n");
    const int port = FreeLoopbackPort();
    const std::string hostPort = "127.0.0.1:" + std::to_string(port);
    struct Case {
        std::string url;
        std::string named;
        std::string reason;
    };
    const Case cases[] = {
        {"tcp://" + hostPort, hostPort, std::strerror(ECONNREFUSED)},
        {"rfc2217://" + hostPort, hostPort, std::strerror(ECONNREFUSED)},
        {"tcp://no-such-host.invalid:4001", "no-such-host.invalid:4001", ""},
    };
    for (const Case& c : cases) {
        dir.Write("ports/COM9", c.url + "\n");
        const auto start = SteadyClock::now();
        const RunResult r = test::Run(KOVCTL_BIN, {"--dir", dir.Path().string(), "clock", "get"});
        EXPECT_LT(SteadyClock::now() - start, 1500ms) << c.url;
        EXPECT_EQ(r.exitCode, 1) << c.url;
        EXPECT_NE(r.err.find("port closed: cannot connect to " + c.named), std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace kov::test
