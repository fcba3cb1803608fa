/*
 * Routes each port call to either the POSIX serial port or the network port. The choice is made
 * from the device of the port number each time a port is opened.
 */
#include "core/platform/system_port.h"

#include "core/platform/port_list.h"

namespace kov {

SystemPort::SystemPort(std::filesystem::path programDir)
    : programDir_(std::move(programDir)), serial_(programDir_), active_(&serial_) {}

SystemPort::~SystemPort() = default;

bool SystemPort::Open(int port, int baud, int timeout) {
    Close();
    const std::string device = PortDevicePath(programDir_, port);
    if (const auto address = ParseNetworkAddress(device)) {
        active_ = &network_;
        return network_.OpenAddress(*address, baud, timeout);
    }
    active_ = &serial_;
    return serial_.Open(port, baud, timeout);
}

bool SystemPort::Reopen(int port, int baud, int timeout) {
    const std::string device = PortDevicePath(programDir_, port);
    if (const auto address = ParseNetworkAddress(device)) {
        // The network port is not closed here, so ReopenAddress can go on with an attempt that is
        // already under way.
        serial_.Close();
        active_ = &network_;
        return network_.ReopenAddress(*address, baud, timeout);
    }
    return Open(port, baud, timeout);
}

void SystemPort::Close() {
    // Both ports are closed whichever is active, so a switch between them leaves nothing open
    // behind.
    serial_.Close();
    network_.Close();
}

}  // namespace kov
