#pragma once
// The recently used project files, newest first, as File's recent list shows them. The
// list lives in its own small text file of the program directory, one path a line; the
// project files themselves are never touched.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kov {

inline constexpr const char* kRecentProjectsFileName = "RecentProjects.txt";
inline constexpr std::size_t kMaxRecentProjects = 8;

// The list written in content. Every line is one path; a line that is blank, a comment
// ("#"), not UTF-8, holds a control character or names no absolute path is passed over.
// A path is kept in its normal form ("/a/./b/../c.scpx" is "/a/c.scpx"); a repeated one
// keeps its first (newest) place; lines beyond kMaxRecentProjects are dropped.
std::vector<std::string> ParseRecentProjects(std::string_view content);

// The file content for list: a comment line, then one path a line.
std::string RecentProjectsBytes(const std::vector<std::string>& list);

// list with path at the top: an earlier entry of the same file moves up, the oldest falls
// off beyond kMaxRecentProjects. A path that is no absolute UTF-8 path changes nothing.
std::vector<std::string> WithRecentProject(std::vector<std::string> list, std::string_view path);

// list without path (compared in normal form).
std::vector<std::string> WithoutRecentProject(std::vector<std::string> list, std::string_view path);

// The list in the program directory's file; empty when there is none or it cannot be read.
std::vector<std::string> ReadRecentProjects(const std::filesystem::path& programDir);

// Replaces the program directory's file with list (atomically); false when it cannot.
bool WriteRecentProjects(const std::filesystem::path& programDir,
                         const std::vector<std::string>& list);

}  // namespace kov
