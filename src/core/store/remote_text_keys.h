#pragma once
// The language keys of the control service's texts in the window (section [String] of
// "Language/*.ini"; the language files test checks both files hold them):
//  IDS_ALREADY_SERVED - another process serves this program folder's rack (%1 its PID,
//    %2 the folder); the program ends;
//  IDS_REMOTE_NOT_SERVED - the service could not serve everything it was set to (%1 why);
//  IDS_STATUS_REMOTE_RECALLED / IDS_STATUS_REMOTE_STORED - a client recalled or stored
//    template %1 (%2 the client);
//  IDS_STATUS_REMOTE_COMMAND - any other change a client made (%1 its command, %2 the
//    client).

#include <array>
#include <string_view>

namespace kov {

inline constexpr std::array<std::string_view, 5> kRemoteTextKeys = {
    "IDS_ALREADY_SERVED",       "IDS_REMOTE_NOT_SERVED",     "IDS_STATUS_REMOTE_RECALLED",
    "IDS_STATUS_REMOTE_STORED", "IDS_STATUS_REMOTE_COMMAND",
};

}  // namespace kov
