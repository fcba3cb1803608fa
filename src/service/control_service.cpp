/*
 * Starts the control listeners for a program directory. The local socket comes first and must
 * succeed; then a line-protocol TCP listener and an HTTP listener start as the remote settings
 * enable them, each sharing the same gate and editor. ServingProcess probes the socket with a
 * STATUS request to learn whether a process already serves it.
 */
#include "service/control_service.h"

#include <QHostAddress>
#include <QLocalSocket>

#include "app/control_commands.h"
#include "core/store/remote_settings.h"
#include "service/http_server.h"
#include "service/line_server.h"

namespace kov::service {

std::optional<int> ServingProcess(const std::filesystem::path& programDir) {
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(SocketPath(programDir).string()));
    // Half a second to connect: no connection means no process serves this directory.
    if (!socket.waitForConnected(500))
        return std::nullopt;
    socket.write("STATUS\n");
    // Waits up to 20 times 100 ms, two seconds in all, for a full reply line.
    for (int i = 0; i < 20 && !socket.canReadLine(); ++i)
        socket.waitForReadyRead(100);
    const QByteArray reply = socket.readLine().trimmed();
    // The reply is split on spaces and the first word pid=N with a numeric N gives the PID, so
    // pid=4312 returns 4312.
    for (const QByteArray& word : reply.split(' ')) {
        if (word.startsWith("pid=")) {
            bool ok = false;
            const int pid = word.mid(4).toInt(&ok);
            if (ok)
                return pid;
        }
    }
    // Something answers but says no PID: still served, by a process that cannot be named.
    return 0;
}

ControlService::ControlService(ControlGate& gate, CardEditor& editor,
                               std::filesystem::path programDir, QObject* parent)
    : QObject(parent), gate_(gate), editor_(editor), programDir_(std::move(programDir)) {}

ControlService::~ControlService() = default;

bool ControlService::TokenFor(const std::string& address, bool onLoopback,
                              std::optional<std::string>& token,
                              std::vector<std::string>& problems) const {
    const QHostAddress host(QString::fromStdString(address));
    // token starts empty on every call, so a loopback address without tokenOnLoopback returns true
    // with no token.
    token.reset();
    if (host.isLoopback() && !onLoopback)
        return true;
    std::string error;
    // Every other address reads the token file or makes one.
    token = ReadOrMakeToken(programDir_ / kRemoteTokenFileName, error);
    if (!token) {
        // A missing token stops only this listener, and the reason goes to problems.
        problems.push_back("not listening on " + address + ": " + error);
        return false;
    }
    return true;
}

bool ControlService::Start(std::vector<std::string>& serving, std::vector<std::string>& problems) {
    std::string error;
    local_ = std::make_unique<LineServer>(gate_, editor_);
    const auto socketPath = SocketPath(programDir_);
    if (!local_->Listen(socketPath, error)) {
        problems.push_back("not serving other programs: " + error);
        // A failed local socket drops its server and returns false before any network listener is
        // tried.
        local_.reset();
        return false;
    }
    serving.push_back("serving " + socketPath.string());

    // The settings file is written when missing, then read. A read error is reported, but the
    // returned settings are still used.
    EnsureRemoteSettingsFile(programDir_);
    const RemoteSettings settings = ReadRemoteSettings(programDir_, error);
    if (!error.empty())
        problems.push_back(std::string(kRemoteSettingsFileName) + ": " + error);
    if (settings.line.enabled) {
        const QHostAddress address(QString::fromStdString(settings.line.address));
        std::optional<std::string> token;
        // The line address must parse as an IP address, while the HTTP address is passed to its
        // server as it stands.
        if (address.isNull()) {
            problems.push_back("[Line] Address=" + settings.line.address + " is not an address");
        } else if (TokenFor(settings.line.address, settings.tokenOnLoopback, token, problems)) {
            tcp_ = std::make_unique<LineServer>(gate_, editor_);
            // The configured port is narrowed to 16 bits.
            if (tcp_->ListenTcp(address, static_cast<quint16>(settings.line.port), token, error)) {
                serving.push_back("serving the line protocol on " + settings.line.address + ":" +
                                  std::to_string(settings.line.port) +
                                  (token ? " (token required)" : ""));
            } else {
                problems.push_back("not serving the line protocol: " + error);
                tcp_.reset();
            }
        }
    }
    if (settings.http.enabled) {
        std::optional<std::string> token;
        if (TokenFor(settings.http.address, settings.tokenOnLoopback, token, problems)) {
            http_ = std::make_unique<HttpServer>(gate_, editor_);
            if (http_->Listen(settings.http.address, settings.http.port, token, error)) {
                serving.push_back("serving HTTP on " + settings.http.address + ":" +
                                  std::to_string(http_->Port()) +
                                  (token ? " (token required)" : ""));
            } else {
                problems.push_back("not serving HTTP: " + error);
                http_.reset();
            }
        }
    }
    // Network listener failures still return true: only the local socket decides the result.
    return true;
}

}  // namespace kov::service
