// Adding and removing network ports: which number a new one gets, what is written, what is
// refused, and that removal touches network ports only.

#include "app/network_ports.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace kov {
namespace {

namespace fs = std::filesystem;

// Taken numbers come from ports/ file names of any case and content, and from kernel ports by
// number. Here COM1, com2 and COM3 are taken, so 4 is first free, and once COM4 is written the
// next add gets 5.
TEST(NetworkPorts, AddTakesTheLowestNumberNoPortHasAndWritesTheAddress) {
    test::TempDir dir;
    fs::create_directories(dir / "ports");
    fs::create_symlink("/dev/null", dir / "ports/COM1");
    dir.Write("ports/com2", "not a port");  // not listed, but its name takes the number
    const std::vector<PortEntry> kernel = {{"COM3", 3, "/dev/ttyS2"}};
    EXPECT_EQ(FreePortNumber(dir.Path(), kernel), 4);

    // Host and port arrive as separate strings and are joined into the same line format the parser
    // reads, followed by a newline.
    const AddedPort added =
        AddNetworkPort(dir.Path(), kernel, NetworkKind::kRfc2217, "rack1.example", "4001");
    ASSERT_EQ(added.result, AddPortResult::kAdded);
    EXPECT_EQ(added.number, 4);
    EXPECT_EQ(dir.Read("ports/COM4"), "rfc2217://rack1.example:4001\n");
    // A bare IPv6 host is written back inside brackets.
    const AddedPort v6 = AddNetworkPort(dir.Path(), kernel, NetworkKind::kRaw, "::1", "23");
    ASSERT_EQ(v6.result, AddPortResult::kAdded);
    EXPECT_EQ(v6.number, 5);
    EXPECT_EQ(dir.Read("ports/COM5"), "tcp://[::1]:23\n");
}

TEST(NetworkPorts, BadAddressesAreRefusedAndNothingIsWritten) {
    // Refused here: empty parts, port 0 or above 65535, a leading zero or space in the port, and a
    // host with a space, a scheme, a port glued on, brackets or a slash. The host must be given
    // bare.
    const std::pair<const char*, const char*> cases[] = {
        {"", "4001"},       {"rack1", ""},      {"rack1", "0"},          {"rack1", "65536"},
        {"rack1", "04001"}, {"rack 1", "4001"}, {"tcp://rack1", "4001"}, {"rack1:4001", "4001"},
        {"[::1]", "4001"},  {"rack1", " 4001"}, {"rack1/x", "4001"},
    };
    test::TempDir dir;
    for (const auto& [host, port] : cases) {
        EXPECT_EQ(AddNetworkPort(dir.Path(), {}, NetworkKind::kRaw, host, port).result,
                  AddPortResult::kBadAddress)
            << host << " " << port;
    }
    // Refusal comes before anything touches the disk, so not even the ports/ folder is created.
    EXPECT_FALSE(fs::exists(dir / "ports"));
}

TEST(NetworkPorts, NoFreeNumberAndAnUnwritableFolderAreSaid) {
    test::TempDir dir;
    // With COM1 to COM99 all present, no number is free.
    for (int n = 1; n <= 99; ++n)
        dir.Write("ports/COM" + std::to_string(n), "x");
    EXPECT_EQ(AddNetworkPort(dir.Path(), {}, NetworkKind::kRaw, "h", "1").result,
              AddPortResult::kNoFreeNumber);

    test::TempDir blocked;
    // A plain file named ports blocks the folder. The write then fails, and the result still names
    // the file it tried to create.
    blocked.Write("ports", "a file where the folder should be");
    const AddedPort added = AddNetworkPort(blocked.Path(), {}, NetworkKind::kRaw, "h", "1");
    EXPECT_EQ(added.result, AddPortResult::kWriteFailed);
    EXPECT_EQ(added.file, blocked / "ports/COM1");
}

// Only a ports/ file holding an address is removed, matched by number whatever the name's case.
// The link COM7, the note COM8 and the absent COM5 are left alone and report false.
TEST(NetworkPorts, RemoveTakesAwayNetworkPortsOnly) {
    test::TempDir dir;
    fs::create_directories(dir / "ports");
    fs::create_symlink("/dev/null", dir / "ports/COM7");
    dir.Write("ports/com9", "tcp://rack1:4001\n");
    dir.Write("ports/COM8", "notes\n");
    EXPECT_FALSE(RemoveNetworkPort(dir.Path(), 7));
    EXPECT_FALSE(RemoveNetworkPort(dir.Path(), 8));
    EXPECT_FALSE(RemoveNetworkPort(dir.Path(), 5));
    EXPECT_TRUE(fs::is_symlink(dir / "ports/COM7"));
    EXPECT_TRUE(fs::exists(dir / "ports/COM8"));
    EXPECT_TRUE(RemoveNetworkPort(dir.Path(), 9));
    EXPECT_FALSE(fs::exists(dir / "ports/com9"));
}

}  // namespace
}  // namespace kov
