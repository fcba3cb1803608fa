#pragma once
// Online schedule entries as the run tests write them: daily, due at 08:00:<second>.

#include <filesystem>

#include "core/schedule/schedule_entry.h"

namespace kov::test {

inline ScheduleEntry Switch(int second, int card, int picture, int source) {
    ScheduleEntry e;
    e.hour = 8;
    e.second = second;
    e.method = kMethodChannelSwitch;
    e.cardKey = card;
    e.picture = picture;
    e.source = source;
    return e;
}

inline ScheduleEntry Script(int second, const std::filesystem::path& project) {
    ScheduleEntry e;
    e.hour = 8;
    e.second = second;
    e.scriptPath = project.string();
    return e;
}

}  // namespace kov::test
