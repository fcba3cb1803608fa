/*
 * Picks the link's port, baud rate and time-out from the listed ports and the stored settings at
 * start-up.
 */
#include "app/link_setup.h"

#include <algorithm>

#include "core/link/serial_comm.h"
#include "core/store/profile.h"

namespace kov {

int ChoosePort(const std::vector<PortEntry>& table, int configured) {
    int chosen = 0;
    for (const PortEntry& entry : table) {
        chosen = entry.number;
        if (entry.number == configured)
            break;
    }
    return chosen;
}

int LinkTimeoutOf(std::string_view text) {
    return std::clamp(DecimalValue(text), kMinLinkTimeout, kMaxLinkTimeout);
}

void ApplyLinkSettings(CSerialComm& link, const std::vector<PortEntry>& ports,
                       const LinkSettings& settings) {
    // Only the first kPortTableSize (14) entries take part, so a configured port listed 15th or
    // later is never matched and the 14th entry's number is taken.
    const std::size_t count = std::min(ports.size(), kPortTableSize);
    const std::vector<PortEntry> table(ports.begin(),
                                       ports.begin() + static_cast<std::ptrdiff_t>(count));
    link.portNumber = ChoosePort(table, settings.port);
    link.baudRate = kBaudRate;
    link.timeout = LinkTimeoutOf(settings.timeoutText);
}

}  // namespace kov
