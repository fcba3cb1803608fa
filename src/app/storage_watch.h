#pragma once
// Watches the two writers that run on their own, the automatic save of the state and the
// command log: the operator is told once when one starts failing and once when it works
// again, never on every look.

#include <optional>
#include <vector>

namespace kov {

class StorageWatch {
public:
    // One look: whether the automatic save fails now and whether command-log lines are
    // being lost now (nullopt: that writer does not exist yet, so nothing changes for it).
    // Returns the language keys of what changed since the last look, the save first.
    std::vector<const char*> Look(std::optional<bool> saveFailing, std::optional<bool> logDropping);

private:
    bool saveFailing_ = false;  // the operator was told that the state is not saved
    bool logDropping_ = false;  // the operator was told that command-log lines are lost
};

}  // namespace kov
