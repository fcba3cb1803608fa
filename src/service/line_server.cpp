/*
 * Accepts line-protocol clients on a local socket and on TCP and splits their input into lines.
 * Each command goes to a CommandWorker on a thread of its own, and its reply returns to the
 * client's socket by id. All client state lives in clients_, keyed by ids from nextId_, and is
 * handled on the server's own thread; editor changes are queued back as EVENT lines for
 * subscribers. A timer closes silent clients, AUTH gates TCP clients when a token is set, and
 * subscribers that stop reading are dropped.
 */
#include "service/line_server.h"

#include <QFile>
#include <QHostAddress>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>

#include <sys/socket.h>
#include <sys/stat.h>

#include "app/card_editor.h"
#include "app/control_gate.h"
#include "core/store/remote_settings.h"

namespace kov::service {
namespace {

// "local pid 4711 (kovctl)": the process at the other end of a local socket, as the kernel
// tells it.
QString LocalPeerName(QLocalSocket& socket) {
    // SO_PEERCRED gives the peer's pid. When it cannot be read, or the pid is not positive, the
    // name is plain "local"; the program name from /proc is added only when it reads and is not
    // empty.
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer,
                     &size) != 0 ||
        peer.pid <= 0)
        return QStringLiteral("local");
    QString name = QStringLiteral("local pid %1").arg(peer.pid);
    QFile comm(QStringLiteral("/proc/%1/comm").arg(peer.pid));
    if (comm.open(QIODevice::ReadOnly)) {
        const QString program = QString::fromUtf8(comm.readLine(64)).trimmed();
        if (!program.isEmpty())
            name += QStringLiteral(" (%1)").arg(program);
    }
    return name;
}

// The address without the IPv4-in-IPv6 wrapping a dual-stack socket reports.
QString PeerAddress(const QTcpSocket& socket) {
    // An IPv4-mapped IPv6 peer is shown in dotted IPv4 form, so one client keeps one key in
    // failures_ whichever stack the socket uses.
    bool isV4 = false;
    const quint32 v4 = socket.peerAddress().toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : socket.peerAddress().toString();
}

}  // namespace

// Runs the commands of every client, one after another, on the server's worker thread.
class CommandWorker final : public QObject {
    Q_OBJECT

public:
    explicit CommandWorker(ControlGate& gate) : gate_(gate) {}

    // Reached through the queued lineReceived connection, so it runs on the server's thread, one
    // command at a time for all clients. The reply goes back by client id, because the client may
    // be gone by the time it is ready.
    void Run(quint64 client, const QString& line, const QString& name, bool local) {
        const ControlReply reply = gate_.Run(line.toStdString(), {name.toStdString(), local});
        emit replied(client, QByteArray::fromStdString(ReplyLine(reply) + "\n"));
    }

signals:
    void replied(quint64 client, const QByteArray& line);

private:
    ControlGate& gate_;
};

LineServer::LineServer(ControlGate& gate, CardEditor& editor, QObject* parent)
    : QObject(parent),
      gate_(gate),
      editor_(editor),
      idleSweep_(new QTimer(this)),
      thread_(new QThread(this)),
      worker_(new CommandWorker(gate)) {
    connect(idleSweep_, &QTimer::timeout, this, &LineServer::CloseIdle);
    SetIdleLimit(kIdleLimit);
    worker_->moveToThread(thread_);
    connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
    connect(this, &LineServer::lineReceived, worker_, &CommandWorker::Run);
    connect(worker_, &CommandWorker::replied, this, &LineServer::OnReply);
    thread_->setObjectName("kov-service");
    thread_->start();
    // Every change, whoever made it, is an event for the subscribers.
    subscription_ = editor_.Subscribe([this](const CardChange& change) {
        // The callback may run on whichever thread made the change, so it only formats the line
        // and queues OnEvent onto this object's thread, where clients_ is handled.
        const QByteArray line = QByteArray::fromStdString(EventLine(change) + "\n");
        QMetaObject::invokeMethod(
            this, [this, line] { OnEvent(line); }, Qt::QueuedConnection);
    });
}

LineServer::~LineServer() {
    // Unsubscribing first stops new events being queued; quit and wait let a running command
    // finish before the servers close.
    editor_.Unsubscribe(subscription_);
    thread_->quit();
    thread_->wait();
    if (local_ != nullptr)
        local_->close();
    if (tcp_ != nullptr)
        tcp_->close();
}

bool LineServer::Listen(const std::filesystem::path& socketPath, std::string& error) {
    const QString path = QString::fromStdString(socketPath.string());
    // A socket left by a process that ended is taken over; one that answers is not.
    QLocalSocket probe;
    probe.connectToServer(path);
    // A live server answers within 200 ms and a stale file does not; removeServer then deletes the
    // stale file before listening.
    if (probe.waitForConnected(200)) {
        error = "another process serves " + socketPath.string();
        return false;
    }
    QLocalServer::removeServer(path);
    local_ = new QLocalServer(this);
    local_->setSocketOptions(QLocalServer::UserAccessOption);
    local_->setMaxPendingConnections(kMaxClients);
    connect(local_, &QLocalServer::newConnection, this, &LineServer::OnNewLocalConnection);
    if (!local_->listen(path)) {
        error = socketPath.string() + ": " + local_->errorString().toStdString();
        return false;
    }
    // Qt makes it the user's alone (0700); read and write is all a socket needs.
    ::chmod(socketPath.c_str(), 0600);
    return true;
}

bool LineServer::ListenTcp(const QHostAddress& address, quint16 port,
                           std::optional<std::string> token, std::string& error) {
    // The token is stored before listening, so each TCP client admitted afterwards reads it:
    // without a token a client is authorised at once.
    token_ = std::move(token);
    tcp_ = new QTcpServer(this);
    tcp_->setMaxPendingConnections(kMaxClients);
    connect(tcp_, &QTcpServer::newConnection, this, &LineServer::OnNewTcpConnection);
    if (!tcp_->listen(address, port)) {
        error = address.toString().toStdString() + ":" + std::to_string(port) + ": " +
                tcp_->errorString().toStdString();
        return false;
    }
    return true;
}

void LineServer::SetIdleLimit(std::chrono::milliseconds limit) {
    idleLimit_ = limit;
    // The sweep runs every quarter of the limit, clamped to 10 ms..10 s. The default five minutes
    // gives 10000 ms, so a silent client is closed between 5:00 and 5:10 after its last line.
    idleSweep_->start(static_cast<int>(std::clamp<long long>(limit.count() / 4, 10, 10000)));
}

void LineServer::CloseIdle() {
    for (auto& [id, client] : clients_) {
        // Subscribers are never closed for silence, since they only listen.
        if (client.subscribed || client.quiet.elapsed() < idleLimit_.count())
            continue;
        client.socket->write("ERR idle closed after " +
                             QByteArray::number(static_cast<qint64>(idleLimit_.count() / 1000)) +
                             " s without a command\n");
        client.quiet.restart();  // closed once; the disconnect drops it
        client.close();
    }
}

quint16 LineServer::TcpPort() const {
    return tcp_ != nullptr ? tcp_->serverPort() : 0;
}

bool LineServer::Admit(QIODevice* socket, Client client) {
    // A refused socket is not kept: it is written to, closed, and later freed by the deleteLater
    // its caller connected to disconnected.
    if (ClientCount() >= kMaxClients) {
        socket->write("ERR busy too many clients\n");
        client.close();
        return false;
    }
    // The callers read nextId_ before calling Admit to learn this id, so the id must come from
    // nextId_ and nothing may advance it in between.
    const quint64 id = nextId_++;
    client.socket = socket;
    client.quiet.start();
    clients_[id] = std::move(client);
    connect(socket, &QIODevice::readyRead, this, [this, id] { OnReadyRead(id); });
    return true;
}

void LineServer::OnNewLocalConnection() {
    while (QLocalSocket* socket = local_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        Client client;
        client.close = [socket] { socket->disconnectFromServer(); };
        client.abort = [socket] { socket->abort(); };
        client.name = LocalPeerName(*socket);
        client.address = client.name;
        const quint64 id = nextId_;
        if (Admit(socket, std::move(client)))
            connect(socket, &QLocalSocket::disconnected, this, [this, id] { Drop(id); });
    }
}

void LineServer::OnNewTcpConnection() {
    while (QTcpSocket* socket = tcp_->nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        Client client;
        client.close = [socket] { socket->disconnectFromHost(); };
        client.abort = [socket] { socket->abort(); };
        client.address = PeerAddress(*socket);
        client.name = client.address;
        client.local = false;
        client.authorised = !token_.has_value();
        const quint64 id = nextId_;
        if (Admit(socket, std::move(client)))
            connect(socket, &QTcpSocket::disconnected, this, [this, id] { Drop(id); });
    }
}

// Handles a line of a client that has not given the token yet; true when the line was
// the client's AUTH (right or wrong).
bool LineServer::Authorise(quint64 id, Client& client, const QByteArray& line) {
    // simplified() collapses the whitespace, so "auth  tok" and " AUTH tok " both split into two
    // words. Any other line is refused without counting a failure.
    const QList<QByteArray> words = line.simplified().split(' ');
    if (words.size() != 2 || words[0].toUpper() != "AUTH") {
        client.socket->write("ERR unauthorized send AUTH <token> first\n");
        return false;
    }
    if (TokenMatches(*token_, words[1].toStdString())) {
        client.authorised = true;
        failures_.erase(client.address);
        client.socket->write("OK authorised\n");
        return true;
    }
    // Every wrong token from an address holds its next answer back longer.
    if (failures_.size() > 4096)
        failures_.clear();
    const int delay = FailureDelayMs(++failures_[client.address]);
    // While waiting is set, OnReadyRead leaves further lines in pending. The timer clears the
    // flag, answers, and runs OnReadyRead to work through them, looking the client up by id since
    // it may have left.
    client.waiting = true;
    QTimer::singleShot(delay, this, [this, id] {
        const auto it = clients_.find(id);
        if (it == clients_.end())
            return;
        it->second.waiting = false;
        it->second.socket->write("ERR unauthorized wrong token\n");
        OnReadyRead(id);
    });
    return true;
}

void LineServer::OnReadyRead(quint64 id) {
    const auto it = clients_.find(id);
    if (it == clients_.end())
        return;
    Client& client = it->second;
    const QByteArray received = client.socket->readAll();
    // Only a complete line resets the idle clock; a trickle of bytes without a line break does not
    // keep a client alive.
    if (received.contains('\n'))
        client.quiet.restart();
    client.pending += received;
    qsizetype end;
    while (!client.waiting && (end = client.pending.indexOf('\n')) >= 0) {
        QByteArray line = client.pending.left(end);
        client.pending.remove(0, end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        // Until the client is authorised, every line, SUBSCRIBE included, goes to Authorise.
        if (!client.authorised) {
            Authorise(id, client, line);
            continue;
        }
        if (line.trimmed().toUpper() == "SUBSCRIBE") {
            client.subscribed = true;
            client.socket->write("OK subscribed\n");
            continue;
        }
        emit lineReceived(id, QString::fromUtf8(line), client.name, client.local);
    }
    // A line that never ends is refused, not gathered without bound.
    if (client.pending.size() > static_cast<qsizetype>(kMaxCommandLineBytes)) {
        client.socket->write("ERR syntax the line is longer than 1024 bytes\n");
        client.pending.clear();
        client.close();
    }
}

void LineServer::OnReply(quint64 id, const QByteArray& line) {
    const auto it = clients_.find(id);
    if (it != clients_.end())
        it->second.socket->write(line);
}

void LineServer::OnEvent(const QByteArray& line) {
    std::vector<quint64> behind;
    // Lagging subscribers are only collected here, because Drop erases from clients_ and would
    // break this loop.
    for (auto& [id, client] : clients_) {
        if (!client.subscribed)
            continue;
        if (client.socket->bytesToWrite() > kMaxUnreadBytes)
            behind.push_back(id);  // it stopped reading: it cannot hold up the others
        else
            client.socket->write(line);
    }
    for (const quint64 id : behind) {
        const auto it = clients_.find(id);
        if (it == clients_.end())
            continue;
        gate_.Log("Remote " + it->second.name.toStdString() +
                  ": dropped, it left more than 256 KiB of events unread");
        // abort is copied before Drop destroys the Client that holds it. A later disconnect calls
        // Drop for an id no longer present, which erases nothing.
        const std::function<void()> abort = it->second.abort;
        Drop(id);
        abort();
    }
}

void LineServer::Drop(quint64 id) {
    clients_.erase(id);
}

std::filesystem::path SocketPath(const std::filesystem::path& programDir) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(programDir, ec);
    // When absolute fails, the given path is used as it is. lexically_normal then removes the "."
    // of "--dir ." before the file name is appended.
    return (ec ? programDir : absolute).lexically_normal() / kSocketFileName;
}

}  // namespace kov::service

#include "line_server.moc"
