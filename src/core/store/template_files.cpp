/*
 * Checks template numbers against the range 1..15 and names their file copies.
 */
#include "core/store/template_files.h"

namespace kov {

bool IsTemplateNumber(int n) {
    return n >= kFirstTemplate && n <= kLastTemplate;
}

std::string TemplateFileName(int n) {
    return "Mode" + std::to_string(n) + ".ini";
}

}  // namespace kov
