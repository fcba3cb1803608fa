#pragma once
// The language keys of the communication monitor (section [String] of "Language/*.ini"; the
// language files test checks both files hold them):
//  IDS_MONITOR_TIME / _DIRECTION / _BYTES / _MEANING - the column headings;
//  IDS_MONITOR_SENT / _RECEIVED - the direction of a frame;
//  IDS_MONITOR_ALL_CARDS / _ALL_COMMANDS - the filters' first items;
//  IDS_MONITOR_INPUT_CARD / _OUTPUT_CARD (%1 card ID, %2 slot) - a card of the rack;
//  IDS_MONITOR_WHOLE_DEVICE / _INPUT_SIDE / _FADES / _MOTHER_BOARD (%1 the address) - the
//    addresses that are no card of the rack;
//  IDS_MONITOR_COUNT (%1 shown, %2 kept) - the line below the list;
//  IDS_MONITOR_PAUSED (%1) - the same while paused, with the frames waiting to be shown;
//  IDS_MONITOR_SAVE_FAILED (%1 file) - the view could not be saved.

#include <array>
#include <string_view>

namespace kov {

inline constexpr std::array<std::string_view, 17> kMonitorTextKeys = {
    "IDS_MONITOR_TIME",        "IDS_MONITOR_DIRECTION",    "IDS_MONITOR_BYTES",
    "IDS_MONITOR_MEANING",     "IDS_MONITOR_SENT",         "IDS_MONITOR_RECEIVED",
    "IDS_MONITOR_ALL_CARDS",   "IDS_MONITOR_ALL_COMMANDS", "IDS_MONITOR_INPUT_CARD",
    "IDS_MONITOR_OUTPUT_CARD", "IDS_MONITOR_WHOLE_DEVICE", "IDS_MONITOR_INPUT_SIDE",
    "IDS_MONITOR_FADES",       "IDS_MONITOR_MOTHER_BOARD", "IDS_MONITOR_COUNT",
    "IDS_MONITOR_PAUSED",      "IDS_MONITOR_SAVE_FAILED",
};

// The communication monitor (dialog 171): its captions "Card:", "Command:", Pause, Clear,
// Copy and Save.
inline constexpr std::array<int, 6> kDialog171ControlIds = {1270, 1272, 1274, 1275, 1276, 1277};

}  // namespace kov
