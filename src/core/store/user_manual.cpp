/*
 * Maps a language name to its manual's file name; only the two names checked with SameName have a
 * manual, and any other name gives nullptr.
 */
#include "core/store/user_manual.h"

#include "core/store/profile.h"

namespace kov {

const char* UserManualFileName(std::string_view languageName) {
    if (SameName(languageName, "english"))
        return kEnglishManualName;
    if (SameName(languageName, "chinese"))
        return kChineseManualName;
    return nullptr;
}

}  // namespace kov
