#pragma once
// Which project file the window has open and whether the records have changed since it
// was opened or saved. "Changed" means the project file the records would make now differs
// from the one they made then, whoever edited them (the operator, a schedule, a remote
// client, a template recall): an edit undone by hand is no change, and showing a card is
// none either.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/store/card_records.h"

namespace kov {

class ProjectState {
public:
    // No project file: the records as they stand now are the starting point (after the
    // start-up, after a factory reset).
    void StartUntitled(const RecordsSnapshot& now);
    // The records were just read from, or written to, the project file at path.
    void StartFrom(const std::filesystem::path& path, const RecordsSnapshot& now);

    // Compares the records with the starting point and remembers the answer; true when it
    // changed since the last check.
    bool Check(const RecordsSnapshot& now);
    // The answer of the last check (or of the start).
    bool Unsaved() const { return unsaved_; }

    // The project file, when there is one.
    const std::optional<std::filesystem::path>& Path() const { return path_; }
    // Its file name, or untitled.
    std::string Name(std::string_view untitled) const;

private:
    std::optional<std::filesystem::path> path_;
    std::string saved_;  // the project file content at the starting point
    bool unsaved_ = false;
};

// The main window's title: "wall.scpx* — KOV-Q730 Video Wall Splicing Processor", the
// asterisk while there are unsaved changes.
std::string ProjectWindowTitle(std::string_view name, bool unsaved, std::string_view title);

}  // namespace kov
