/*
 * Reports each writer's failing state only when it differs from what the operator was last told,
 * which the two members remember between looks.
 */
#include "app/storage_watch.h"

namespace kov {
namespace {

void Compare(std::optional<bool> now, bool& said, const char* failed, const char* back,
             std::vector<const char*>& keys) {
    // An unknown or unchanged state adds no key: looks of true, true, false give the failed key,
    // nothing, then the back key.
    if (!now || *now == said)
        return;
    said = *now;
    keys.push_back(said ? failed : back);
}

}  // namespace

std::vector<const char*> StorageWatch::Look(std::optional<bool> saveFailing,
                                            std::optional<bool> logDropping) {
    std::vector<const char*> keys;
    Compare(saveFailing, saveFailing_, "IDS_STATE_SAVE_FAILED", "IDS_STATE_SAVE_BACK", keys);
    Compare(logDropping, logDropping_, "IDS_LOG_DROPPED", "IDS_LOG_BACK", keys);
    return keys;
}

}  // namespace kov
