/*
 * Holds the parts shared by every port: an exception that carries errno and its system text, a
 * test for errors that mean a device or connection has gone, and a default LastOpenReason built
 * from LastOpenError.
 */
#include "core/platform/serial_port.h"

#include <cerrno>
#include <cstring>

namespace kov {

CSerialException::CSerialException(int error)
    : std::runtime_error(std::strerror(error)), error_(error) {}

bool IsDisconnectError(int error) {
    switch (error) {
        case EIO:
        case ENXIO:
        case ENODEV:
        case ECONNRESET:
        case ECONNABORTED:
        case EPIPE:
        case ENOTCONN:
        case ETIMEDOUT:
        case EHOSTUNREACH:
        case ENETUNREACH:
        case ENETDOWN:
            return true;
        default:
            return false;
    }
}

std::string SerialPort::LastOpenReason() const {
    const int error = LastOpenError();
    // Zero means success or an unknown reason, so it gives an empty string rather than the text of
    // strerror(0).
    return error == 0 ? std::string() : std::string(std::strerror(error));
}

bool CSerialException::GetErrorMessage(char* buffer, std::size_t size) const {
    if (buffer == nullptr || size == 0)
        return false;
    const std::string text = what();
    // With size 1 only the terminator fits, so the result is false.
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return n > 0;
}

}  // namespace kov
