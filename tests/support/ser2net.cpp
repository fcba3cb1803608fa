/*
 * Runs ser2net as a child process in front of a device path. An example YAML from the tests
 * directory is copied with its serial device and TCP listener rewritten to a free loopback port,
 * and the binary is looked up among fixed install paths. Start counts as done only once
 * /proc/net/tcp shows that port listening. Kill sends SIGKILL and drops the process handle, and
 * Restart reuses the same port and configuration file.
 */
#include "support/ser2net.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace kov::test {
namespace fs = std::filesystem;

namespace {

// If the file cannot be opened nothing is streamed and the result is empty, which ReplaceOnce then
// rejects by throwing.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the one occurrence of what; throws when the example no longer has it, so the
// example and the tests cannot drift apart unnoticed.
void ReplaceOnce(std::string& text, const std::string& what, const std::string& with) {
    const std::size_t at = text.find(what);
    if (at == std::string::npos)
        throw std::runtime_error("the ser2net example lacks \"" + what + "\"");
    text.replace(at, what.size(), with);
}

// True when a socket listens on 127.0.0.1:port (state 0A in /proc/net/tcp).
bool Listening(int port) {
    std::ifstream in("/proc/net/tcp");
    char wanted[32];
    // The port goes into the local-address column as four upper-case hex digits, as /proc/net/tcp
    // writes it; port 4001 gives "0100007F:0FA1".
    std::snprintf(wanted, sizeof wanted, "0100007F:%04X", port);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        // Only the first four whitespace-separated columns are read. The header line never
        // matches, so it is passed over.
        fields >> slot >> local >> remote >> state;
        if (local == wanted && state == "0A")
            return true;
    }
    return false;
}

}  // namespace

std::string Ser2netBinary() {
    for (const char* path : {"/usr/sbin/ser2net", "/usr/bin/ser2net", "/usr/local/sbin/ser2net",
                             "/usr/local/bin/ser2net"}) {
        // The first executable candidate wins, and system directories are tried before /usr/local.
        if (::access(path, X_OK) == 0)
            return path;
    }
    return {};
}

int FreeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 0;
    // Binding to port 0 lets the kernel choose a free port, and getsockname reads the choice back.
    // If either call fails the function returns 0. The socket is closed before returning, so
    // nothing holds the port afterwards.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
        port = ntohs(addr.sin_port);
    }
    ::close(fd);
    return port;
}

Ser2net::Ser2net(const fs::path& dir, const std::string& kind, const std::string& device)
    : config_(dir / ("ser2net-" + kind + ".yaml")), kind_(kind), port_(FreeLoopbackPort()) {
    std::string text = ReadText(fs::path(KOV_TESTS_DIR) / "ser2net" / (kind + ".yaml"));
    ReplaceOnce(text, "serialdev,/dev/ttyUSB0,", "serialdev," + device + ",");
    ReplaceOnce(text, "tcp,4001\n", "tcp,127.0.0.1," + std::to_string(port_) + "\n");
    std::ofstream(config_, std::ios::binary) << text;
    // A server that never comes up does not make the constructor throw; it only leaves Started()
    // false.
    started_ = Start();
}

Ser2net::~Ser2net() {
    Kill();
}

std::string Ser2net::Url() const {
    // Only "raw" maps to the tcp scheme, and every other kind gets rfc2217.
    return (kind_ == "raw" ? "tcp://127.0.0.1:" : "rfc2217://127.0.0.1:") + std::to_string(port_);
}

bool Ser2net::Start() {
    // -n: stay in the foreground; -u: no UUCP lock files; -P: its pid file, not the system's.
    process_ = std::make_unique<Background>(
        Ser2netBinary(), std::vector<std::string>{"-n", "-u", "-c", config_.string(), "-P",
                                                  config_.string() + ".pid"});
    // Polls every 5 ms for up to 5 seconds. On time-out the process stays until Kill or the
    // destructor ends it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        if (Listening(port_))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

void Ser2net::Kill() {
    if (process_)
        process_->Stop(SIGKILL);
    // The handle is reset after stopping, so a second Kill, such as the destructor's after an
    // explicit one, does nothing.
    process_.reset();
}

bool Ser2net::Restart() {
    // The old process is killed before the new one is started on the same port and configuration.
    Kill();
    return Start();
}

}  // namespace kov::test
