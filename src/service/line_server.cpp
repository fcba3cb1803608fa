#include "service/line_server.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <sys/stat.h>

#include "app/card_editor.h"
#include "app/control_commands.h"

namespace kov::service {

// Runs the commands of every client, one after another, on the server's worker thread.
class CommandWorker final : public QObject {
    Q_OBJECT

public:
    CommandWorker(CardEditor& editor, CSerialComm& link, std::filesystem::path programDir)
        : commands_(editor, link, std::move(programDir)) {}

    void Run(quint64 client, const QString& line) {
        const std::string reply = ReplyLine(commands_.Execute(line.toStdString()));
        emit replied(client, QByteArray::fromStdString(reply + "\n"));
    }

signals:
    void replied(quint64 client, const QByteArray& line);

private:
    ControlCommands commands_;
};

LineServer::LineServer(CardEditor& editor, CSerialComm& link, std::filesystem::path programDir,
                       QObject* parent)
    : QObject(parent),
      editor_(editor),
      server_(new QLocalServer(this)),
      thread_(new QThread(this)),
      worker_(new CommandWorker(editor, link, std::move(programDir))) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    server_->setMaxPendingConnections(kMaxClients);
    connect(server_, &QLocalServer::newConnection, this, &LineServer::OnNewConnection);
    worker_->moveToThread(thread_);
    connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
    connect(this, &LineServer::lineReceived, worker_, &CommandWorker::Run);
    connect(worker_, &CommandWorker::replied, this, &LineServer::OnReply);
    thread_->setObjectName("kov-service");
    thread_->start();
    // Every change, whoever made it, is an event for the subscribers.
    subscription_ = editor_.Subscribe([this](const CardChange& change) {
        const QByteArray line = QByteArray::fromStdString(EventLine(change) + "\n");
        QMetaObject::invokeMethod(
            this, [this, line] { OnEvent(line); }, Qt::QueuedConnection);
    });
}

LineServer::~LineServer() {
    editor_.Unsubscribe(subscription_);
    thread_->quit();
    thread_->wait();
    server_->close();
}

bool LineServer::Listen(const std::filesystem::path& socketPath, std::string& error) {
    const QString path = QString::fromStdString(socketPath.string());
    // A socket left by a process that ended is taken over; one that answers is not.
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(200)) {
        error = "another process serves " + socketPath.string();
        return false;
    }
    QLocalServer::removeServer(path);
    if (!server_->listen(path)) {
        error = socketPath.string() + ": " + server_->errorString().toStdString();
        return false;
    }
    // Qt makes it the user's alone (0700); read and write is all a socket needs.
    ::chmod(socketPath.c_str(), 0600);
    return true;
}

void LineServer::OnNewConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        if (ClientCount() >= kMaxClients) {
            socket->write("ERR busy too many clients\n");
            socket->disconnectFromServer();
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            continue;
        }
        const quint64 id = nextId_++;
        clients_[id] = Client{socket, {}, false};
        connect(socket, &QLocalSocket::readyRead, this, [this, id] { OnReadyRead(id); });
        connect(socket, &QLocalSocket::disconnected, this, [this, id] { Drop(id); });
    }
}

void LineServer::OnReadyRead(quint64 id) {
    const auto it = clients_.find(id);
    if (it == clients_.end())
        return;
    Client& client = it->second;
    client.pending += client.socket->readAll();
    qsizetype end;
    while ((end = client.pending.indexOf('\n')) >= 0) {
        QByteArray line = client.pending.left(end);
        client.pending.remove(0, end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.trimmed().toUpper() == "SUBSCRIBE") {
            client.subscribed = true;
            client.socket->write("OK subscribed\n");
            continue;
        }
        emit lineReceived(id, QString::fromUtf8(line));
    }
    // A line that never ends is refused, not gathered without bound.
    if (client.pending.size() > static_cast<qsizetype>(kMaxCommandLineBytes)) {
        client.socket->write("ERR syntax the line is longer than 1024 bytes\n");
        client.socket->disconnectFromServer();
    }
}

void LineServer::OnReply(quint64 id, const QByteArray& line) {
    const auto it = clients_.find(id);
    if (it != clients_.end())
        it->second.socket->write(line);
}

void LineServer::OnEvent(const QByteArray& line) {
    std::vector<quint64> behind;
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
        QLocalSocket* socket = it->second.socket;
        Drop(id);
        socket->abort();
    }
}

void LineServer::Drop(quint64 id) {
    const auto it = clients_.find(id);
    if (it == clients_.end())
        return;
    it->second.socket->deleteLater();
    clients_.erase(it);
}

}  // namespace kov::service

#include "line_server.moc"
