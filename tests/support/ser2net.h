#pragma once
// ser2net in front of a simulator's pseudo-terminal, on loopback: the serial device server
// the network-port tests and benchmarks run through, with the configuration examples the
// README shows (tests/ser2net/*.yaml) as its configuration.

#include <filesystem>
#include <memory>
#include <string>

#include "support/subprocess.h"

namespace kov::test {

// The installed ser2net, or empty when it is not installed.
std::string Ser2netBinary();

// A TCP port on 127.0.0.1 that nothing listens on now.
int FreeLoopbackPort();

class Ser2net {
public:
    // Writes the example configuration `kind` ("raw" or "rfc2217") into dir with the
    // device and the listening address replaced (127.0.0.1 and a free port), and starts
    // ser2net on it. Started() tells whether it listens.
    Ser2net(const std::filesystem::path& dir, const std::string& kind, const std::string& device);
    ~Ser2net();

    bool Started() const { return started_; }
    int Port() const { return port_; }
    // "tcp://127.0.0.1:PORT" or "rfc2217://127.0.0.1:PORT".
    std::string Url() const;
    // Kills the server (SIGKILL: it closes nothing politely, as a crash or a power cut).
    void Kill();
    // Starts it again on the same port; false when it does not listen in time.
    bool Restart();

private:
    bool Start();

    std::filesystem::path config_;
    std::string kind_;
    int port_ = 0;
    bool started_ = false;
    std::unique_ptr<Background> process_;
};

}  // namespace kov::test
