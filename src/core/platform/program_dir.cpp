/*
 * Finds the directory holding the executable and the per-user data directory, then decides which
 * of the two receives the writable files. ChooseProgramFolders combines them using a writability
 * check that callers can replace. The account's home directory from the password database stands
 * in when HOME is unset or empty.
 */
#include "core/platform/program_dir.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

namespace kov {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPerUserFolderName = "KOV-Q730";

// The home directory of the account this process runs as, from the password database.
std::string AccountHome() {
    // sysconf returns -1 when the system sets no limit; a 16384-byte buffer is used then.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir)
        return {};
    return found->pw_dir;
}

}  // namespace

fs::path ProgramDirectory() {
    std::error_code ec;
    const auto exe = fs::read_symlink("/proc/self/exe", ec);
    // If the current directory cannot be read either, current_path reports the error through ec
    // and returns an empty path.
    if (ec)
        return fs::current_path(ec);
    return exe.parent_path();
}

fs::path PerUserDataDirectory(const char* xdgDataHome, const char* home) {
    // Relative values are invalid and to be ignored, as the XDG base directories say.
    if (xdgDataHome && xdgDataHome[0] == '/')
        return fs::path(xdgDataHome) / kPerUserFolderName;
    if (home && home[0] == '/')
        return fs::path(home) / ".local" / "share" / kPerUserFolderName;
    return {};
}

fs::path PerUserDataDirectory() {
    const char* home = std::getenv("HOME");
    // The password database is read only when HOME is unset or empty. If the account's home is
    // empty too, it fails the absolute-path test and the result is empty.
    const std::string account = home && home[0] ? std::string() : AccountHome();
    return PerUserDataDirectory(std::getenv("XDG_DATA_HOME"),
                                home && home[0] ? home : account.c_str());
}

bool IsWritableDirectory(const fs::path& dir) {
    // X_OK is checked as well because creating entries in a directory needs search permission.
    // AT_EACCESS makes the check use the effective IDs, not the real ones.
    return ::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

ProgramFolders ChooseProgramFolders(const fs::path& programDir, const fs::path& perUserDir,
                                    WritableCheck writable) {
    std::error_code ec;
    // A programDir that is missing or unreadable gives both folders as programDir.
    if (!fs::is_directory(programDir, ec))
        return {programDir, programDir};
    const bool installed = fs::exists(programDir / kInstalledMarkerName, ec);
    if (!installed && writable(programDir))
        return {programDir, programDir};
    // An installed directory, or a portable one that cannot be written, keeps programDir for the
    // shipped files and sends the writable files to perUserDir.
    return {programDir, perUserDir};
}

int CurrentProcessId() {
    return static_cast<int>(::getpid());
}

}  // namespace kov
