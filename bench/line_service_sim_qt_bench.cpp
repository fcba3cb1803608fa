// 32 clients of the line protocol sending setting commands at once into kov-sim at 9600
// baud: every command answered, the run's time against the wire time of the frames that
// reached kov-sim, and the longest stall of the serving thread (the window's, in the
// program) meanwhile.
//   line_service_sim_qt_bench [COMMANDS_PER_CLIENT]   (500 unless given: about 3.6 min)

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/card_editor.h"
#include "app/control_gate.h"
#include "core/link/command_log.h"
#include "core/link/serial_comm.h"
#include "core/store/auto_reset_event.h"
#include "service/latest_sender.h"
#include "service/line_server.h"
#include "support/sim_link.h"
#include "support/subprocess.h"
#include "support/temp_dir.h"
#include "support/two_card_rack.h"

namespace {

using Steady = std::chrono::steady_clock;
constexpr int kClients = 32;
constexpr int kPort = 7;

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "line_service_sim_qt_bench: %s\n", what.c_str());
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kov;
    const int perClient = argc > 1 ? std::atoi(argv[1]) : 500;
    if (perClient <= 0)
        Fail("COMMANDS_PER_CLIENT must be a positive number");
    QCoreApplication app(argc, argv);
    test::TempDir dir;
    CardRecords records;
    if (!test::LoadTwoCardRack(records, dir))
        Fail("the rack could not be loaded");
    test::SimProcess sim(dir.Path(), kPort, {"--rack", "1:1,5:129"});
    BrellLog log(dir.Path(), kCommandLogName);
    CSerialComm link;
    if (!test::OpenSimLink(link, log, dir.Path(), kPort))
        Fail("cannot open the simulator's port");
    AutoResetEvent stateChanged;
    CardEditor editor(records, link, stateChanged);
    ControlGate gate(editor, link, dir.Path());
    service::LatestSender pump(editor, link);  // as the window's: paced values reach the line
    service::LineServer server(gate, editor);
    const std::string path = (dir / service::kSocketFileName).string();
    std::string error;
    if (!server.Listen(path, error))
        Fail(error);

    // kov-sim reports every frame on a line of its own; reading them keeps it from blocking
    // and tells when the last frame arrived.
    std::atomic<int> framesSeen{0};
    std::atomic<long long> lastFrameNs{0};
    std::atomic<bool> draining{true};
    const auto start = Steady::now();
    std::thread drain([&] {
        std::string line;
        while (draining) {
            if (!sim.Process().ReadLine(line, std::chrono::milliseconds(200)))
                continue;
            if (line.find("ED CB") == std::string::npos)
                continue;
            ++framesSeen;
            lastFrameNs =
                std::chrono::duration_cast<std::chrono::nanoseconds>(Steady::now() - start).count();
        }
    });

    // The serving thread's longest stall: the largest gap between ticks of a 2 ms timer.
    QElapsedTimer sinceTick;
    qint64 longestGapMs = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout,
                     [&] { longestGapMs = std::max(longestGapMs, sinceTick.restart()); });
    sinceTick.start();
    ticker.start(2);

    std::atomic<int> answered{0}, refused{0};
    std::thread driver([&] {
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c) {
            clients.emplace_back([&, c] {
                QLocalSocket socket;
                socket.connectToServer(QString::fromStdString(path));
                if (!socket.waitForConnected(3000))
                    Fail("cannot connect");
                for (int i = 0; i < perClient; ++i) {
                    const int card = c % 2 ? 1 : 129;
                    // A source switch is never coalesced: every command is a frame.
                    socket.write("SET " + QByteArray::number(card) + " source " +
                                 QByteArray::number(1 + (c + i) % 2) + "\n");
                    while (!socket.canReadLine()) {
                        if (!socket.waitForReadyRead(60000))
                            Fail("a command got no answer");
                    }
                    const QByteArray reply = socket.readLine();
                    (reply.startsWith("OK") ? answered : refused)++;
                }
            });
        }
        for (auto& client : clients)
            client.join();
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    app.exec();
    driver.join();
    // The last paced values are still on their way: wait until the line has been quiet.
    int seen = -1;
    while (seen != framesSeen) {
        seen = framesSeen;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    draining = false;
    drain.join();

    const double seconds = lastFrameNs / 1e9;
    const double wire = framesSeen * 13.0 * 10.0 / 9600.0;
    std::printf("%d clients x %d SET commands: %d answered OK, %d refused\n", kClients, perClient,
                answered.load(), refused.load());
    std::printf("%d frames reached kov-sim in %.3f s, their wire time %.3f s, ratio %.4f\n",
                framesSeen.load(), seconds, wire, seconds / wire);
    std::printf("longest stall of the serving thread: %lld ms\n",
                static_cast<long long>(longestGapMs));
    return refused == 0 ? 0 : 1;
}
