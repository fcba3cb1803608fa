#pragma once
// The numbers of the fifteen device templates and the names of their file copies in the
// program directory.

#include <string>

namespace kov {

inline constexpr int kFirstTemplate = 1;
inline constexpr int kLastTemplate = 15;

// True for the template numbers the device knows, 1 to 15.
bool IsTemplateNumber(int n);

// "Mode<n>.ini", the file copy of template n in the program directory.
std::string TemplateFileName(int n);

}  // namespace kov
