/*
 * Builds the outgoing telnet control bytes and decodes the server's bytes for an RFC 2217 link.
 * Greeting opens option negotiation and marks each option it sends as asked. Receive runs a
 * byte-level state machine whose state carries over between calls: it passes data bytes on, hands
 * WILL, WONT, DO and DONT to Negotiate, and hands each completed sub-negotiation to
 * SubNegotiation. Those two update the option tables, the COM-port answer and the server's baud.
 * LineSettings and Escape produce the outgoing COM-port commands and data.
 */
#include "core/platform/telnet_codec.h"

namespace kov {
using namespace telnet;

namespace {

// A longer sub-negotiation is still consumed up to IAC SE, but its extra bytes are dropped.
constexpr std::size_t kMaxSubNegotiation = 64;

void Command(std::vector<std::uint8_t>& out, std::uint8_t verb, std::uint8_t option) {
    out.insert(out.end(), {kIac, verb, option});
}

void ComPortCommand(std::vector<std::uint8_t>& out, std::uint8_t command,
                    const std::vector<std::uint8_t>& value) {
    out.insert(out.end(), {kIac, kSb, kComPort, command});
    // The value is escaped because one of its bytes may equal IAC, as a baud byte can.
    TelnetCodec::Escape(value.data(), value.size(), out);
    out.insert(out.end(), {kIac, kSe});
}

}  // namespace

bool TelnetCodec::WeOffer(std::uint8_t option) {
    return option == kBinary || option == kSuppressGoAhead || option == kComPort;
}

bool TelnetCodec::WeAccept(std::uint8_t option) {
    return option == kBinary || option == kSuppressGoAhead;
}

std::vector<std::uint8_t> TelnetCodec::Greeting() {
    std::vector<std::uint8_t> out;
    for (const std::uint8_t option : {kBinary, kSuppressGoAhead, kComPort}) {
        Command(out, kWill, option);
        // Marking the option as asked keeps the server's agreeing DO from being answered again
        // with WILL.
        askedLocal_[option] = true;
    }
    for (const std::uint8_t option : {kBinary, kSuppressGoAhead}) {
        Command(out, kDo, option);
        askedRemote_[option] = true;
    }
    return out;
}

std::vector<std::uint8_t> TelnetCodec::LineSettings(int baud) {
    // The baud rate goes out big-endian in four bytes: 115200 becomes 00 01 C2 00.
    const auto b = static_cast<std::uint32_t>(baud);
    std::vector<std::uint8_t> out;
    ComPortCommand(out, kSetBaudRate,
                   {static_cast<std::uint8_t>(b >> 24), static_cast<std::uint8_t>(b >> 16),
                    static_cast<std::uint8_t>(b >> 8), static_cast<std::uint8_t>(b)});
    ComPortCommand(out, kSetDataSize, {8});
    ComPortCommand(out, kSetParity, {1});    // none
    ComPortCommand(out, kSetStopSize, {1});  // one stop bit
    ComPortCommand(out, kSetControl, {1});   // no flow control
    return out;
}

void TelnetCodec::Escape(const std::uint8_t* data, std::size_t n, std::vector<std::uint8_t>& out) {
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(data[i]);
        if (data[i] == kIac)
            out.push_back(kIac);
    }
}

void TelnetCodec::Receive(const std::uint8_t* bytes, std::size_t n, std::vector<std::uint8_t>& data,
                          std::vector<std::uint8_t>& reply) {
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t b = bytes[i];
        switch (state_) {
            case State::kData:
                if (b == kIac)
                    state_ = State::kIac;
                else
                    data.push_back(b);
                break;
            case State::kIac:
                // IAC IAC stands for one literal 0xFF data byte.
                if (b == kIac) {
                    data.push_back(kIac);
                    state_ = State::kData;
                } else if (b == kWill || b == kWont || b == kDo || b == kDont) {
                    verb_ = b;
                    state_ = State::kOption;
                } else if (b == kSb) {
                    sub_.clear();
                    state_ = State::kSub;
                } else {
                    state_ = State::kData;  // NOP, GA, a stray SE and the like
                }
                break;
            case State::kOption:
                Negotiate(verb_, b, reply);
                state_ = State::kData;
                break;
            case State::kSub:
                if (b == kIac)
                    state_ = State::kSubIac;
                else if (sub_.size() < kMaxSubNegotiation)
                    sub_.push_back(b);
                break;
            case State::kSubIac:
                if (b == kSe) {
                    SubNegotiation();
                    state_ = State::kData;
                } else {
                    if (b == kIac && sub_.size() < kMaxSubNegotiation)
                        sub_.push_back(kIac);
                    state_ = State::kSub;
                }
                break;
        }
    }
}

// Answers only what changes an option's state, so two agreeing sides never loop.
void TelnetCodec::Negotiate(std::uint8_t verb, std::uint8_t option,
                            std::vector<std::uint8_t>& reply) {
    switch (verb) {
        case kDo:
            // Greeting sent WILL COM-port and set askedLocal_, so the server's DO 44 sends nothing
            // back: it sets local_, clears the asked flag and records kAccepted. An unasked DO for
            // an offered option that is not yet on is answered with WILL once.
            if (WeOffer(option)) {
                if (!local_[option] && !askedLocal_[option])
                    Command(reply, kWill, option);
                local_[option] = true;
            } else {
                // A DO for any option we do not offer is refused with WONT every time it comes.
                Command(reply, kWont, option);
            }
            askedLocal_[option] = false;
            if (option == kComPort)
                comPort_ = ComPortAnswer::kAccepted;
            break;
        case kDont:
            // DONT is answered with WONT only when the option was on and we had not asked, so no
            // WONT is sent when the DONT answers our own WILL.
            if (local_[option] && !askedLocal_[option])
                Command(reply, kWont, option);
            local_[option] = false;
            askedLocal_[option] = false;
            if (option == kComPort)
                comPort_ = ComPortAnswer::kRefused;
            break;
        case kWill:
            if (WeAccept(option)) {
                if (!remote_[option] && !askedRemote_[option])
                    Command(reply, kDo, option);
                remote_[option] = true;
            } else {
                // Options we do not accept are refused with DONT, and COM-port control from the
                // server's side is one of them.
                Command(reply, kDont, option);
            }
            askedRemote_[option] = false;
            break;
        case kWont:
            if (remote_[option] && !askedRemote_[option])
                Command(reply, kDont, option);
            remote_[option] = false;
            askedRemote_[option] = false;
            break;
        default:
            break;
    }
}

void TelnetCodec::SubNegotiation() {
    // sub_ holds the option byte, then the command, then its value. Only the server's baud answer,
    // command 1 + 100 = 101, is read; anything else is ignored.
    if (sub_.size() < 2 || sub_[0] != kComPort)
        return;
    if (sub_[1] == kSetBaudRate + kServerOffset && sub_.size() >= 6) {
        // For example, sub_ = 44 101 00 01 C2 00 gives 115200.
        serverBaud_ =
            static_cast<int>((std::uint32_t{sub_[2]} << 24) | (std::uint32_t{sub_[3]} << 16) |
                             (std::uint32_t{sub_[4]} << 8) | sub_[5]);
    }
}

}  // namespace kov
