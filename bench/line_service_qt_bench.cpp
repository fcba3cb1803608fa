// Latency of the line protocol on the local socket against a two-card rack on a test port
// (the frames cost nothing; what is measured is the service): one client's GET and SET, 32
// clients sending 500 commands each at once, and the fan-out of a change's event to 32
// subscribers (the change made through the card editor, as the window makes it).

#include <QCoreApplication>
#include <QLocalSocket>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/card_editor.h"
#include "app/control_gate.h"
#include "core/store/auto_reset_event.h"
#include "latency_figures.h"
#include "service/line_server.h"
#include "support/fake_clock.h"
#include "support/fake_link.h"
#include "support/temp_dir.h"
#include "support/two_card_rack.h"

namespace {

using Clock = std::chrono::steady_clock;
// The same 32 serves as the number of concurrent clients and as the number of subscribers in the
// fan-out, and the printed labels spell out 32 and 500 themselves, so changing these constants
// leaves those labels stale.
constexpr int kClients = 32;
constexpr int kCommandsPerClient = 500;
constexpr int kSingleRounds = 1000;
constexpr int kFanOutRounds = 200;

double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// Gives each caller its own socket. It blocks for up to 3 s and ends the whole process on failure
// instead of returning null, so callers never check the result.
std::unique_ptr<QLocalSocket> Connect(const std::string& path) {
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(QString::fromStdString(path));
    if (!socket->waitForConnected(3000)) {
        std::fprintf(stderr, "line_service_qt_bench: cannot connect\n");
        std::exit(1);
    }
    return socket;
}

// Assumes exactly one reply line per command. The reply may arrive in pieces, so it keeps waiting
// until a whole line is buffered, exiting if nothing arrives for 3 s, and returns that line with
// its newline.
QByteArray Ask(QLocalSocket& socket, const QByteArray& line) {
    socket.write(line);
    socket.waitForBytesWritten(3000);
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(3000)) {
            std::fprintf(stderr, "line_service_qt_bench: no reply to %s", line.constData());
            std::exit(1);
        }
    }
    return socket.readLine();
}

// Runs on a thread other than the one in app.exec(), so the server's event loop keeps serving
// while this blocks on sockets. The phases run in order: one client, then 32 concurrent clients,
// then the subscriber fan-out.
void Drive(const std::string& path, kov::CardEditor& editor) {
    {
        auto client = Connect(path);
        std::vector<double> get, set;
        for (int i = 0; i < kSingleRounds; ++i) {
            auto start = Clock::now();
            Ask(*client, "GET 129 source\n");
            get.push_back(Micros(Clock::now() - start));
            start = Clock::now();
            // Alternates so that each SET changes the value: round 0 sends 2 and round 1 sends 1,
            // ending with 1 at round 999.
            Ask(*client, QByteArray("SET 129 source ") + (i % 2 ? "1\n" : "2\n"));
            set.push_back(Micros(Clock::now() - start));
        }
        kov::bench::PrintLatency("one client, GET 129 source", get);
        kov::bench::PrintLatency("one client, SET 129 source n", set);
    }

    // Guards all; each thread appends its own figures once, after its last command, so the lock
    // stays out of the timed path.
    std::mutex mutex;
    std::vector<double> all;
    const auto begin = Clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < kClients; ++c) {
        // Captures c by value because the loop variable changes while the threads run.
        threads.emplace_back([&, c] {
            auto client = Connect(path);
            std::vector<double> mine;
            for (int i = 0; i < kCommandsPerClient; ++i) {
                // Odd rounds read and even rounds write, each client writing its own number, so
                // the writes of different clients differ.
                const QByteArray line = i % 2 ? QByteArray("GET 1 brightness\n")
                                              : "SET 1 brightness " + QByteArray::number(c) + "\n";
                const auto start = Clock::now();
                Ask(*client, line);
                mine.push_back(Micros(Clock::now() - start));
            }
            std::lock_guard lock(mutex);
            all.insert(all.end(), mine.begin(), mine.end());
        });
    }
    for (auto& t : threads)
        t.join();
    // Covers the whole phase from before the threads started, connects included: 16,000 commands
    // over this time gives the rate.
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    kov::bench::PrintLatency("32 clients x 500 commands, each command", all);
    std::printf("32 clients x 500 commands: %.2f s, %.0f commands/s\n", seconds,
                kClients * kCommandsPerClient / seconds);

    std::vector<std::unique_ptr<QLocalSocket>> subscribers;
    for (int s = 0; s < kClients; ++s) {
        subscribers.push_back(Connect(path));
        // Waiting for the reply to SUBSCRIBE before connecting the next subscriber ensures all 32
        // are registered before the first change is made.
        Ask(*subscribers.back(), "SUBSCRIBE\n");
    }
    std::vector<double> fanOut;
    for (int i = 0; i < kFanOutRounds; ++i) {
        const auto start = Clock::now();
        // The change goes straight through the editor on this thread rather than over a socket. It
        // alternates between 2 and 1 so each round is a change.
        editor.SetSource(129, kov::SourceLayer::kInputPicture, i % 2 ? 1 : 2);
        // Subscribers are drained in turn, so a round ends only once the slowest of the 32 has its
        // event line.
        for (auto& subscriber : subscribers) {
            while (!subscriber->canReadLine()) {
                if (!subscriber->waitForReadyRead(3000)) {
                    std::fprintf(stderr, "line_service_qt_bench: an event did not come\n");
                    std::exit(1);
                }
            }
            subscriber->readLine();
        }
        fanOut.push_back(Micros(Clock::now() - start));
    }
    kov::bench::PrintLatency("a change until 32 subscribers have its event", fanOut);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kov;
    QCoreApplication app(argc, argv);
    test::TempDir dir;
    test::FakeClock clock;
    test::FakeLink fake;
    // A fake clock and fake link mean no frame waits for a wire, leaving only the service in the
    // figures.
    fake.link.SetClock(&clock);
    CardRecords records;
    if (!test::LoadTwoCardRack(records, dir)) {
        std::fprintf(stderr, "line_service_qt_bench: the rack could not be loaded\n");
        return 1;
    }
    AutoResetEvent stateChanged;
    CardEditor editor(records, fake.link, stateChanged);
    ControlGate gate(editor, fake.link, dir.Path());
    service::LineServer server(gate, editor);
    const std::string path = (dir / service::kSocketFileName).string();
    std::string error;
    if (!server.Listen(path, error)) {
        std::fprintf(stderr, "line_service_qt_bench: %s\n", error.c_str());
        return 1;
    }
    std::thread driver([&] {
        Drive(path, editor);
        // The quit is queued to the application's thread so exec() returns once Drive is done, and
        // join then cannot block.
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    app.exec();
    driver.join();
    return 0;
}
