#pragma once
// Serves the line protocol on a Unix-domain socket to the other programs of this user
// (kovctl, scripts, panels on this computer): one command per line, one reply line each,
// and after SUBSCRIBE a stream of EVENT lines. Commands run one after another on a worker
// thread of their own, so a command waiting for the line never stalls the window; they go
// through the card editor like the window's own edits.

#include <QObject>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

class QLocalServer;
class QLocalSocket;
class QThread;

namespace kov {
class CardEditor;
class CSerialComm;
}  // namespace kov

namespace kov::service {

class CommandWorker;

// The name of the socket in the program directory.
inline constexpr const char* kSocketFileName = "kov-q730.sock";
// Clients served at once; more are told ERR busy and closed.
inline constexpr int kMaxClients = 32;
// Output a subscriber may leave unread before it is dropped.
inline constexpr std::int64_t kMaxUnreadBytes = 256 * 1024;

class LineServer final : public QObject {
    Q_OBJECT

public:
    LineServer(CardEditor& editor, CSerialComm& link, std::filesystem::path programDir,
               QObject* parent = nullptr);
    ~LineServer() override;

    // Listens on socketPath (readable and writable by this user only). False, with the
    // reason in error, when it cannot: the path is too long, or another process serves it.
    bool Listen(const std::filesystem::path& socketPath, std::string& error);

    int ClientCount() const { return static_cast<int>(clients_.size()); }

signals:
    // Carries a line to the worker thread.
    void lineReceived(quint64 client, const QString& line);

private:
    struct Client {
        QLocalSocket* socket = nullptr;
        QByteArray pending;  // received bytes not yet ended by a line break
        bool subscribed = false;
    };

    void OnNewConnection();
    void OnReadyRead(quint64 id);
    void OnReply(quint64 id, const QByteArray& line);
    void OnEvent(const QByteArray& line);
    void Drop(quint64 id);

    CardEditor& editor_;
    QLocalServer* server_;
    QThread* thread_;
    CommandWorker* worker_;
    std::map<quint64, Client> clients_;
    quint64 nextId_ = 1;
    int subscription_ = 0;
};

}  // namespace kov::service
