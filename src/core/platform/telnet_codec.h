#pragma once
// The telnet side of an RFC 2217 port: 0xFF data bytes doubled on the way out and undone
// on the way in, option negotiation (binary, suppress go-ahead and COM-port control
// wanted; every other option refused), and the COM-port settings of the line. Pure byte
// work, so it can be tested against scripted server bytes.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kov {

namespace telnet {
inline constexpr std::uint8_t kIac = 0xFF;
inline constexpr std::uint8_t kDont = 0xFE;
inline constexpr std::uint8_t kDo = 0xFD;
inline constexpr std::uint8_t kWont = 0xFC;
inline constexpr std::uint8_t kWill = 0xFB;
inline constexpr std::uint8_t kSb = 0xFA;
inline constexpr std::uint8_t kSe = 0xF0;
inline constexpr std::uint8_t kBinary = 0;
inline constexpr std::uint8_t kSuppressGoAhead = 3;
inline constexpr std::uint8_t kComPort = 44;
// COM-port commands from the client; the server answers each with the command + 100.
inline constexpr std::uint8_t kSetBaudRate = 1;
inline constexpr std::uint8_t kSetDataSize = 2;
inline constexpr std::uint8_t kSetParity = 3;
inline constexpr std::uint8_t kSetStopSize = 4;
inline constexpr std::uint8_t kSetControl = 5;
inline constexpr std::uint8_t kServerOffset = 100;
}  // namespace telnet

// Whether the server takes COM-port control.
enum class ComPortAnswer { kPending, kAccepted, kRefused };

class TelnetCodec {
public:
    // The bytes that open the negotiation: WILL and DO binary, WILL and DO suppress
    // go-ahead, WILL COM-port control.
    std::vector<std::uint8_t> Greeting();

    // The COM-port settings of the line: baud, 8 data bits, no parity, one stop bit, no
    // flow control. Sent once the server has accepted COM-port control.
    static std::vector<std::uint8_t> LineSettings(int baud);

    // Data on its way out with every 0xFF doubled.
    static void Escape(const std::uint8_t* data, std::size_t n, std::vector<std::uint8_t>& out);

    // Takes bytes from the server: data bytes go to data (IAC IAC as one 0xFF), telnet
    // commands are obeyed and what they ask us to answer goes to reply. A command cut
    // between two calls is completed by the next.
    void Receive(const std::uint8_t* bytes, std::size_t n, std::vector<std::uint8_t>& data,
                 std::vector<std::uint8_t>& reply);

    ComPortAnswer ComPort() const { return comPort_; }
    // The baud rate the server reported for the line after our setting, 0 before.
    int ServerBaud() const { return serverBaud_; }

private:
    enum class State { kData, kIac, kOption, kSub, kSubIac };
    void Negotiate(std::uint8_t verb, std::uint8_t option, std::vector<std::uint8_t>& reply);
    void SubNegotiation();

    static bool WeOffer(std::uint8_t option);
    static bool WeAccept(std::uint8_t option);

    State state_ = State::kData;
    std::uint8_t verb_ = 0;
    std::vector<std::uint8_t> sub_;
    // Options enabled on our side (WILL agreed) and the server's (DO agreed), and the ones
    // we asked for and wait for an answer.
    bool local_[256] = {};
    bool remote_[256] = {};
    bool askedLocal_[256] = {};
    bool askedRemote_[256] = {};
    ComPortAnswer comPort_ = ComPortAnswer::kPending;
    int serverBaud_ = 0;
};

}  // namespace kov
