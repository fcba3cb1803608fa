#pragma once
// The language keys of card and template names (section [String] of "Language/*.ini"; the
// language files test checks both files hold them):
//  IDS_NAMES_NAMED (%1 the usual text, %2 the name) - a named card or template wherever it
//    is listed: the card tree, the template menus, the schedule lists;
//  IDS_NAMES_QUOTED (%1 the template number, %2 its name) - a named template in a status
//    text ("Template 3 “Morning” recalled");
//  IDS_NAMES_STORED (%1 the menu item, %2 when) - a template menu item whose template has
//    a copy in the program directory;
//  IDS_NAMES_NOT_STORED - the Names dialog's stored column for a template without a copy;
//  IDS_NAMES_NAME / _TEMPLATE / _STORED_AT - the Names dialog's column headings (the
//    card columns reuse IDS_CARD_SLOT, IDS_CARD_TYPE and IDS_CARD_ID);
//  IDS_NAMES_INVALID (%1 the longest name, %2 the refused text) - a name that is too long
//    or holds a control character;
//  IDS_NAMES_RENAME - the card tree's context menu item that opens the Names dialog on the
//    card.

#include <array>
#include <string_view>

namespace kov {

inline constexpr std::array<std::string_view, 9> kNamesTextKeys = {
    "IDS_NAMES_NAMED",      "IDS_NAMES_QUOTED",  "IDS_NAMES_STORED",
    "IDS_NAMES_NOT_STORED", "IDS_NAMES_NAME",    "IDS_NAMES_TEMPLATE",
    "IDS_NAMES_STORED_AT",  "IDS_NAMES_INVALID", "IDS_NAMES_RENAME",
};

// The Names dialog (dialog 172): the captions of its cards and templates frames, its hint
// line, OK and Cancel.
inline constexpr std::array<int, 5> kDialog172ControlIds = {1292, 1293, 1296, 1294, 1295};

}  // namespace kov
