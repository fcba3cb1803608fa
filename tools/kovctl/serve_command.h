#pragma once
// serve [--schedule FILE]: serves the rack to other programs until SIGINT or SIGTERM.

#include <string>
#include <vector>

#include "context.h"

namespace kovctl {

int RunServe(Context& context, const std::vector<std::string>& args);

}  // namespace kovctl
