/*
 * Connects a link to a real SystemPort rooted at the program directory, attaches the log, sets
 * port, baud and time-out, and then opens it.
 */
#include "support/sim_link.h"

#include "app/link_setup.h"
#include "core/platform/system_port.h"

namespace kov::test {

bool OpenSimLink(CSerialComm& link, BrellLog& log, const std::filesystem::path& dir, int port,
                 int timeout) {
    link.SetPort(std::make_unique<SystemPort>(dir));
    link.SetLog(&log);
    link.portNumber = port;
    link.baudRate = kBaudRate;
    link.timeout = timeout;
    return link.Open();
}

}  // namespace kov::test
