/*
 * Tests the list of recently opened project files, and the state that tracks whether the open
 * project has unsaved changes. ParseRecentProjects turns file text into a list, WithRecentProject
 * and WithoutRecentProject build new lists from old ones, and ReadRecentProjects and
 * WriteRecentProjects move a list to and from a file in a program directory. ProjectState is
 * followed through a whole cycle: starting untitled, noticing an edit and its undoing, and
 * starting again from a saved path. ProjectWindowTitle builds the window title from its parts.
 */
#include "core/store/recent_projects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/project_state.h"
#include "core/store/card_records.h"
#include "support/temp_dir.h"

namespace kov {
namespace {

using List = std::vector<std::string>;

// "/w/0.scpx" ... "/w/<n-1>.scpx", newest first.
List Numbered(int n) {
    // Builds paths 0 to n-1, used to fill the list up to its limit of eight.
    List list;
    for (int i = 0; i < n; ++i)
        list.push_back("/w/" + std::to_string(i) + ".scpx");
    return list;
}

TEST(RecentProjects, FileContentIsReadLineByLineAndGarbagePassedOver) {
    // Tab, DEL and NUL inside paths; sizeof minus one keeps the NUL in the string.
    constexpr char kControl[] = "/a/\tx.scpx\n/a/\x7F.scpx\n/a/\0.scpx\n";
    const struct {
        const char* name;
        std::string content;
        List expected;
    } cases[] = {
        {"empty", "", {}},
        {"newest first, CR LF and LF",
         "/a/x.scpx\r\n/b/y.scpx\n/c/z.scpx",
         {"/a/x.scpx", "/b/y.scpx", "/c/z.scpx"}},
        {"comment and blank lines", "# recent\n\n/a/x.scpx\n\r\n", {"/a/x.scpx"}},
        {"relative path", "walls/x.scpx\n/a/x.scpx\n", {"/a/x.scpx"}},
        {"a folder, no file name", "/\n/a/x.scpx\n", {"/a/x.scpx"}},
        {"normal form", "/a/./b/../x.scpx\n", {"/a/x.scpx"}},
        {"repeated path keeps its newest place",
         "/a/x.scpx\n/b/y.scpx\n/a/./x.scpx\n",
         {"/a/x.scpx", "/b/y.scpx"}},
        {"UTF-8 names", "/墙/大厅.scpx\n", {"/墙/大厅.scpx"}},
        {"invalid UTF-8",
         "/a/\xFF.scpx\n/a/\xC3.scpx\n/a/\xE2\x82.scpx\n/a/\xC0\xAF.scpx\n/a/x.scpx\n",
         {"/a/x.scpx"}},
        {"UTF-16 surrogate, beyond U+10FFFF",
         "/a/\xED\xA0\x80.scpx\n/a/\xF5\x80\x80\x80.scpx\n",
         {}},
        {"control characters", std::string(kControl, sizeof kControl - 1), {}},
        {"an over-long line", "/" + std::string(5000, 'a') + "\n/a/x.scpx\n", {"/a/x.scpx"}},
        {"no more than eight",
         "/w/0.scpx\n/w/1.scpx\n/w/2.scpx\n/w/3.scpx\n/w/4.scpx\n/w/5.scpx\n/w/6.scpx\n/w/7.scpx\n/"
         "w/8.scpx\n",
         Numbered(8)},
    };
    // A path is kept only if it is absolute, names a file, is valid UTF-8 without control
    // characters, and fits the line limit (a 5001-byte line is dropped). Kept paths are put in
    // normal form, a path that repeats after normalization keeps its first (newest) place, and at
    // most eight are kept.
    for (const auto& c : cases)
        EXPECT_EQ(ParseRecentProjects(c.content), c.expected) << c.name;
}

TEST(RecentProjects, ANewEntryGoesToTheTopAndTheOldestFallsOff) {
    const struct {
        const char* name;
        List before;
        std::string added;
        List expected;
    } cases[] = {
        {"into an empty list", {}, "/a/x.scpx", {"/a/x.scpx"}},
        {"newest first", {"/a/x.scpx"}, "/b/y.scpx", {"/b/y.scpx", "/a/x.scpx"}},
        {"a repeated file moves up",
         {"/a/x.scpx", "/b/y.scpx", "/c/z.scpx"},
         "/c/z.scpx",
         {"/c/z.scpx", "/a/x.scpx", "/b/y.scpx"}},
        {"the same file in another spelling",
         {"/a/x.scpx", "/b/y.scpx"},
         "/b/../b/y.scpx",
         {"/b/y.scpx", "/a/x.scpx"}},
        {"the ninth pushes out the oldest", Numbered(8), "/w/new.scpx",
         [] {
             List l = Numbered(7);
             l.insert(l.begin(), "/w/new.scpx");
             return l;
         }()},
        {"the top again changes nothing", Numbered(8), "/w/0.scpx", Numbered(8)},
        {"a relative path is refused", {"/a/x.scpx"}, "x.scpx", {"/a/x.scpx"}},
        {"an empty path is refused", {"/a/x.scpx"}, "", {"/a/x.scpx"}},
    };
    // An added path goes to the top. A path equal after normalization moves up instead of
    // repeating, and at eight entries the oldest drops. Relative and empty paths leave the list
    // unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(WithRecentProject(c.before, c.added), c.expected) << c.name;
    // Removal also compares normalized paths; a path not in the list leaves the list unchanged.
    EXPECT_EQ(WithoutRecentProject({"/a/x.scpx", "/b/y.scpx"}, "/a/./x.scpx"), List{"/b/y.scpx"});
    EXPECT_EQ(WithoutRecentProject({"/a/x.scpx"}, "/b/y.scpx"), List{"/a/x.scpx"});
}

TEST(RecentProjects, TheFileOfTheProgramDirectoryReadsBackWhatWasWritten) {
    test::TempDir dir;
    EXPECT_TRUE(ReadRecentProjects(dir.Path()).empty());  // no file yet
    // A space, an ampersand and a non-ASCII name must survive the write and the read unchanged.
    const List list = {"/srv/walls/lobby.scpx", "/home/op/大厅 & hall.scpx"};
    ASSERT_TRUE(WriteRecentProjects(dir.Path(), list));
    EXPECT_EQ(ReadRecentProjects(dir.Path()), list);
    // A folder where the file should be is no list, and no crash.
    test::TempDir other;
    // A folder with the list's file name gives an empty list on reading and a failure on writing.
    std::filesystem::create_directory(other / kRecentProjectsFileName);
    EXPECT_TRUE(ReadRecentProjects(other.Path()).empty());
    EXPECT_FALSE(WriteRecentProjects(other.Path(), list));
}

TEST(ProjectState, UnsavedMeansTheProjectFileWouldDifferFromTheOneOpenedOrSaved) {
    RecordsSnapshot records;
    records.inputs.resize(2);
    records.outputs.resize(1);
    records.inputs[0].cardId = 1;
    ProjectState state;
    // The records given at the start are the baseline that later checks compare with.
    state.StartUntitled(records);
    EXPECT_FALSE(state.Unsaved());
    EXPECT_FALSE(state.Path().has_value());
    EXPECT_EQ(state.Name("Untitled"), "Untitled");

    records.inputs[1].inputSrc = 7;
    // Check reports whether the unsaved state changed, not whether the records differ: the same
    // edit checked twice gives true then false, and undoing the edit gives true again.
    EXPECT_TRUE(state.Check(records));  // changed: now unsaved
    EXPECT_TRUE(state.Unsaved());
    EXPECT_FALSE(state.Check(records));  // the same answer again is no change
    records.inputs[1].inputSrc = 0;      // the edit undone by hand
    EXPECT_TRUE(state.Check(records));
    EXPECT_FALSE(state.Unsaved());

    // Unsaved again before saving; StartFrom then takes these records as the new baseline and sets
    // the path.
    records.outputs[0].spliceHWidth = 1920;
    state.Check(records);
    state.StartFrom("/srv/walls/lobby.scpx", records);  // saved
    EXPECT_FALSE(state.Unsaved());
    // Once a path is set, the name is the path's file name; otherwise it is the fallback given.
    EXPECT_EQ(state.Name("Untitled"), "lobby.scpx");
    EXPECT_FALSE(state.Check(records));
}

TEST(ProjectState, WindowTitleNamesTheProjectAndMarksUnsavedChanges) {
    const struct {
        const char* name;
        bool unsaved;
        const char* title;
        const char* expected;
    } cases[] = {
        {"wall.scpx", false, "KOV-Q730 Video Wall Splicing Processor",
         "wall.scpx \xE2\x80\x94 KOV-Q730 Video Wall Splicing Processor"},
        {"wall.scpx", true, "KOV-Q730", "wall.scpx* \xE2\x80\x94 KOV-Q730"},
        {"未命名", true, "KOV-Q730 拼接处理器", "未命名* \xE2\x80\x94 KOV-Q730 拼接处理器"},
    };
    // The title is the project name, an asterisk when unsaved, a separator, then the program
    // title; non-ASCII text passes through unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(ProjectWindowTitle(c.name, c.unsaved, c.title), c.expected) << c.expected;
}

}  // namespace
}  // namespace kov
