#pragma once
// Serves the line protocol: one command per line, one reply line each, and after SUBSCRIBE
// a stream of EVENT lines. One server listens on the Unix-domain socket that the programs
// of this user on this computer use (kovctl, scripts, panels); another may listen on TCP
// for control systems and button panels. Commands run on a worker thread of the server's
// own and pass the control gate, so a command waiting for the line never stalls the window
// and every client's edits go through the card editor like the window's own.

#include <QElapsedTimer>
#include <QObject>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

class QHostAddress;
class QIODevice;
class QLocalServer;
class QTcpServer;
class QThread;
class QTimer;

namespace kov {
class CardEditor;
class ControlGate;
}  // namespace kov

namespace kov::service {

class CommandWorker;

// The name of the socket in the program directory.
inline constexpr const char* kSocketFileName = "kov-q730.sock";

// The local socket of a program directory as an absolute path: Qt takes a relative name for a
// name in its temporary folder, so "--dir ." would miss the socket of the folder itself.
std::filesystem::path SocketPath(const std::filesystem::path& programDir);
// Clients served at once; more are told ERR busy and closed.
inline constexpr int kMaxClients = 32;
// Output a subscriber may leave unread before it is dropped.
inline constexpr std::int64_t kMaxUnreadBytes = 256 * 1024;
// A client that neither sends a line nor subscribed is closed after this long.
inline constexpr std::chrono::milliseconds kIdleLimit = std::chrono::minutes(5);

class LineServer final : public QObject {
    Q_OBJECT

public:
    LineServer(ControlGate& gate, CardEditor& editor, QObject* parent = nullptr);
    ~LineServer() override;

    // Listens on socketPath (readable and writable by this user only). False, with the
    // reason in error, when it cannot: the path is too long, or another process serves it.
    bool Listen(const std::filesystem::path& socketPath, std::string& error);

    // Listens on TCP. With a token every client must first send "AUTH <token>"; wrong
    // tokens from one address are answered ever later. False, with the reason in error,
    // when the address cannot be listened on.
    bool ListenTcp(const QHostAddress& address, quint16 port, std::optional<std::string> token,
                   std::string& error);
    quint16 TcpPort() const;

    int ClientCount() const { return static_cast<int>(clients_.size()); }

    // How long a client may stay silent without subscribing (kIdleLimit unless a test
    // wants less).
    void SetIdleLimit(std::chrono::milliseconds limit);

signals:
    // Carries a line to the worker thread.
    void lineReceived(quint64 client, const QString& line, const QString& name, bool local);

private:
    struct Client {
        QIODevice* socket = nullptr;
        std::function<void()> close;  // ends the connection once its output is written
        std::function<void()> abort;  // ends it at once
        QString name;                 // for the command log and the status area
        QString address;              // the peer's address: failures are counted by it
        bool local = true;
        bool authorised = true;
        bool waiting = false;  // a wrong token's answer is held back
        QByteArray pending;    // received bytes not yet ended by a line break
        bool subscribed = false;
        QElapsedTimer quiet;  // since the last line it sent
    };

    bool Admit(QIODevice* socket, Client client);
    void OnNewLocalConnection();
    void OnNewTcpConnection();
    void OnReadyRead(quint64 id);
    bool Authorise(quint64 id, Client& client, const QByteArray& line);
    void OnReply(quint64 id, const QByteArray& line);
    void OnEvent(const QByteArray& line);
    void Drop(quint64 id);
    void CloseIdle();

    ControlGate& gate_;
    CardEditor& editor_;
    QTimer* idleSweep_;
    std::chrono::milliseconds idleLimit_ = kIdleLimit;
    QLocalServer* local_ = nullptr;
    QTcpServer* tcp_ = nullptr;
    std::optional<std::string> token_;
    std::map<QString, int> failures_;  // wrong tokens by address
    QThread* thread_;
    CommandWorker* worker_;
    std::map<quint64, Client> clients_;
    quint64 nextId_ = 1;
    int subscription_ = 0;
};

}  // namespace kov::service
