/*
 * Prepares the folder of writable files. OpenProgramFolders picks the portable or per-user folder
 * and then has FillDataFolder seed a per-user folder from the shipped one. Settings, card
 * configuration, defaults, state and template files are copied only where missing, so changes made
 * in the per-user folder survive later starts.
 */
#include "core/store/data_folder.h"

#include <system_error>

#include "core/store/card_defaults.h"
#include "core/store/card_inventory.h"
#include "core/store/file_io.h"
#include "core/store/settings.h"
#include "core/store/state_saver.h"
#include "core/store/template_files.h"

namespace kov {

namespace fs = std::filesystem;

std::vector<std::string> CopiedFileNames() {
    std::vector<std::string> names{kSettingsFileName, kBoardConfigFileName, kDefaultsFileName,
                                   kStateFileName};
    // Template names from kFirstTemplate through kLastTemplate inclusive follow the four fixed
    // files.
    for (int n = kFirstTemplate; n <= kLastTemplate; ++n)
        names.push_back(TemplateFileName(n));
    return names;
}

bool FillDataFolder(const ProgramFolders& folders, std::string& error) {
    if (!folders.PerUser())
        return true;
    std::error_code ec;
    fs::create_directories(folders.data, ec);
    // Either an error or a path that is not a folder afterwards ends the fill. The message uses
    // ec's text only when there was an error.
    if (ec || !fs::is_directory(folders.data)) {
        error = "cannot create " + folders.data.string() + ": " +
                (ec ? ec.message() : std::string("not a directory"));
        return false;
    }
    for (const std::string& name : CopiedFileNames()) {
        const fs::path from = folders.shipped / name;
        const fs::path to = folders.data / name;
        // A target that exists, even as a dangling symbolic link, is never replaced. A shipped
        // file that cannot be read is skipped rather than treated as a failure.
        if (fs::exists(fs::symlink_status(to, ec)) || !IsReadable(from))
            continue;
        // Copied through a temporary file, so an interrupted first start never leaves a
        // half copy that a later start would keep.
        const std::optional<std::string> bytes = ReadWholeFile(from);
        if (!bytes || !WriteFileAtomically(to, *bytes)) {
            error = "cannot copy " + from.string() + " to " + to.string();
            return false;
        }
    }
    return true;
}

std::optional<ProgramFolders> OpenProgramFolders(const fs::path& programDir, std::string& error) {
    const ProgramFolders folders = ChooseProgramFolders(programDir, PerUserDataDirectory());
    // An empty data path stops here, before any folder is created or filled.
    if (folders.data.empty()) {
        error = programDir.string() +
                " cannot be written and there is no per-user folder (HOME is not set)";
        return std::nullopt;
    }
    if (!FillDataFolder(folders, error))
        return std::nullopt;
    return folders;
}

}  // namespace kov
