#pragma once
// The version of the program and its tools, as the build names it.

namespace kov {

// "2.0.0" and the like, as --version prints it.
const char* ProgramVersion();

// The major and minor part of ProgramVersion(), "2.0", as the About box names it.
const char* ProgramShortVersion();

}  // namespace kov
