/*
 * Tests the remote-access settings file, the access token file, and the token checks used when a
 * client connects. Reading settings from an empty directory gives the defaults, and
 * EnsureRemoteSettingsFile writes a file only when none exists. ReadOrMakeToken creates a token
 * with owner-only permissions when needed, while ReadToken only reads one.
 */
#include "core/store/remote_settings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "support/temp_dir.h"

namespace kov {
namespace {

TEST(RemoteSettings, EverythingIsOffAndOnLoopbackUntilTheFileSaysOtherwise) {
    test::TempDir dir;
    std::string error;
    RemoteSettings settings = ReadRemoteSettings(dir.Path(), error);
    EXPECT_FALSE(settings.line.enabled);
    EXPECT_FALSE(settings.http.enabled);
    EXPECT_EQ(settings.line.address, "127.0.0.1");
    EXPECT_EQ(settings.line.port, kDefaultLinePort);
    EXPECT_EQ(settings.http.port, kDefaultHttpPort);

    // The file written for the operator reads back as the defaults.
    ASSERT_TRUE(EnsureRemoteSettingsFile(dir.Path()));
    settings = ReadRemoteSettings(dir.Path(), error);
    EXPECT_FALSE(settings.line.enabled);
    EXPECT_TRUE(error.empty());

    // Port 70000 is above 65535, so HTTP stays off despite Enabled=1, and the error names the
    // offending line.
    dir.Write(kRemoteSettingsFileName,
              "[Line]\nEnabled=1\nAddress=0.0.0.0\nPort=5000\n[Http]\nEnabled=1\nPort=70000\n");
    settings = ReadRemoteSettings(dir.Path(), error);
    EXPECT_TRUE(settings.line.enabled);
    EXPECT_EQ(settings.line.address, "0.0.0.0");
    EXPECT_EQ(settings.line.port, 5000);
    EXPECT_FALSE(settings.http.enabled);
    EXPECT_NE(error.find("[Http] Port=70000"), std::string::npos) << error;
    // An existing file is the operator's: it is never rewritten.
    ASSERT_TRUE(EnsureRemoteSettingsFile(dir.Path()));
    EXPECT_EQ(ReadRemoteSettings(dir.Path(), error).line.port, 5000);
}

TEST(RemoteToken, IsMadeForTheUserAloneAndRefusedWhenOthersCanReadIt) {
    test::TempDir dir;
    const auto file = dir / kRemoteTokenFileName;
    std::string error;
    // The first call creates a 32-character token readable only by its owner; a second call
    // returns the same token.
    const auto made = ReadOrMakeToken(file, error);
    ASSERT_TRUE(made) << error;
    EXPECT_EQ(made->size(), 32u);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(ReadOrMakeToken(file, error), made);

    ::chmod(file.c_str(), 0644);
    // Once others can read the file, the token is refused, and the error mentions chmod 600.
    EXPECT_FALSE(ReadOrMakeToken(file, error));
    EXPECT_NE(error.find("chmod 600"), std::string::npos);

    // A client reads a token; it never makes one.
    EXPECT_FALSE(ReadToken(dir / "missing", error));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    EXPECT_NE(error.find("no such file"), std::string::npos);

    // A file holding only a line end has no token; its mode is set to 0600 first, so the refusal
    // comes from the content and not the permissions.
    dir.Write("empty", "\n");
    ::chmod((dir / "empty").c_str(), 0600);
    EXPECT_FALSE(ReadOrMakeToken(dir / "empty", error));
    EXPECT_NE(error.find("holds no token"), std::string::npos);
}

TEST(RemoteToken, MatchesOnlyTheWholeToken) {
    // Only an equal length with equal content matches; a prefix, an extension, one changed
    // character or an empty token fail.
    EXPECT_TRUE(TokenMatches("abc123", "abc123"));
    EXPECT_FALSE(TokenMatches("abc123", "abc12"));
    EXPECT_FALSE(TokenMatches("abc123", "abc1234"));
    EXPECT_FALSE(TokenMatches("abc123", "xbc123"));
    EXPECT_FALSE(TokenMatches("abc123", ""));
}

TEST(RemoteToken, RepeatedFailuresAreAnsweredEverLaterUpToALimit) {
    // The first failure has no delay. From the second on, the delay is 250 ms doubled for each
    // further failure, 250 * 2^(n-2), capped at 8000: four failures give 1000, seven give 8000,
    // and 1000 failures still give 8000.
    const std::pair<int, int> cases[] = {{0, 0},    {1, 0},    {2, 250},  {3, 500},
                                         {4, 1000}, {7, 8000}, {8, 8000}, {1000, 8000}};
    for (const auto& [failures, ms] : cases)
        EXPECT_EQ(FailureDelayMs(failures), ms) << failures;
}

}  // namespace
}  // namespace kov
