// The local socket of the control service: replies, events and the limits a client meets.

#include <QLocalSocket>
#include <QTest>

#include <sys/stat.h>

#include "fixtures/frames.h"
#include "fixtures/test_program.h"
#include "service/line_server.h"

using kov::service::LineServer;
using Frames = std::vector<std::vector<std::uint8_t>>;

namespace {

// Served starts the server in its constructor; if listening fails, qFatal stops the whole test
// run.
struct Served {
    Served() {
        std::string error;
        if (!server.Listen(path, error))
            qFatal("%s", error.c_str());
        // Frames sent during setup are thrown away, so each test compares only its own.
        program.TakeFrames();
    }

    // A client connected to the server.
    std::unique_ptr<QLocalSocket> Connect() {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(QString::fromStdString(path.string()));
        if (!socket->waitForConnected(1000))
            qFatal("cannot connect");
        return socket;
    }

    // Members are built in the order they are declared: program first, then path from program.dir,
    // then the server from program's context. Reordering them would use a member before it exists.
    kov::test::TestProgram program;
    std::filesystem::path path = program.dir / kov::service::kSocketFileName;
    LineServer server{program.Context().gate, program.Context().editor};
};

// The next line the client gets, waiting for it while the server runs.
QByteArray NextLine(QLocalSocket& socket) {
    // This waits up to 200 × 10 ms, two seconds, running events so the server can reply. If no
    // line comes, an empty array is returned.
    for (int i = 0; i < 200 && !socket.canReadLine(); ++i)
        QTest::qWait(10);
    return socket.readLine().trimmed();
}

}  // namespace

class LineServerTest : public QObject {
    Q_OBJECT

private slots:
    void aCommandIsAnsweredSentAndAnEventForEverySubscriber() {
        Served s;
        auto watcher = s.Connect();
        watcher->write("subscribe\n");
        QCOMPARE(NextLine(*watcher), QByteArray("OK subscribed"));
        auto client = s.Connect();
        // A CRLF ending is accepted like a bare LF.
        client->write("SET 129 source 3\r\n");
        QCOMPARE(NextLine(*client), QByteArray("OK source=3"));
        QCOMPARE(
            s.program.TakeFrames(),
            Frames{kov::test::Frame({0x81, 0x11, 0x01, 0x03, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55})});
        QCOMPARE(NextLine(*watcher), QByteArray("EVENT card=129 part=source origin=remote"));
        // An edit made in the window is an event too; the client that did not subscribe
        // gets nothing but its replies.
        s.program.Context().editor.SetSource(129, kov::SourceLayer::kInputPicture, 2);
        QCOMPARE(NextLine(*watcher), QByteArray("EVENT card=129 part=source origin=window"));
        // A short wait lets any stray line arrive before the check for none.
        QTest::qWait(20);
        QVERIFY(!client->canReadLine());
    }

    void aLineThatNeverEndsIsRefusedAndTheClientClosed() {
        Served s;
        auto client = s.Connect();
        // 2000 bytes with no newline go past the 1024-byte limit.
        client->write(QByteArray(2000, 'A'));
        QCOMPARE(NextLine(*client), QByteArray("ERR syntax the line is longer than 1024 bytes"));
        QTRY_COMPARE(client->state(), QLocalSocket::UnconnectedState);
        QVERIFY(s.program.TakeFrames().empty());
    }

    void theSocketIsForThisUserOnlyAndServedOnce() {
        Served s;
        struct stat info {};
        QCOMPARE(::stat(s.path.c_str(), &info), 0);
        // Only the owner may read or write the socket file.
        QCOMPARE(info.st_mode & 0777, 0600u);
        // While the first server listens on the path, a second Listen on it fails with a reason.
        LineServer second(s.program.Context().gate, s.program.Context().editor);
        std::string error;
        QVERIFY(!second.Listen(s.path, error));
        QVERIFY(error.find("another process serves") != std::string::npos);
    }

    void aSilentClientIsClosedASubscriberIsKept() {
        Served s;
        // A one-second limit: the silent client is closed, while the subscriber stays connected.
        s.server.SetIdleLimit(std::chrono::seconds(1));
        auto silent = s.Connect();
        auto watcher = s.Connect();
        watcher->write("SUBSCRIBE\n");
        QCOMPARE(NextLine(*watcher), QByteArray("OK subscribed"));
        QCOMPARE(NextLine(*silent), QByteArray("ERR idle closed after 1 s without a command"));
        QTRY_COMPARE(silent->state(), QLocalSocket::UnconnectedState);
        QCOMPARE(watcher->state(), QLocalSocket::ConnectedState);
    }
};

QTEST_MAIN(LineServerTest)
#include "line_server_test.moc"
