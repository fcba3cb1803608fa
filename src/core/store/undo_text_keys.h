#pragma once
// The language keys of undo and redo (section [String] of "Language/*.ini"; the language
// files test checks both files hold them). The Edit menu's own keys (IDS_EDIT,
// IDS_EDIT_UNDO, IDS_EDIT_REDO) are in kMenuKeys with the commands below.
//  IDS_STATUS_UNDONE / _REDONE (%1 frames sent) - the outcome line after an undo or redo.

#include <array>
#include <string_view>

namespace kov {

inline constexpr int kUndoCommandId = 32827;
inline constexpr int kRedoCommandId = 32828;

inline constexpr const char* kUndoneStatusKey = "IDS_STATUS_UNDONE";
inline constexpr const char* kRedoneStatusKey = "IDS_STATUS_REDONE";

inline constexpr std::array<std::string_view, 2> kUndoTextKeys = {kUndoneStatusKey,
                                                                  kRedoneStatusKey};

}  // namespace kov
