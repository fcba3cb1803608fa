#pragma once
// A port on the network: a serial device server (or ser2net) that carries the rack's
// 9600-baud line over raw TCP or over telnet with COM-port control (RFC 2217). It keeps
// the time-outs and results of the serial port, so the link above cannot tell the two
// apart; a connection that drops or hangs counts as an unplugged adapter.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/platform/network_address.h"
#include "core/platform/serial_port.h"
#include "core/platform/telnet_codec.h"

namespace kov {

// How soon keep-alive (and the limit for unacknowledged data) gives up on a silent peer.
inline constexpr int kKeepAliveIdleSeconds = 4;
inline constexpr int kKeepAliveIntervalSeconds = 2;
inline constexpr int kKeepAliveProbes = 3;
inline constexpr int kDeadPeerMs = 10'000;

class NetworkPort final : public SerialPort {
public:
    NetworkPort();
    ~NetworkPort() override;
    NetworkPort(const NetworkPort&) = delete;
    NetworkPort& operator=(const NetworkPort&) = delete;

    // Port numbers are not used: a network port is opened by its address (OpenAddress).
    bool Open(int port, int baud, int timeout) override;
    // Resolves the host and connects within one read time-out (T x 700 ms); for RFC 2217
    // negotiates COM-port control and sets the line to baud 8N1 without flow control.
    bool OpenAddress(const NetworkAddress& address, int baud, int timeout);
    // The port watch's attempt to connect again after the connection was lost: it looks
    // for at most about 20 ms per call and goes on where it stopped at the next call, so a
    // server that cannot be reached (packets dropped, no answer) never stalls the watcher's
    // thread; after one read time-out without a connection the attempt starts afresh.
    bool ReopenAddress(const NetworkAddress& address, int baud, int timeout);
    void Close() override;
    bool IsOpen() const override { return fd_ >= 0; }
    int LastOpenError() const override { return lastOpenError_; }
    std::string LastOpenReason() const override { return lastOpenReason_; }

    std::size_t WriteSome(const std::uint8_t* data, std::size_t n) override;
    std::size_t ReadSome(std::uint8_t* buffer, std::size_t n) override;
    void FlushInput() override;
    // The server closed the connection or the connection failed (reset, keep-alive gave up).
    bool HungUp() const override;

private:
    struct Pending;

    // Starts a connection's state: settings, an empty inbox, a fresh telnet codec.
    void Begin(int baud, int timeout, const NetworkAddress& address);
    // TCP_NODELAY and the keep-alive of the open socket.
    void Tune();
    bool Fail(int error, std::string reason);
    bool Connect(const NetworkAddress& address, int waitMs);
    bool Negotiate(int baud, int waitMs);
    // Sends all of bytes within waitMs; throws on failure or when they cannot leave in time.
    void SendAll(const std::uint8_t* bytes, std::size_t n, int waitMs);
    // One recv of what has arrived, through the telnet codec for RFC 2217, into inbox_.
    // False at a time-out; throws when the connection is gone.
    bool Receive(int waitMs);
    [[noreturn]] void ThrowSocketError() const;

    // Waits until the bytes written so far have had time to leave the server's serial line.
    void WaitForLine() const;

    int fd_ = -1;
    int timeout_ = 0;
    int baud_ = 9600;
    std::chrono::steady_clock::time_point lineIdleAt_{};  // when the written bytes are out
    bool telnet_ = false;
    TelnetCodec codec_;
    std::vector<std::uint8_t> inbox_;  // data received and not yet read
    int lastOpenError_ = 0;
    std::string lastOpenReason_;
    std::unique_ptr<Pending> pending_;  // a connection being made again, or none
};

// "cannot connect to rack1.example:4001 (tcp://rack1.example:4001): Connection refused",
// with what to check: the device server, the address, the network.
std::string DescribeNetworkOpenError(const std::string& reason, const NetworkAddress& address);

}  // namespace kov
