#pragma once
// The control service of the process that owns the link: the local socket, always, and the
// network listeners that remote.ini turns on. The desktop program and `kovctl serve` start
// it the same way.

#include <QObject>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kov {
class CardEditor;
class ControlGate;
}  // namespace kov

namespace kov::service {

class HttpServer;
class LineServer;

// The process that serves the program directory's socket, as its STATUS tells: its PID, or
// nothing when no process answers there.
std::optional<int> ServingProcess(const std::filesystem::path& programDir);

class ControlService final : public QObject {
    Q_OBJECT

public:
    ControlService(ControlGate& gate, CardEditor& editor, std::filesystem::path programDir,
                   QObject* parent = nullptr);
    // Stops every listener; open event streams end.
    ~ControlService() override;

    // Serves the local socket and the listeners remote.ini turns on (writing remote.ini
    // with everything off when there is none). A line in serving for each, and one in
    // problems for what is not served and why. False when the local socket cannot be
    // served (another process serves this program directory): nothing is served then.
    bool Start(std::vector<std::string>& serving, std::vector<std::string>& problems);

    LineServer& Local() { return *local_; }
    LineServer* Tcp() { return tcp_.get(); }
    HttpServer* Http() { return http_.get(); }

private:
    // The token a listener on address needs (always one off the loopback), or nothing.
    bool TokenFor(const std::string& address, bool onLoopback, std::optional<std::string>& token,
                  std::vector<std::string>& problems) const;

    ControlGate& gate_;
    CardEditor& editor_;
    std::filesystem::path programDir_;
    std::unique_ptr<LineServer> local_;
    std::unique_ptr<LineServer> tcp_;
    std::unique_ptr<HttpServer> http_;
};

}  // namespace kov::service
