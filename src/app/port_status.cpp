/*
 * Builds the port line of the status area. It finds where the link's port leads among the listed
 * ports and shows a path inside the program folder relative to it. It then fills the language
 * template for the port's state, using a fall-back form when the link uses a port other than the
 * configured one.
 */
#include "app/port_status.h"

#include "core/store/language.h"

namespace kov {
namespace fs = std::filesystem;

namespace {

std::string StateText(const PortStatus& status, const Language& language) {
    switch (status.state) {
        case PortState::kOpen:
            return language.Text("IDS_STATUS_OPEN");
        case PortState::kClosed:
            return language.Text("IDS_STATUS_CLOSED");
        case PortState::kFailed:
            return FillText(language.Text("IDS_STATUS_FAILED"), {status.reason});
        case PortState::kGone:
            return language.Text("IDS_STATUS_GONE");
        case PortState::kSilent:
            return language.Text("IDS_STATUS_SILENT");
    }
    return {};
}

std::string ShownDevice(const std::string& device, const fs::path& programDir) {
    const fs::path path(device);
    const fs::path relative = path.lexically_relative(programDir);
    // A device outside programDir gives a relative path starting with "..", and one on another
    // root gives an empty path; both are shown as given.
    if (!programDir.empty() && !relative.empty() && *relative.begin() != "..")
        return relative.generic_string();
    return device;
}

}  // namespace

PortStatus DescribePort(const std::vector<PortEntry>& ports, const fs::path& programDir,
                        int configured, int number) {
    PortStatus status;
    status.configured = configured;
    status.number = number;
    for (const PortEntry& port : ports) {
        if (port.number == number) {
            status.device = ShownDevice(port.device, programDir);
            break;
        }
    }
    return status;
}

bool IsFallbackPort(const PortStatus& status) {
    // A zero on either side means no choice or no port, not a fall-back; configured 3 with number
    // 1 is a fall-back.
    return status.configured != 0 && status.number != 0 && status.configured != status.number;
}

std::string PortStatusLine(const PortStatus& status, const Language& language) {
    if (status.number == 0)
        return language.Text("IDS_STATUS_NO_PORT");
    const std::string name = "COM" + std::to_string(status.number);
    const std::string state = StateText(status, language);
    if (IsFallbackPort(status)) {
        return FillText(language.Text("IDS_STATUS_FALLBACK"),
                        {std::to_string(status.configured), name, status.device, state});
    }
    return FillText(language.Text("IDS_STATUS_PORT"), {name, status.device, state});
}

}  // namespace kov
