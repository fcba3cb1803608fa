#pragma once
// What a frame on the line means, in words: the 13-byte command frames the program sends and
// the 25-, 26- and 29-byte replies it reads. One wording for the monitor window, the command
// log reader and the virtual device's console.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/link/frame.h"

namespace kov {

// E.g. "set capture window input card 129: x=1920 y=0 w=1920 h=1080", "recall template 15",
// "read clock of mother board 0". The checksum is not looked at.
std::string DescribeCommand(const CommandFrame& frame);

// Any bytes seen on the line: a command frame (with "bad checksum" in front when byte 12 is
// wrong), a reply by its length (clock, card detection, offline task), a reply that fails its
// checks, "no reply" for nothing at all, and a note for bytes that are neither.
std::string DescribeBytes(std::span<const std::uint8_t> bytes);

// Bytes as upper-case hex pairs separated by blanks.
std::string HexOf(std::span<const std::uint8_t> bytes);

// The catalogue name of a command code ("Set capture window / picture-2 window"), or
// nothing for a code the catalogue does not have.
std::optional<std::string_view> CommandName(std::uint8_t code);

// The command codes of the catalogue in ascending order.
std::span<const std::uint8_t> CatalogueCodes();

// The command a run of bytes belongs to: byte 3 of a command frame; for a reply, the command
// that asks for it (0x00 for the clock and task replies, 0x20 for card detection).
std::optional<std::uint8_t> CommandOfBytes(std::span<const std::uint8_t> bytes);

}  // namespace kov
