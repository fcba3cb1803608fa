/*
 * Maps the locale environment variables to the language names the loader uses.
 */
#include "core/platform/system_language.h"

#include <cstdlib>

namespace kov {

std::string LanguageNameOfLocale(const std::string& locale) {
    // The codeset and modifier are dropped, so "zh_CN.UTF-8" becomes "zh_CN". "zh_TW" matches no
    // rule and gives an empty name.
    const std::string base = locale.substr(0, locale.find_first_of(".@"));
    if (base == "en" || base.rfind("en_", 0) == 0)
        return "english";
    // Simplified Chinese: mainland China and Singapore, or the script named outright.
    if (base == "zh" || base == "zh_CN" || base == "zh_SG" || base.rfind("zh_Hans", 0) == 0) {
        return "chinese";
    }
    return {};
}

std::string SystemLanguageName() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first variable that is set and non-empty decides, even when it is not recognised:
        // LC_ALL=C gives an empty name without LANG being read.
        if (value != nullptr && *value != '\0')
            return LanguageNameOfLocale(value);
    }
    return {};
}

}  // namespace kov
