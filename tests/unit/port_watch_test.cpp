// The port watch on a scripted port and a fake clock: a device that vanishes from an idle
// line is reported once and its own port reopened, which port the port line names, why an
// open failed, and the heartbeat that notices a device that stops answering.

#include "app/port_watch.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/link/serial_comm.h"
#include "support/fake_clock.h"
#include "support/fake_link.h"
#include "support/link_holder.h"
#include "support/replies.h"
#include "support/temp_dir.h"

namespace kov {
namespace {

using namespace std::chrono_literals;
using Seen = std::vector<std::string>;
using test::ClockReply;

// Records what the watch shows, says and logs, in order. Work posted from the heartbeat's
// thread waits until the test runs it, as it waits for the window's event loop.
class RecordingView final : public PortWatchView {
public:
    void ShowPort() override { seen.push_back("show"); }
    void Report(const char* key) override { seen.push_back(key ? key : "clear"); }
    void Log(const std::string& line) override { seen.push_back("log " + line); }
    void OfferSynchronisationLater() override { seen.push_back("offer"); }
    void Post(std::function<void()> work) override {
        std::lock_guard lock(mutex_);
        posted_.push_back(std::move(work));
        arrived_.notify_all();
    }
    bool Synchronising() const override { return synchronising; }

    // Waits for the heartbeat's answer to be posted and runs it; false when none came.
    bool RunPosted() {
        std::unique_lock lock(mutex_);
        if (!arrived_.wait_for(lock, 10s, [this] { return !posted_.empty(); }))
            return false;
        auto work = std::move(posted_.front());
        posted_.erase(posted_.begin());
        lock.unlock();
        work();
        return true;
    }

    Seen Take() { return std::exchange(seen, {}); }

    Seen seen;
    bool synchronising = false;

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::function<void()>> posted_;
};

class PortWatchTest : public ::testing::Test {
protected:
    PortWatchTest() {
        fake.link.SetClock(&clock);
        fake.link.portNumber = 7;
        fake.link.Open();
        fake.port->written.clear();
        std::filesystem::create_directories(dir / "ports");
        for (const char* name : {"COM7", "COM9"})
            std::filesystem::create_symlink("/dev/null", dir / "ports" / name);
        Listed();
        watch.Configure(7, 0);
    }

    void Listed() {
        ports.clear();
        EnumerateComPorts(dir.Path(), ports);
    }

    PortStatus Status() { return watch.Status(ports, dir.Path()); }

    // The device behind the port answers the clock query, or stays silent.
    void Answering(bool answers) {
        fake.port->answer = [answers](const std::vector<std::uint8_t>& frame) {
            return answers && frame[4] == 0x0A ? ClockReply() : std::vector<std::uint8_t>{};
        };
    }

    test::TempDir dir;
    test::FakeClock clock;
    test::FakeLink fake;
    std::vector<PortEntry> ports;
    RecordingView view;
    PortWatch watch{fake.link, view};
};

TEST_F(PortWatchTest, AVanishedDeviceIsSaidOnceAndItsOwnPortReopened) {
    EXPECT_EQ(Status().device, "ports/COM7");  // remembered while the port is open
    fake.link.portNumber = 9;                  // chosen in the dialog meanwhile
    watch.PortChosen();
    fake.port->hungUp = true;
    fake.port->refuseOpen = true;  // and it stays away for now
    std::filesystem::remove(dir / "ports/COM7");
    Listed();

    watch.Tick(0);
    EXPECT_EQ(view.Take(), (Seen{"show", "IDS_DEVICE_GONE", "log Device disconnected"}));
    EXPECT_FALSE(fake.link.IsOpen());
    EXPECT_TRUE(watch.AwaitingDevice());
    const PortStatus gone = Status();
    EXPECT_EQ(gone.state, PortState::kGone);
    EXPECT_EQ(gone.number, 7);
    EXPECT_EQ(gone.device, "ports/COM7");  // no longer listed, still named
    EXPECT_EQ(gone.configured, 7);

    watch.Tick(0);  // still away: nothing new to say
    EXPECT_EQ(view.Take(), Seen{});

    fake.port->hungUp = false;
    fake.port->refuseOpen = false;
    watch.Tick(0);
    EXPECT_EQ(view.Take(), (Seen{"show", "log Device reconnected", "IDS_DEVICE_BACK", "offer"}));
    EXPECT_TRUE(fake.link.IsOpen());
    EXPECT_EQ(fake.port->lastPort, 7);
    EXPECT_EQ(Status().state, PortState::kOpen);
    EXPECT_TRUE(fake.port->written.empty());  // nothing was sent to find it out

    watch.Tick(0);  // back and open: no second report
    EXPECT_EQ(view.Take(), Seen{});
}

// While the operator is still being asked, a second return offers nothing more.
TEST_F(PortWatchTest, NoSecondOfferWhileTheQuestionIsOpen) {
    watch.SetOffering(true);
    fake.port->hungUp = true;
    fake.port->refuseOpen = true;
    watch.Tick(0);
    fake.port->hungUp = false;
    fake.port->refuseOpen = false;
    view.Take();
    watch.Tick(0);
    EXPECT_EQ(view.Take(), (Seen{"show", "log Device reconnected", "IDS_DEVICE_BACK"}));
}

// A worker holding the link (a synchronisation, a task read) is never disturbed: the
// watch looks again at its next tick.
TEST_F(PortWatchTest, ALinkHeldByAWorkerIsLeftAlone) {
    fake.port->hungUp = true;
    fake.port->refuseOpen = true;
    test::LinkHeldElsewhere worker(fake.link);
    watch.Tick(0);
    EXPECT_EQ(view.Take(), Seen{});
    EXPECT_TRUE(fake.link.IsOpen());
    worker.Release();
    watch.Tick(0);
    EXPECT_EQ(view.Take(), (Seen{"show", "IDS_DEVICE_GONE", "log Device disconnected"}));
}

TEST_F(PortWatchTest, ThePortLineNamesTheOpenPortAndAChoiceFromItsNextOpen) {
    struct Step {
        const char* what;
        std::function<void()> act;
        int configured, number;
        PortState state;
    };
    const Step steps[] = {
        {"open on COM7", [] {}, 7, 7, PortState::kOpen},
        {"COM9 chosen",
         [&] {
             fake.link.portNumber = 9;
             watch.PortChosen();
         },
         7, 7, PortState::kOpen},
        {"closed", [&] { EXPECT_TRUE(watch.Toggle()); }, 9, 9, PortState::kClosed},
        {"opened", [&] { EXPECT_TRUE(watch.Toggle()); }, 9, 9, PortState::kOpen},
        {"closed again", [&] { EXPECT_TRUE(watch.Toggle()); }, 9, 9, PortState::kClosed},
        {"refused",
         [&] {
             fake.port->refuseOpen = true;
             EXPECT_FALSE(watch.Toggle());
             watch.OpenFailed("Device or resource busy");
         },
         9, 9, PortState::kFailed},
        {"closed by toggling after the failure",
         [&] {
             fake.port->refuseOpen = false;
             EXPECT_TRUE(watch.Toggle());
             EXPECT_TRUE(watch.Toggle());
         },
         9, 9, PortState::kClosed},
    };
    for (const Step& step : steps) {
        step.act();
        const PortStatus status = Status();
        EXPECT_EQ(status.configured, step.configured) << step.what;
        EXPECT_EQ(status.number, step.number) << step.what;
        EXPECT_EQ(status.state, step.state) << step.what;
        if (step.state == PortState::kFailed) {
            EXPECT_EQ(status.reason, "Device or resource busy");
        }
    }
}

TEST(PortWatchOpenFailure, NamesTheKindTheDeviceAndTheSystemsReason) {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "ports");
    std::filesystem::create_symlink("/dev/null", dir / "ports/COM7");
    dir.Write("ports/COM9", "rfc2217://rack1.example:4001\n");
    struct Case {
        int port, error;
        std::string key, reason;
        std::string systemReason = {};
    };
    const Case cases[] = {
        {7, 0, "IDS_OPENCOM", ""},  // no reason known
        {7, ENOENT, "IDS_PORT_MISSING", (dir / "ports/COM7").string() + ": " + strerror(ENOENT)},
        // A port that is not listed is named by its number.
        {250, EACCES, "IDS_PORT_DENIED", std::string("COM250: ") + strerror(EACCES)},
        {250, EBUSY, "IDS_PORT_BUSY", std::string("COM250: ") + strerror(EBUSY)},
        {250, EIO, "IDS_OPENCOM", std::string("COM250: ") + strerror(EIO)},
        // A network port is named by its host and port, with the resolver's words when
        // the system gave no errno text.
        {9, ECONNREFUSED, "IDS_PORT_NETWORK",
         std::string("rack1.example:4001: ") + strerror(ECONNREFUSED)},
        {9, EHOSTUNREACH, "IDS_PORT_NETWORK", "rack1.example:4001: Name or service not known",
         "Name or service not known"},
    };
    for (const Case& c : cases) {
        const OpenFailureText text =
            PortWatch::DescribeOpenFailure(dir.Path(), c.port, c.error, c.systemReason);
        EXPECT_EQ(text.key, c.key) << c.error;
        EXPECT_EQ(text.reason, c.reason) << c.error;
        const std::string why = !c.systemReason.empty() ? c.systemReason
                                : c.error               ? strerror(c.error)
                                                        : "";
        EXPECT_EQ(text.why, why) << c.error;
    }
}

TEST_F(PortWatchTest, TheHeartbeatNoticesASilentDeviceAndOneThatAnswersAgain) {
    watch.Configure(7, 2);
    watch.RestartHeartbeatPeriod();
    Answering(true);
    watch.Tick(0);  // not a whole period yet
    EXPECT_TRUE(fake.port->written.empty());

    struct Beat {
        bool answers;
        Seen seen;
        PortState state;
    };
    const Beat beats[] = {
        {true, {"show"}, PortState::kOpen},  // only the answer time changes
        {false, {"show", "IDS_DEVICE_SILENT", "log Device not answering"}, PortState::kSilent},
        {false, {"show"}, PortState::kSilent},  // said once
        {true, {"show", "IDS_DEVICE_ANSWERS", "log Device answering again"}, PortState::kOpen},
    };
    for (const Beat& beat : beats) {
        Answering(beat.answers);
        clock.now += 3s;
        fake.port->written.clear();
        watch.Tick(0);
        ASSERT_TRUE(view.RunPosted());
        ASSERT_FALSE(fake.port->Frames().empty());
        for (const auto& frame : fake.port->Frames())
            EXPECT_EQ(frame[4], 0x0A);  // only the mother board's clock is asked
        EXPECT_EQ(view.Take(), beat.seen);
        EXPECT_EQ(Status().state, beat.state);
    }
    EXPECT_GE(watch.AnswerMs(), 0);
    EXPECT_EQ(watch.AnsweredAt().size(), 8u);  // "HH:MM:SS"
}

// No heartbeat when it is off, while a synchronisation runs, or within a period of the
// last frame written.
TEST_F(PortWatchTest, TheHeartbeatStaysAwayWhenItIsNotDue) {
    struct Case {
        const char* what;
        int seconds;
        bool synchronising;
        bool justWritten;
    };
    const Case cases[] = {
        {"off", 0, false, false},
        {"synchronising", 2, true, false},
        {"a frame just written", 2, false, true},
    };
    Answering(true);
    for (const Case& c : cases) {
        watch.Configure(7, c.seconds);
        view.synchronising = c.synchronising;
        clock.now += 1h;
        if (c.justWritten) {
            const std::uint8_t frame[13] = {};
            fake.link.Write(frame, 13);
        }
        fake.port->written.clear();
        watch.Tick(0);
        watch.WaitForHeartbeat();
        EXPECT_TRUE(fake.port->written.empty()) << c.what;
        EXPECT_EQ(view.Take(), Seen{}) << c.what;
    }
}

}  // namespace
}  // namespace kov
