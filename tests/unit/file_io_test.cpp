// Whole-file reads that refuse what is no file, and the atomic writer's treatment of
// symbolic links, device nodes and the temporary files of interrupted writes.

#include "core/store/file_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/store/card_inventory.h"
#include "core/store/language.h"
#include "core/store/settings.h"
#include "support/temp_dir.h"

namespace kov {
namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary directory in dir, and TemporaryCount lets a test see whether an
// atomic write left temporary files beside its target or cleared them.
class FileIoTest : public testing::Test {
protected:
    // Counts only entries directly in dir, adding each bool from IsTemporaryNameOf as 0 or 1.
    // Files in subfolders and temporaries of other targets are not counted.
    int TemporaryCount(const std::string& target) const {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            count += IsTemporaryNameOf(entry.path().filename().string(), target);
        return count;
    }

    test::TempDir dir;
};

// Ways a path can fail to be a readable file; each is made at dir/name.
enum class Unreadable { kDirectory, kEndlessDevice, kPipe, kReadFailsAfterOpen, kTooLarge };

// Clears whatever is already at path so the loops below can make one kind after another under the
// same name. Creates the parent folder so paths such as Language/English.ini can be made.
void MakeUnreadable(const fs::path& path, Unreadable kind) {
    fs::create_directories(path.parent_path());
    fs::remove_all(path);
    switch (kind) {
        case Unreadable::kDirectory:
            fs::create_directory(path);
            break;
        case Unreadable::kEndlessDevice:
            // Reading through this link never reaches an end of file, so a reader without a size
            // limit would keep growing its buffer.
            fs::create_symlink("/dev/zero", path);
            break;
        case Unreadable::kPipe:
            // A FIFO with no writer: opening or reading it for input can wait forever, which is
            // the blocking the test name rules out.
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
            break;
        case Unreadable::kReadFailsAfterOpen:
            // A regular file to fstat whose first read fails with EIO.
            fs::create_symlink("/proc/self/mem", path);
            break;
        case Unreadable::kTooLarge:
            // Sparse: no disk space is used.
            close(::open(path.c_str(), O_CREAT | O_WRONLY, 0644));
            // One byte more than kMaxReadBytes, so this all-zero file is refused on its size.
            fs::resize_file(path, kMaxReadBytes + 1);
            break;
    }
}

constexpr Unreadable kUnreadableKinds[] = {Unreadable::kDirectory, Unreadable::kEndlessDevice,
                                           Unreadable::kPipe, Unreadable::kReadFailsAfterOpen,
                                           Unreadable::kTooLarge};

TEST_F(FileIoTest, ReadsRegularFilesAndTheirLinks) {
    dir.Write("a.ini", "text");
    fs::create_symlink("a.ini", dir / "link.ini");
    EXPECT_EQ(ReadWholeFile(dir / "a.ini"), "text");
    EXPECT_EQ(ReadWholeFile(dir / "link.ini"), "text");
    EXPECT_TRUE(IsReadable(dir / "link.ini"));
    // A missing file gives nullopt, while the empty file below gives an empty string, so callers
    // can tell absent from empty.
    EXPECT_EQ(ReadWholeFile(dir / "missing.ini"), std::nullopt);
    dir.Write("empty.ini", "");
    EXPECT_EQ(ReadWholeFile(dir / "empty.ini"), "");
}

TEST_F(FileIoTest, WhatIsNoReadableFileIsRefusedWithoutGrowingOrBlocking) {
    for (const Unreadable kind : kUnreadableKinds) {
        // Names the kind by its enum value, 0 for a directory up to 4 for a file too large, in any
        // failure message.
        SCOPED_TRACE(static_cast<int>(kind));
        MakeUnreadable(dir / "f.ini", kind);
        EXPECT_EQ(ReadWholeFile(dir / "f.ini"), std::nullopt);
        EXPECT_FALSE(IsReadable(dir / "f.ini"));
    }
}

// Every reader of the program's own files takes its "cannot be read" path; none throws.
TEST_F(FileIoTest, ProgramFilesThatCannotBeReadTakeTheCannotBeReadPath) {
    for (const Unreadable kind : kUnreadableKinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        MakeUnreadable(dir / kSettingsFileName, kind);
        // A Settings on a folder that does not exist has no file to read, so an unreadable file
        // must yield the same port as no file at all.
        EXPECT_EQ(Settings(dir.Path()).ReadLinkSettings().port,
                  Settings(dir.Path() / "none").ReadLinkSettings().port);

        CardConfiguration config;
        MakeUnreadable(dir / kBoardConfigFileName, kind);
        EXPECT_FALSE(ReadCardConfiguration(dir / kBoardConfigFileName, config));

        // A language file that cannot be read is passed over without a fault.
        MakeUnreadable(dir / "Language" / "English.ini", kind);
        Language language(dir.Path());
        // Load is expected to give back the name asked for even when its file could not be read.
        EXPECT_EQ(language.Load("english"), "english");
        fs::remove_all(dir / "Language");
    }
}

TEST_F(FileIoTest, LanguageFilesAreFoundWhateverTheCaseOfTheirExtension) {
    // The file names differ in case from the names passed to Load, in the base name as well as the
    // extension, and Text must return the string of whichever file was loaded last.
    dir.Write("Language/ENGLISH.INI",
              "[Setting]\r\nLanguage=english\r\n[String]\r\nIDS_X=Upper\r\n");
    dir.Write("Language/Chinese.Ini",
              "[Setting]\r\nLanguage=chinese\r\n[String]\r\nIDS_X=Mixed\r\n");
    Language language(dir.Path());
    EXPECT_EQ(language.Load("english"), "english");
    EXPECT_EQ(language.Text("IDS_X"), "Upper");
    EXPECT_EQ(language.Load("chinese"), "chinese");
    EXPECT_EQ(language.Text("IDS_X"), "Mixed");
}

TEST_F(FileIoTest, WritesThroughSymbolicLinksIntoTheTargetsFolder) {
    dir.Write("real/state.ini", "old");
    fs::create_symlink("real/state.ini", dir / "hop.ini");
    // Each relative link is resolved from its own folder: state.ini leads to hop.ini, which leads
    // to real/state.ini. The write must land there and leave both links in place rather than
    // replace them with a file.
    fs::create_symlink("hop.ini", dir / "state.ini");  // a chain of two links, relative
    ASSERT_TRUE(WriteFileAtomically(dir / "state.ini", "new"));
    EXPECT_TRUE(fs::is_symlink(dir / "state.ini"));
    EXPECT_TRUE(fs::is_symlink(dir / "hop.ini"));
    EXPECT_EQ(dir.Read("real/state.ini"), "new");

    // A dangling link: its target does not exist yet, and the write is expected to create it in
    // real/ while keeping the link.
    fs::create_symlink("real/created.ini", dir / "dangling.ini");
    ASSERT_TRUE(WriteFileAtomically(dir / "dangling.ini", "made"));
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.ini"));
    EXPECT_EQ(dir.Read("real/created.ini"), "made");
}

TEST_F(FileIoTest, TargetsThatAreNoRegularFileAreRefusedAndKept) {
    // Three targets that must be refused and left as they are: a device reached through a link, a
    // folder, and a link that points to itself.
    fs::create_symlink("/dev/null", dir / "device.ini");
    EXPECT_FALSE(WriteFileAtomically(dir / "device.ini", "x"));
    EXPECT_TRUE(fs::is_character_file(dir / "device.ini"));
    EXPECT_TRUE(fs::is_symlink(dir / "device.ini"));

    fs::create_directory(dir / "folder.ini");
    EXPECT_FALSE(WriteFileAtomically(dir / "folder.ini", "x"));
    EXPECT_TRUE(fs::is_directory(dir / "folder.ini"));

    fs::create_symlink("loop.ini", dir / "loop.ini");
    EXPECT_FALSE(WriteFileAtomically(dir / "loop.ini", "x"));
    EXPECT_TRUE(fs::is_symlink(dir / "loop.ini"));
}

TEST_F(FileIoTest, OnlyOurOwnTemporaryNamesCount) {
    // Our temporary names are the target, then .kov-tmp-, then exactly six characters. Five or
    // seven characters, another suffix, another target's name or the bare target are not ours.
    EXPECT_TRUE(IsTemporaryNameOf("useConfig.ini.kov-tmp-a1B2c3", "useConfig.ini"));
    EXPECT_FALSE(IsTemporaryNameOf("useConfig.ini.kov-tmp-a1B2", "useConfig.ini"));
    EXPECT_FALSE(IsTemporaryNameOf("useConfig.ini.kov-tmp-a1B2c3d", "useConfig.ini"));
    EXPECT_FALSE(IsTemporaryNameOf("useConfig.ini.backup", "useConfig.ini"));
    EXPECT_FALSE(IsTemporaryNameOf("Mode1.ini.kov-tmp-a1B2c3", "useConfig.ini"));
    EXPECT_FALSE(IsTemporaryNameOf("useConfig.ini", "useConfig.ini"));
}

TEST_F(FileIoTest, StaleTemporariesAreRemovedBeforeTheNextWrite) {
    dir.Write("state.ini.kov-tmp-AAAAAA", "left by a crash");
    dir.Write("state.ini.kov-tmp-BBBBBB", "left by another");
    dir.Write("state.ini.backup", "the operator's");
    dir.Write("other.ini.kov-tmp-CCCCCC", "another file's");
    // A write still running in another process holds the lock on its temporary file.
    const fs::path live = dir.Write("state.ini.kov-tmp-DDDDDD", "being written");
    // A separate open file description holds an exclusive flock on this temporary. The test
    // expects the writer to leave it while removing the unlocked ones of the same target.
    const int held = ::open(live.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    ASSERT_TRUE(WriteFileAtomically(dir / "state.ini", "new"));
    ::close(held);
    EXPECT_EQ(dir.Read("state.ini"), "new");
    EXPECT_FALSE(fs::exists(dir / "state.ini.kov-tmp-AAAAAA"));
    EXPECT_FALSE(fs::exists(dir / "state.ini.kov-tmp-BBBBBB"));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(dir / "state.ini.backup"));
    EXPECT_TRUE(fs::exists(dir / "other.ini.kov-tmp-CCCCCC"));
    EXPECT_EQ(TemporaryCount("state.ini"), 1);
}

// Passed to WriteFileAtomically as its rename function; returning -1 makes every rename fail, and
// the test expects the old contents kept and no temporary left.
int FailingRename(const char*, const char*) {
    return -1;
}

TEST_F(FileIoTest, FailedWriteLeavesTheOldFileAndNoTemporary) {
    dir.Write("state.ini", "old");
    EXPECT_FALSE(WriteFileAtomically(dir / "state.ini", "new", FailingRename));
    EXPECT_EQ(dir.Read("state.ini"), "old");
    EXPECT_EQ(TemporaryCount("state.ini"), 0);
}

}  // namespace
}  // namespace kov
