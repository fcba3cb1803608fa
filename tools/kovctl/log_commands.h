#pragma once
// kovctl log show: the daily command log read back in words. It reads the files only, so
// it works while another process serves the port, and never opens the port itself.

#include <string>
#include <vector>

#include "context.h"

namespace kovctl {

// args: "show" [DATE | FILE] [--card ID] [--follow].
int RunLog(Context& context, const std::vector<std::string>& args);

}  // namespace kovctl
