// The storage watch: a failing automatic save or a command log that loses lines is said
// once when it starts and once when it recovers, each writer on its own.

#include "app/storage_watch.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kov {
namespace {

using Keys = std::vector<std::string>;

Keys Look(StorageWatch& watch, std::optional<bool> save, std::optional<bool> log) {
    Keys keys;
    for (const char* key : watch.Look(save, log))
        keys.emplace_back(key);
    return keys;
}

TEST(StorageWatch, EachChangeIsSaidOnceInTheOrderSaveThenLog) {
    struct Step {
        std::optional<bool> save, log;
        Keys said;
    };
    const Step steps[] = {
        {false, false, {}},  // all well from the start: nothing to say
        {true, false, {"IDS_STATE_SAVE_FAILED"}},
        {true, false, {}},  // still failing: not said again
        {true, true, {"IDS_LOG_DROPPED"}},
        {true, true, {}},
        {false, false, {"IDS_STATE_SAVE_BACK", "IDS_LOG_BACK"}},
        {false, false, {}},
        {true, true, {"IDS_STATE_SAVE_FAILED", "IDS_LOG_DROPPED"}},
        {false, true, {"IDS_STATE_SAVE_BACK"}},
        {false, false, {"IDS_LOG_BACK"}},
    };
    StorageWatch watch;
    int n = 0;
    for (const Step& step : steps)
        EXPECT_EQ(Look(watch, step.save, step.log), step.said) << "step " << n++;
}

// Before the saver or the log exists (start-up, shutdown) its state is neither said nor
// forgotten: a failure said before is not taken back by a writer that has gone.
TEST(StorageWatch, AMissingWriterChangesNothing) {
    StorageWatch watch;
    EXPECT_EQ(Look(watch, std::nullopt, std::nullopt), Keys{});
    EXPECT_EQ(Look(watch, true, std::nullopt), Keys{"IDS_STATE_SAVE_FAILED"});
    EXPECT_EQ(Look(watch, std::nullopt, true), Keys{"IDS_LOG_DROPPED"});
    EXPECT_EQ(Look(watch, std::nullopt, std::nullopt), Keys{});
    EXPECT_EQ(Look(watch, true, true), Keys{});
    EXPECT_EQ(Look(watch, false, std::nullopt), Keys{"IDS_STATE_SAVE_BACK"});
}

}  // namespace
}  // namespace kov
