#pragma once
// The keys of the main menu in the language files, in menu order, with the command each item
// runs (section [String] of "Language/*.ini").

#include <array>
#include <cstddef>
#include <string_view>

namespace kov {

// One key of the main menu. Titles carry command id 0. `menu` is the position of the
// top-level menu (0 file, 1 edit ... 8 help); `submenu` is the position of the submenu
// inside it that holds the item or whose title the key is, or -1 when there is none.
struct MenuKey {
    std::string_view key;
    int commandId;
    int menu;
    int submenu;
};

inline constexpr std::array<MenuKey, 60> kMenuKeys = {{
    // 0: file
    {"IDS_FILE", 0, 0, -1},
    {"IDS_FILE_NEW", 32774, 0, -1},  // the open item
    {"IDS_FILE_SAVE", 32775, 0, -1},
    {"IDS_FILE_EXIT", 32776, 0, -1},
    // 1: edit
    {"IDS_EDIT", 0, 1, -1},
    {"IDS_EDIT_UNDO", 32827, 1, -1},
    {"IDS_EDIT_REDO", 32828, 1, -1},
    // 2: recall template
    {"IDS_OPEN_MODE", 0, 2, -1},
    {"IDS_OPEN_MODE1", 32778, 2, -1},
    {"IDS_OPEN_MODE2", 32779, 2, -1},
    {"IDS_OPEN_MODE3", 32780, 2, -1},
    {"IDS_OPEN_MODE4", 32781, 2, -1},
    {"IDS_OPEN_MODE5", 32782, 2, -1},
    {"IDS_OPEN_MODE6", 32783, 2, -1},
    {"IDS_OPEN_MODE7", 32784, 2, -1},
    {"IDS_OPEN_MODE8", 32804, 2, -1},
    {"IDS_OPEN_MODE9", 32805, 2, -1},
    {"IDS_OPEN_MODE10", 32806, 2, -1},
    {"IDS_OPEN_MODE11", 32807, 2, -1},
    {"IDS_OPEN_MODE12", 32808, 2, -1},
    {"IDS_OPEN_MODE13", 32809, 2, -1},
    {"IDS_OPEN_MODE14", 32810, 2, -1},
    {"IDS_OPEN_MODE15", 32811, 2, -1},
    // 3: store template
    {"IDS_SAVE_MODE", 0, 3, -1},
    {"IDS_SAVE_MODE1", 32785, 3, -1},
    {"IDS_SAVE_MODE2", 32786, 3, -1},
    {"IDS_SAVE_MODE3", 32787, 3, -1},
    {"IDS_SAVE_MODE4", 32788, 3, -1},
    {"IDS_SAVE_MODE5", 32789, 3, -1},
    {"IDS_SAVE_MODE6", 32812, 3, -1},
    {"IDS_SAVE_MODE7", 32813, 3, -1},
    {"IDS_SAVE_MODE8", 32814, 3, -1},
    {"IDS_SAVE_MODE9", 32815, 3, -1},
    {"IDS_SAVE_MODE10", 32816, 3, -1},
    {"IDS_SAVE_MODE11", 32817, 3, -1},
    {"IDS_SAVE_MODE12", 32818, 3, -1},
    {"IDS_SAVE_MODE13", 32819, 3, -1},
    {"IDS_SAVE_MODE14", 32820, 3, -1},
    {"IDS_SAVE_MODE15", 32821, 3, -1},
    // 4: configuration
    {"IDS_CONFIG", 0, 4, -1},
    {"IDS_CONFIG_COMMUNICATION", 32790, 4, -1},
    {"IDS_CONFIG_CARD", 32824, 4, -1},
    {"IDS_CONFIG_NAMES", 32829, 4, -1},
    // 5: functions
    {"IDS_FUNCTION", 0, 5, -1},
    {"IDS_FUNCTION_SYNC", 32791, 5, -1},
    {"IDS_FUNCTION_DEFAULTSET", 32792, 5, -1},
    {"IDS_FUNCTION_AUTOADJUST", 32794, 5, -1},
    {"IDS_FUNCTION_RESTINTBUS", 32825, 5, -1},
    {"IDS_FUNCTION_MONITOR", 32826, 5, -1},
    // 6: schedules; the online schedules are a submenu at position 0
    {"IDS_SCHEDULE", 0, 6, -1},
    {"IDS_SCHEDULE_ONLINE", 0, 6, 0},
    {"IDS_SCHEDULE_CUSTOM", 32798, 6, 0},
    {"IDS_SCHEDULE_RUN", 32799, 6, 0},
    {"IDS_SCHEDULE_OFFLINE", 32797, 6, -1},
    // 7: language
    {"IDS_LANGUAGE", 0, 7, -1},
    {"IDS_LANGUAGE_CHN", 32800, 7, -1},
    {"IDS_LANGUAGE_ENG", 32801, 7, -1},
    // 8: help
    {"IDS_HELP", 0, 8, -1},
    {"IDS_HELP_ABOUT", 32802, 8, -1},
    {"IDS_HELP_HELP", 32803, 8, -1},
}};

namespace menu_keys_detail {

constexpr bool MenuKeysDistinct() {
    for (std::size_t i = 0; i < kMenuKeys.size(); ++i) {
        for (std::size_t j = i + 1; j < kMenuKeys.size(); ++j) {
            if (kMenuKeys[i].key == kMenuKeys[j].key)
                return false;
            if (kMenuKeys[i].commandId != 0 && kMenuKeys[i].commandId == kMenuKeys[j].commandId) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace menu_keys_detail

static_assert(menu_keys_detail::MenuKeysDistinct(), "menu keys and command ids are distinct");

}  // namespace kov
