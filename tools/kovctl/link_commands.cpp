/*
 * Runs the commands that talk to the rack over the link: listing serial ports, sending a raw
 * frame, detecting the cards, and reading or setting the device clock. Each command checks its
 * arguments first, so a usage error returns kExitUsage before any port is opened. It then gets the
 * link from Context (OpenLink, or OpenBoard when the mother board address is needed) and hands the
 * exchange to the core link functions. Failed exchanges go through Context::FailExchange, which
 * reports a disconnect in place of the message when the device went away. ParseNumber is shared
 * with the other commands for range-checked decimal arguments.
 */
#include "link_commands.h"

#include <charconv>
#include <ctime>
#include <iostream>

#include "app/device_queries.h"
#include "core/link/commands.h"
#include "core/link/exchange.h"
#include "core/platform/port_list.h"

namespace kovctl {
namespace {

// Accepts exactly one hex byte, with no prefix and nothing after it: "7f" gives 0x7F, "100" is
// refused by the 0xFF bound, and "7g" or "0x7f" are refused because parsing stops before the end
// of the text.
std::optional<std::uint8_t> ParseHexByte(const std::string& text) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || value > 0xFF) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(value);
}

}  // namespace

// Decimal only, and the whole text must be the number: "12a" and "" fail, "300" fails when high is
// 255, and a value too large for int fails through the error code rather than wrapping.
std::optional<int> ParseNumber(const std::string& text, int low, int high) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

int RunPorts(Context& context) {
    std::vector<kov::PortEntry> ports;
    kov::EnumerateComPorts(context.Dir(), ports);
    for (const kov::PortEntry& port : ports) {
        std::cout << port.number << '\t' << port.name << '\t' << port.device << '\n';
    }
    // An empty list still exits with kExitOk; the note goes to stderr, so stdout stays empty.
    if (ports.empty())
        std::cerr << "kovctl: no serial ports found\n";
    return kExitOk;
}

int RunSend(Context& context, const std::vector<std::string>& bytes) {
    // The count is checked before any byte is parsed, so a short command line is reported as a
    // count error rather than a bad byte.
    if (bytes.size() != 10)
        return WrongArguments("send needs 10 bytes, got " + std::to_string(bytes.size()));
    kov::CommandFrame frame = kov::BlankFrame();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto value = ParseHexByte(bytes[i]);
        // The byte is numbered i + 2 to match its place in the frame: the first argument is
        // reported as byte 2.
        if (!value)
            return WrongArguments("send: byte " + std::to_string(i + 2) + " \"" + bytes[i] +
                                  "\" is not a hex byte 00-FF");
        // Argument i fills frame position 2 + i, so the ten arguments fill positions 2 to 11, e.g.
        // the tenth (i = 9) goes to frame[11]; BlankFrame supplies every other position.
        frame[2 + i] = *value;
    }
    kov::CSerialComm* link = context.OpenLink();
    if (link == nullptr)
        return kExitFailed;
    if (!kov::SendCommand(*link, frame))
        return context.FailExchange("write failed: the port took fewer than 13 bytes");
    // Prints the frame held by the link after the send, not the local copy.
    std::cout << "sent" << kov::FrameHex(link->frame) << '\n';
    return kExitOk;
}

int RunDetect(Context& context) {
    kov::CSerialComm* link = context.OpenLink();
    if (link == nullptr)
        return kExitFailed;
    kov::SlotIds ids{};
    switch (kov::DetectCards(*link, ids)) {
        case kov::DetectResult::kNotSent:
            return context.FailExchange("write failed: the detect frame was not sent");
        case kov::DetectResult::kNoValidReply:
            return context.FailExchange("no reply: no valid status reply after " +
                                        std::to_string(kov::kStatusReplyAttempts) +
                                        " attempts (bad checksum or silent device)");
        case kov::DetectResult::kOk:
            break;
    }
    for (int slot = 0; slot < kov::kSlotCount; ++slot) {
        // Slots are shown from 1, so ids[0] prints as "slot 1"; the cast makes the byte print as a
        // number rather than a character.
        std::cout << "slot " << slot + 1 << ": " << static_cast<int>(ids[slot]) << '\n';
    }
    return kExitOk;
}

int RunClock(Context& context, const std::string& action) {
    // The action is checked before OpenBoard, so a misspelt action never opens the port.
    if (action != "get" && action != "set")
        return WrongArguments("clock wants get or set, got \"" + action + "\"");
    const auto board = context.OpenBoard();
    if (!board)
        return kExitFailed;
    kov::CSerialComm* link = &board->link;
    const std::uint8_t mb = board->address;
    if (action == "set") {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // tm_year counts from 1900 and tm_mon from 0, so tm_year 126 and tm_mon 11 become year
        // 2026 and month 12.
        const kov::ClockTime time{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                  local.tm_hour,        local.tm_min,     local.tm_sec};
        if (!kov::SetDeviceClock(*link, mb, time))
            return context.FailExchange("write failed: clock frame not sent");
        std::cout << "device clock set to " << kov::FormatClock(time) << '\n';
        return kExitOk;
    }
    // Reached only for "get": the "set" branch always returns above.
    const auto time = kov::ReadDeviceClock(*link, mb);
    if (!time)
        return context.FailExchange(
            "no reply: the device clock could not be read (no reply or bad checksum)");
    std::cout << kov::FormatClock(*time) << '\n';
    return kExitOk;
}

}  // namespace kovctl
