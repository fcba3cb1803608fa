#pragma once
// The language keys of the open project, File's recent projects and the offline schedule's
// read time (section [String] of "Language/*.ini"; the language files test checks both
// files hold them):
//  IDS_PROJECT_UNTITLED - the window title's name while no project file is open;
//  IDS_PROJECT_SAVE_QUESTION (%1 the project's name) - asked before closing, opening another
//    project or a factory reset drops unsaved changes;
//  IDS_PROJECT_SAVE / _DISCARD / _CANCEL - that question's three buttons;
//  IDS_RECENT_PROJECTS - File's submenu of recent projects;
//  IDS_RECENT_MISSING (%1 the path) - an entry whose file is not there any more;
//  IDS_RECENT_REMOVE (%1 the path) - asks whether to drop such an entry from the list;
//  IDS_RECENT_CLEAR - the submenu's last item, which empties the list;
//  IDS_OFFLINE_READ_AT (%1 date and time) - when the tasks in the list were read;
//  IDS_OFFLINE_NOT_READ_YET - the same before the first read.

#include <array>
#include <string_view>

namespace kov {

inline constexpr std::array<std::string_view, 11> kProjectTextKeys = {
    "IDS_PROJECT_UNTITLED", "IDS_PROJECT_SAVE_QUESTION", "IDS_PROJECT_SAVE",
    "IDS_PROJECT_DISCARD",  "IDS_PROJECT_CANCEL",        "IDS_RECENT_PROJECTS",
    "IDS_RECENT_MISSING",   "IDS_RECENT_REMOVE",         "IDS_RECENT_CLEAR",
    "IDS_OFFLINE_READ_AT",  "IDS_OFFLINE_NOT_READ_YET",
};

// File's recent projects: the entries, newest first, then "Clear List".
inline constexpr int kRecentProjectCommand = 32831;
inline constexpr int kClearRecentCommand = 32839;

}  // namespace kov
