#pragma once
// The port behind a port number of the port list: a serial device (a ports/ link, a
// kernel serial port) or a network port (a ports/ file naming tcp:// or rfc2217://).
// Which one is settled at every Open, so an entry changed meanwhile takes effect then.

#include <filesystem>

#include "core/platform/network_port.h"
#include "core/platform/posix_serial_port.h"

namespace kov {

class SystemPort final : public SerialPort {
public:
    explicit SystemPort(std::filesystem::path programDir);
    ~SystemPort() override;

    bool Open(int port, int baud, int timeout) override;
    bool Reopen(int port, int baud, int timeout) override;
    void Close() override;
    bool IsOpen() const override { return active_->IsOpen(); }
    int LastOpenError() const override { return active_->LastOpenError(); }
    std::string LastOpenReason() const override { return active_->LastOpenReason(); }
    std::size_t WriteSome(const std::uint8_t* data, std::size_t n) override {
        return active_->WriteSome(data, n);
    }
    std::size_t ReadSome(std::uint8_t* buffer, std::size_t n) override {
        return active_->ReadSome(buffer, n);
    }
    void FlushInput() override { active_->FlushInput(); }
    bool HungUp() const override { return active_->HungUp(); }

private:
    std::filesystem::path programDir_;
    PosixSerialPort serial_;
    NetworkPort network_;
    SerialPort* active_;
};

}  // namespace kov
