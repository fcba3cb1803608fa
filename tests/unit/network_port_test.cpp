// The network port against a scripted server on loopback: what goes over the wire, the
// negotiation of RFC 2217, and how failures of the connection reach the link.

#include "core/platform/network_port.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "core/link/serial_comm.h"
#include "core/platform/system_port.h"
#include "support/temp_dir.h"

namespace kov {
namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace telnet;

// A listening socket on 127.0.0.1 with a port of the kernel's choice.
class Listener {
public:
    Listener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(fd_, 4) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
            ADD_FAILURE() << "listen: " << std::strerror(errno);
        }
        port_ = ntohs(addr.sin_port);
    }
    ~Listener() {
        CloseListening();
        if (peer_ >= 0)
            ::close(peer_);
    }
    int Port() const { return port_; }
    void CloseListening() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    // Accepts the connection the port made (it waits in the backlog already).
    int Accept() {
        peer_ = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        return peer_;
    }
    void Send(const Bytes& bytes) const {
        ASSERT_EQ(::send(peer_, bytes.data(), bytes.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(bytes.size()));
    }
    // Reads exactly n bytes (blocking; the port has sent them when this is called).
    Bytes Receive(std::size_t n) const {
        Bytes got(n);
        std::size_t done = 0;
        while (done < n) {
            const ssize_t rc = ::recv(peer_, got.data() + done, n - done, 0);
            if (rc <= 0)
                break;
            done += static_cast<std::size_t>(rc);
        }
        got.resize(done);
        return got;
    }
    void ClosePeer() {
        ::close(peer_);
        peer_ = -1;
    }

private:
    int fd_ = -1;
    int peer_ = -1;
    int port_ = 0;
};

NetworkAddress Loopback(NetworkKind kind, int port) {
    return {kind, "127.0.0.1", port};
}

TEST(NetworkPort, RawTcpCarriesTheBytesUnchangedBothWays) {
    Listener server;
    NetworkPort port;
    ASSERT_TRUE(port.OpenAddress(Loopback(NetworkKind::kRaw, server.Port()), 9600, 1));
    ASSERT_GE(server.Accept(), 0);
    const Bytes frame = {0xED, 0xCB, 0xFF, 0x38, 0xFF, 0x55};
    EXPECT_EQ(port.WriteSome(frame.data(), frame.size()), frame.size());
    EXPECT_EQ(server.Receive(frame.size()), frame);
    server.Send({0xFF, 0xFF, 0x01});
    std::uint8_t buffer[8] = {};
    std::size_t got = 0;
    while (got < 3)
        got += port.ReadSome(buffer + got, 3 - got);
    EXPECT_EQ(Bytes(buffer, buffer + 3), (Bytes{0xFF, 0xFF, 0x01}));
}

// The server side of an RFC 2217 connection, scripted: it reads our greeting, accepts
// COM-port control after asking for an option we do not do, reads the line settings, then
// sends data in telnet form.
TEST(NetworkPort, Rfc2217NegotiatesSetsTheLineAndStuffsFfBytes) {
    Listener server;
    std::thread script([&server] {
        ASSERT_GE(server.Accept(), 0);
        EXPECT_EQ(server.Receive(15), TelnetCodec().Greeting());
        server.Send({kIac, kDo, 24, kIac, kWill, 1, kIac, kDo, kComPort, kIac, kDo, kBinary});
        EXPECT_EQ(server.Receive(6), (Bytes{kIac, kWont, 24, kIac, kDont, 1}));
        EXPECT_EQ(server.Receive(TelnetCodec::LineSettings(9600).size()),
                  TelnetCodec::LineSettings(9600));
    });
    NetworkPort port;
    const bool opened = port.OpenAddress(Loopback(NetworkKind::kRfc2217, server.Port()), 9600, 2);
    script.join();
    ASSERT_TRUE(opened) << port.LastOpenReason();

    const Bytes frame = {0xED, 0xCB, 0xFF, 0x38, 0x00, 0xFF};
    EXPECT_EQ(port.WriteSome(frame.data(), frame.size()), frame.size());
    EXPECT_EQ(server.Receive(8), (Bytes{0xED, 0xCB, 0xFF, 0xFF, 0x38, 0x00, 0xFF, 0xFF}));

    // A notification and an answer to the baud rate come between the reply's bytes.
    server.Send({0xEC, kIac, kIac, kIac, kSb, kComPort, 101, 0, 0, 0x25, 0x80, kIac, kSe, 0x07,
                 kIac, 0xF1, kIac, kIac});
    std::uint8_t buffer[4] = {};
    std::size_t got = 0;
    while (got < 4)
        got += port.ReadSome(buffer + got, 4 - got);
    EXPECT_EQ(Bytes(buffer, buffer + 4), (Bytes{0xEC, 0xFF, 0x07, 0xFF}));
}

TEST(NetworkPort, Rfc2217ServerThatRefusesComPortControlIsNamedAsTheReason) {
    Listener server;
    std::thread script([&server] {
        ASSERT_GE(server.Accept(), 0);
        server.Receive(15);
        server.Send({kIac, kDont, kComPort});
    });
    NetworkPort port;
    EXPECT_FALSE(port.OpenAddress(Loopback(NetworkKind::kRfc2217, server.Port()), 9600, 2));
    script.join();
    EXPECT_FALSE(port.IsOpen());
    EXPECT_NE(port.LastOpenReason().find("RFC 2217"), std::string::npos) << port.LastOpenReason();
}

TEST(NetworkPort, Rfc2217ServerThatNeverAnswersFailsWithinTheTimeOut) {
    Listener server;  // the connection waits in the backlog; nobody speaks telnet
    NetworkPort port;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(port.OpenAddress(Loopback(NetworkKind::kRfc2217, server.Port()), 9600, 1));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(port.LastOpenError(), ETIMEDOUT);
}

TEST(NetworkPort, NobodyListeningAndAnUnknownHostSayWhy) {
    int unused = 0;
    {
        Listener gone;
        unused = gone.Port();
    }  // closed: connecting there is refused
    NetworkPort port;
    EXPECT_FALSE(port.OpenAddress(Loopback(NetworkKind::kRaw, unused), 9600, 1));
    EXPECT_EQ(port.LastOpenError(), ECONNREFUSED);
    EXPECT_EQ(port.LastOpenReason(), std::strerror(ECONNREFUSED));
    const std::string text =
        DescribeNetworkOpenError(port.LastOpenReason(), Loopback(NetworkKind::kRaw, unused));
    EXPECT_NE(text.find("127.0.0.1:" + std::to_string(unused)), std::string::npos) << text;

    // ".invalid" never resolves; the resolver says so (or gives up within the time-out).
    EXPECT_FALSE(port.OpenAddress({NetworkKind::kRaw, "no-such-host.invalid", 4001}, 9600, 1));
    EXPECT_FALSE(port.LastOpenReason().empty());
}

// The server going away is an unplugged adapter: the port says it hung up, a write fails
// with an error the link takes for a vanished device, and the link closes the port.
TEST(NetworkPort, ServerClosingIsAnUnplug) {
    Listener server;
    test::TempDir dir;
    dir.Write("ports/COM9", "tcp://127.0.0.1:" + std::to_string(server.Port()) + "\n");
    CSerialComm link;
    link.SetPort(std::make_unique<SystemPort>(dir.Path()));
    link.portNumber = 9;
    link.baudRate = 9600;
    link.timeout = 1;
    ASSERT_TRUE(link.Open());
    ASSERT_GE(server.Accept(), 0);
    EXPECT_FALSE(link.CheckHangUp());
    server.ClosePeer();
    server.CloseListening();
    // The FIN may take a moment on a busy machine; a read bounded by the time-out sees it.
    std::uint8_t byte = 0;
    EXPECT_EQ(link.Read(&byte, 1), -1);
    EXPECT_TRUE(link.Disconnected());
    EXPECT_FALSE(link.IsOpen());
    // Reopening while nobody listens fails and names the reason.
    EXPECT_FALSE(link.Reopen());
    EXPECT_EQ(link.LastOpenError(), ECONNREFUSED);
    EXPECT_TRUE(link.Disconnected());
}

// A listener whose accept queue is full drops further connection requests without an
// answer, like a server behind a dead network: a connect to it stays in progress.
class FullListener {
public:
    FullListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), len);
        ::listen(fd_, 0);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Fill the queue until a connection request goes unanswered.
        for (int i = 0; i < 8 && !full_; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            fillers_.push_back(fd);
            ::connect(fd, reinterpret_cast<sockaddr*>(&addr), len);
            pollfd pfd{fd, POLLOUT, 0};
            full_ = ::poll(&pfd, 1, 100) == 0;
        }
    }
    ~FullListener() {
        for (int fd : fillers_)
            ::close(fd);
        ::close(fd_);
    }
    bool Full() const { return full_; }
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
    bool full_ = false;
    std::vector<int> fillers_;
};

// The port watch calls ReopenAddress every tick: against a server that does not answer, no
// call waits longer than a moment, and after one read time-out the attempt reports a
// time-out and starts again; a server that answers is connected to.
TEST(NetworkPort, ReopeningNeverWaitsLongForAServerThatDoesNotAnswer) {
    FullListener silent;
    if (!silent.Full())
        GTEST_SKIP() << "this kernel answers every connection request on loopback";
    NetworkPort port;
    const NetworkAddress address = Loopback(NetworkKind::kRaw, silent.Port());
    const auto start = std::chrono::steady_clock::now();
    bool timedOut = false;
    while (!timedOut && std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) {
        const auto call = std::chrono::steady_clock::now();
        EXPECT_FALSE(port.ReopenAddress(address, 9600, 1));
        EXPECT_LT(std::chrono::steady_clock::now() - call, std::chrono::milliseconds(200));
        timedOut = port.LastOpenError() == ETIMEDOUT;
        if (!timedOut) {
            EXPECT_EQ(port.LastOpenError(), EINPROGRESS);
        }
    }
    EXPECT_TRUE(timedOut);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(650));

    Listener server;
    bool opened = false;
    for (int call = 0; call < 50 && !opened; ++call)
        opened = port.ReopenAddress(Loopback(NetworkKind::kRaw, server.Port()), 9600, 1);
    EXPECT_TRUE(opened) << port.LastOpenReason();
    EXPECT_TRUE(port.IsOpen());
}

TEST(NetworkPort, ConnectionErrorsCountAsAVanishedDevice) {
    for (int error : {ECONNRESET, EPIPE, ETIMEDOUT, EHOSTUNREACH, ENOTCONN, EIO})
        EXPECT_TRUE(IsDisconnectError(error)) << std::strerror(error);
    for (int error : {EAGAIN, EINVAL, EBADF})
        EXPECT_FALSE(IsDisconnectError(error)) << std::strerror(error);
}

}  // namespace
}  // namespace kov
