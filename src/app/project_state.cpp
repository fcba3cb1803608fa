/*
 * Tracks the open project file and the unsaved flag by keeping the serialised project bytes of the
 * starting point and comparing fresh bytes on each Check.
 */
#include "app/project_state.h"

#include "core/store/project_file.h"

namespace kov {

void ProjectState::StartUntitled(const RecordsSnapshot& now) {
    path_.reset();
    saved_ = ProjectFileBytes(now);
    unsaved_ = false;
}

void ProjectState::StartFrom(const std::filesystem::path& path, const RecordsSnapshot& now) {
    path_ = path;
    saved_ = ProjectFileBytes(now);
    unsaved_ = false;
}

bool ProjectState::Check(const RecordsSnapshot& now) {
    const bool unsaved = ProjectFileBytes(now) != saved_;
    // Returns true only on a flip, so callers redraw the title once per change rather than on
    // every check.
    const bool changed = unsaved != unsaved_;
    unsaved_ = unsaved;
    return changed;
}

std::string ProjectState::Name(std::string_view untitled) const {
    return path_ ? path_->filename().string() : std::string(untitled);
}

std::string ProjectWindowTitle(std::string_view name, bool unsaved, std::string_view title) {
    std::string text(name);
    if (unsaved)
        text += '*';
    text += " \xE2\x80\x94 ";  // an em dash
    text += title;
    return text;
}

}  // namespace kov
