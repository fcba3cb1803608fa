#include "core/platform/network_address.h"

#include <gtest/gtest.h>

#include "core/platform/port_list.h"
#include "support/temp_dir.h"

namespace kov {
namespace {

namespace fs = std::filesystem;

// The scheme's case is ignored and written back lowercase, while the host keeps its case. An IPv6
// host loses its brackets in host but gets them back in Url(). Leading spaces and a trailing CRLF
// are trimmed.
TEST(NetworkAddress, GoodLinesGiveKindHostAndPort) {
    struct Case {
        const char* line;
        NetworkKind kind;
        const char* host;
        int port;
        const char* url;
    };
    const Case cases[] = {
        {"tcp://rack1.example:4001", NetworkKind::kRaw, "rack1.example", 4001,
         "tcp://rack1.example:4001"},
        {"rfc2217://10.0.0.7:2217", NetworkKind::kRfc2217, "10.0.0.7", 2217,
         "rfc2217://10.0.0.7:2217"},
        {"TCP://Rack-1:1", NetworkKind::kRaw, "Rack-1", 1, "tcp://Rack-1:1"},
        {"RFC2217://localhost:65535", NetworkKind::kRfc2217, "localhost", 65535,
         "rfc2217://localhost:65535"},
        {"tcp://[::1]:4001", NetworkKind::kRaw, "::1", 4001, "tcp://[::1]:4001"},
        {"rfc2217://[fe80::1:2]:23", NetworkKind::kRfc2217, "fe80::1:2", 23,
         "rfc2217://[fe80::1:2]:23"},
        {"  tcp://host:4001\r\n", NetworkKind::kRaw, "host", 4001, "tcp://host:4001"},
    };
    for (const Case& c : cases) {
        const auto address = ParseNetworkAddress(c.line);
        ASSERT_TRUE(address) << c.line;
        EXPECT_EQ(address->kind, c.kind) << c.line;
        EXPECT_EQ(address->host, c.host) << c.line;
        EXPECT_EQ(address->port, c.port) << c.line;
        EXPECT_EQ(address->Url(), c.url) << c.line;
    }
}

// Refused here: empty or missing parts, port 0, ports above 65535, non-digit or signed ports,
// anything after the port, user info, spaces, a host starting with '-', IPv6 with missing or
// broken brackets, brackets around a name or around nothing, other schemes and a bare device path.
TEST(NetworkAddress, BadLinesAreRefused) {
    const char* cases[] = {
        "",
        "tcp://",
        "tcp://host",
        "tcp://host:",
        "tcp://:4001",
        "tcp://host:0",
        "tcp://host:65536",
        "tcp://host:123456",
        "tcp://host:40a1",
        "tcp://host:-1",
        "tcp://host:4001/",
        "tcp://host:4001 extra",
        "tcp://user@host:4001",
        "tcp://ho st:4001",
        "tcp://-host:4001",
        "tcp://::1:4001",
        "tcp://[::1:4001",
        "tcp://[::1]4001",
        "tcp://[host]:4001",
        "tcp://[]:4001",
        "udp://host:4001",
        "telnet://host:4001",
        "tcp:/host:4001",
        "/dev/ttyUSB0",
        "rfc2217//host:4001",
    };
    for (const char* line : cases)
        EXPECT_FALSE(ParseNetworkAddress(line)) << line;
}

// A network port is a ports/ file; it is listed with its address as its device and sits
// among the links in number order.
TEST(NetworkAddress, PortFilesAreListedByTheirAddress) {
    // sys / "tty" is passed as the kernel's tty folder and left empty, so only the ports/ files
    // can produce entries.
    test::TempDir program;
    test::TempDir sys;
    fs::create_directories(program / "ports");
    fs::create_directories(sys / "tty");
    program.Write("ports/COM9", "tcp://rack1.example:4001\n");
    program.Write("ports/COM4", "rfc2217://[::1]:2217");
    fs::create_symlink("/dev/null", program / "ports/COM6");
    program.Write("ports/COM5", "tcp://a:1\ntcp://b:2\n");  // two lines: which one?
    program.Write("ports/COM8", "not an address\n");
    program.Write("ports/COM7", std::string(2000, ' ') + "tcp://big:1");  // too big a file
    program.Write("ports/COMX", "tcp://host:1\n");                        // not a COM name

    std::vector<PortEntry> list;
    // Only COM4, COM6 and COM9 survive, in number order. COM5 holds two lines, COM8 holds no
    // address, COM7 is over the size limit and COMX has no number. The symlink COM6 is kept by its
    // number alone.
    ASSERT_TRUE(EnumerateComPorts(program.Path(), list, sys / "tty"));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].ShownName(), "COM4 (rfc2217://[::1]:2217)");
    EXPECT_EQ(list[1].number, 6);
    EXPECT_EQ(list[2].ShownName(), "COM9 (tcp://rack1.example:4001)");
    EXPECT_EQ(PortDevicePath(program.Path(), 9), "tcp://rack1.example:4001");
}

}  // namespace
}  // namespace kov
