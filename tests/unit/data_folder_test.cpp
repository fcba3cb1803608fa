// Where the writable files go: next to the executable when that directory can be
// written, else in the per-user folder, which is filled from the shipped files.

#include "core/store/data_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "core/store/file_io.h"
#include "core/store/language.h"
#include "core/store/settings.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace kov {
namespace {

namespace fs = std::filesystem;

// A writability check that answers yes for every path, so the folder choice rests only on the
// installed marker file and the arguments.
bool Writable(const fs::path&) {
    return true;
}
// A writability check that answers no for every path, which makes ChooseProgramFolders take the
// per-user branch.
bool ReadOnly(const fs::path&) {
    return false;
}

TEST(PerUserDataDirectory, FollowsTheXdgRules) {
    struct Case {
        const char* xdgDataHome;
        const char* home;
        const char* expected;
    };
    // XDG_DATA_HOME is used only when it is set, non-empty and absolute. Otherwise the folder goes
    // under HOME/.local/share. When HOME is unset, empty or relative, the expected result is an
    // empty path, meaning no per-user folder.
    const Case cases[] = {
        {"/data", "/home/op", "/data/KOV-Q730"},
        {nullptr, "/home/op", "/home/op/.local/share/KOV-Q730"},
        {"", "/home/op", "/home/op/.local/share/KOV-Q730"},
        {"relative/data", "/home/op", "/home/op/.local/share/KOV-Q730"},  // invalid: ignored
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
        {nullptr, "relative", ""},
    };
    // Null entries are printed as "(unset)" so a failing case shows which variables were missing.
    for (const Case& c : cases) {
        EXPECT_EQ(PerUserDataDirectory(c.xdgDataHome, c.home), fs::path(c.expected))
            << (c.xdgDataHome ? c.xdgDataHome : "(unset)") << " / "
            << (c.home ? c.home : "(unset)");
    }
}

class ChooseFoldersTest : public testing::Test {
protected:
    test::TempDir program;
    // This path is only compared, never created; the choice is expected to return it unchanged.
    const fs::path perUser = "/home/op/.local/share/KOV-Q730";
};

TEST_F(ChooseFoldersTest, WritableProgramDirectoryIsUsedAsItIs) {
    const ProgramFolders folders = ChooseProgramFolders(program.Path(), perUser, Writable);
    EXPECT_EQ(folders.shipped, program.Path());
    EXPECT_EQ(folders.data, program.Path());
    EXPECT_FALSE(folders.PerUser());
}

// Only the data folder moves to the per-user path. Shipped files are still read from the program
// directory.
TEST_F(ChooseFoldersTest, ReadOnlyProgramDirectoryKeepsItsFilesPerUser) {
    const ProgramFolders folders = ChooseProgramFolders(program.Path(), perUser, ReadOnly);
    EXPECT_EQ(folders.shipped, program.Path());
    EXPECT_EQ(folders.data, perUser);
    EXPECT_TRUE(folders.PerUser());
}

TEST_F(ChooseFoldersTest, InstalledProgramDirectoryIsNeverWrittenEvenWhenItCouldBe) {
    // The installed marker forces the per-user folder even though the check would report the
    // program directory as writable.
    program.Write(kInstalledMarkerName, "installed\n");
    EXPECT_EQ(ChooseProgramFolders(program.Path(), perUser, Writable).data, perUser);
}

TEST_F(ChooseFoldersTest, MissingDirectoryIsLeftToTheCallerAsBefore) {
    // A missing program directory is not replaced by the per-user one, even when the check answers
    // no; the missing path is returned as the data folder.
    const fs::path missing = program / "no-such-dir";
    EXPECT_EQ(ChooseProgramFolders(missing, perUser, ReadOnly).data, missing);
}

TEST_F(ChooseFoldersTest, ReadOnlyWithoutAHomeLeavesNoDataFolder) {
    // An empty per-user path, as PerUserDataDirectory returns without a usable HOME, leaves the
    // caller with no data folder at all.
    EXPECT_TRUE(ChooseProgramFolders(program.Path(), {}, ReadOnly).data.empty());
}

// The real check, on a directory without write permission, as an unprivileged user.
TEST(IsWritableDirectory, SeesPermissionsOfTheProcess) {
    test::TempDir dir;
    fs::create_directory(dir / "open");
    fs::create_directory(dir / "closed");
    // The parent is left at 755, so the unprivileged user can reach the subdirectories but cannot
    // create "missing" or anything else inside it.
    fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::group_exec |
                                    fs::perms::group_read | fs::perms::others_exec |
                                    fs::perms::others_read);
    fs::permissions(dir / "open", fs::perms::all);
    // "closed" is 555: it can be listed and entered, but not written.
    fs::permissions(dir / "closed", fs::perms::owner_read | fs::perms::owner_exec |
                                        fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
    // Each answer sets its own bit, so one integer from the unprivileged run carries all three
    // results. The expected value 1 means only "open" is writable.
    auto check = [&] {
        return (IsWritableDirectory(dir / "open") ? 1 : 0) |
               (IsWritableDirectory(dir / "closed") ? 2 : 0) |
               (IsWritableDirectory(dir / "missing") ? 4 : 0);
    };
    // When no unprivileged user can be used, the helper returns kNoUnprivilegedUser and the test
    // is skipped rather than failed.
    const int result = test::RunUnprivileged(check);
    if (result == test::kNoUnprivilegedUser)
        GTEST_SKIP() << "cannot become an unprivileged user to test permissions";
    EXPECT_EQ(result, 1) << "bit 1: open writable, 2: closed writable, 4: missing writable";
}

class FillDataFolderTest : public testing::Test {
protected:
    void SetUp() override {
        shipped.Write(kSettingsFileName, "[COM]\r\nport=3\r\n");
        shipped.Write("Board Config.ini", "[Slot]\r\n");
        shipped.Write("InitInfo.ini", "[Input]\r\n");
        shipped.Write("Mode3.ini", "template 3");
        shipped.Write("pinjie.bmp", "BM");
        shipped.Write("KOV-Q730A User Manual.pdf", "%PDF");
        shipped.Write("Language/English.ini", "[Setting]\r\nLanguage=english\r\n");
        // Every shipped file is made read-only, so the tests below can show that copies become
        // writable for the operator.
        for (const auto& entry : fs::recursive_directory_iterator(shipped.Path()))
            if (entry.is_regular_file())
                fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::group_read |
                                                  fs::perms::others_read);
    }

    // The data folder lies two levels inside the user temp folder and does not exist yet, so
    // filling it has to create it.
    ProgramFolders Folders() const { return {shipped.Path(), user / "share" / "KOV-Q730"}; }

    test::TempDir shipped;
    test::TempDir user;
};

TEST_F(FillDataFolderTest, FirstUseCopiesTheConfigurationFilesOnly) {
    std::string error;
    ASSERT_TRUE(FillDataFolder(Folders(), error)) << error;
    const fs::path data = Folders().data;
    // Only these four configuration files are expected to be copied into the data folder, each
    // with the same bytes as the shipped one.
    for (const char* name : {kSettingsFileName, "Board Config.ini", "InitInfo.ini", "Mode3.ini"}) {
        EXPECT_EQ(*ReadWholeFile(data / name), *ReadWholeFile(shipped / name)) << name;
        // The shipped file was read-only; the copy is the operator's to change.
        EXPECT_EQ(::access((data / name).c_str(), W_OK), 0) << name;
    }
    // Read-only shipped files stay where they were installed.
    for (const char* name : {"pinjie.bmp", "KOV-Q730A User Manual.pdf", "Language", "Mode1.ini"})
        EXPECT_FALSE(fs::exists(data / name)) << name;
}

TEST_F(FillDataFolderTest, CopiesNeverOverwriteTheOperatorsFilesAndComeBackWhenDeleted) {
    std::string error;
    ASSERT_TRUE(FillDataFolder(Folders(), error));
    const fs::path data = Folders().data;
    // Port 9 is read back after the second fill, which shows that the operator's settings file was
    // not overwritten.
    Settings(data).WriteLinkSettings(9, "2");
    // The deleted file is expected back after the next fill, because the fill copies only files
    // that are absent from the data folder.
    fs::remove(data / "Board Config.ini");
    ASSERT_TRUE(FillDataFolder(Folders(), error));
    EXPECT_EQ(Settings(data).ReadLinkSettings().port, 9);
    EXPECT_TRUE(fs::exists(data / "Board Config.ini"));
}

TEST_F(FillDataFolderTest, PortableFolderIsLeftAlone) {
    std::string error;
    const fs::path before = shipped.Path();
    // When both folders are the same path, the fill succeeds without creating anything under it.
    EXPECT_TRUE(FillDataFolder({before, before}, error));
    EXPECT_FALSE(fs::exists(before / "share"));
}

TEST_F(FillDataFolderTest, FolderThatCannotBeCreatedIsReported) {
    // A plain file named "share" sits where the data folder's parent must go, so creating the
    // folder fails, and the error has to name that path.
    user.Write("share", "a file where the folder should be");
    std::string error;
    EXPECT_FALSE(FillDataFolder(Folders(), error));
    EXPECT_NE(error.find((user / "share").string()), std::string::npos) << error;
}

// Sets an environment variable for the test's duration.
class ScopedEnv {
public:
    // Saves the old value, if any, so the destructor can restore it. A null value unsets the
    // variable. Only the name pointer is kept, so the name must outlive the object, as the string
    // literals used here do.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(FillDataFolderTest, InstalledProgramOpensTheFilledFolderOfTheUser) {
    shipped.Write(kInstalledMarkerName, "installed\n");
    // HOME points at the user temp folder and XDG_DATA_HOME is unset, so the per-user folder
    // resolves to HOME/.local/share/KOV-Q730.
    const ScopedEnv home("HOME", user.Path().c_str());
    const ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    std::string error;
    // With the installed marker present, opening both chooses the per-user data folder and fills
    // it, so the settings file must already be there.
    const std::optional<ProgramFolders> folders = OpenProgramFolders(shipped.Path(), error);
    ASSERT_TRUE(folders) << error;
    EXPECT_EQ(folders->shipped, shipped.Path());
    EXPECT_EQ(folders->data, user / ".local" / "share" / "KOV-Q730");
    EXPECT_TRUE(fs::exists(folders->data / kSettingsFileName));
}

// Language files: an edited copy in the per-user folder wins over the shipped one.
TEST_F(FillDataFolderTest, LanguageFilesComeFromTheShippedFolderUnlessEditedCopiesExist) {
    // Chinese.ini is only shipped, not copied by the fill, so loading "chinese" has to read it
    // from the shipped folder.
    shipped.Write("Language/Chinese.ini",
                  "[Setting]\r\nLanguage=chinese\r\n[String]\r\nIDS_X=中\r\n");
    std::string error;
    ASSERT_TRUE(FillDataFolder(Folders(), error));
    const fs::path data = Folders().data;
    {
        Language language(Folders());
        EXPECT_EQ(language.Load("chinese"), "chinese");
        EXPECT_EQ(language.CurrentFile(), shipped / "Language" / "Chinese.ini");
        EXPECT_EQ(language.Text("IDS_X"), "中");
        // The name chosen is kept in the operator's settings, not the shipped ones.
        EXPECT_EQ(Settings(data).ReadLanguageName(100, ""), "chinese");
        EXPECT_EQ(Settings(shipped.Path()).ReadLanguageName(100, ""), "");
    }
    fs::create_directories(data / "Language");
    const fs::path copy = data / "Language" / "Chinese.ini";
    const std::string edited = "[Setting]\r\nLanguage=chinese\r\n[String]\r\nIDS_X=改\r\n";
    ASSERT_TRUE(WriteFileAtomically(copy, edited));
    // With an edited copy in the per-user Language folder, the new object reads that copy and its
    // changed text.
    Language language(Folders());
    language.Load("chinese");
    EXPECT_EQ(language.CurrentFile(), copy);
    EXPECT_EQ(language.Text("IDS_X"), "改");
}

TEST_F(FillDataFolderTest, UnknownLanguageWritesBackOnlyFilesNeitherFolderHas) {
    std::string error;
    ASSERT_TRUE(FillDataFolder(Folders(), error));
    const fs::path data = Folders().data;
    Language language(Folders());
    // An unknown name falls back to english.
    EXPECT_EQ(language.Load("klingon"), "english");
    // English.ini is shipped; only the missing Chinese file is written back, per user.
    EXPECT_FALSE(fs::exists(data / "Language" / "English.ini"));
    EXPECT_TRUE(fs::exists(data / "Language" / "Chinese.ini"));
    EXPECT_EQ(language.CurrentFile(), shipped / "Language" / "English.ini");
}

}  // namespace
}  // namespace kov
