#pragma once
// Reply frames as a device sends them, for tests that play the device behind a test port.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kov::test {

// A reply of `size` bytes (25 for the clock, 29 for a task) carrying data from byte 18 on,
// with its count in byte 17 and its checksum last.
inline std::vector<std::uint8_t> Reply(std::size_t size, const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> r(size, 0);
    r[0] = 0xED;
    r[1] = 0xCB;
    r[17] = static_cast<std::uint8_t>(data.size());
    unsigned sum = r[17];
    for (std::size_t i = 0; i < data.size(); ++i)
        sum += r[18 + i] = data[i];
    r[size - 1] = static_cast<std::uint8_t>(sum);
    return r;
}

// The mother board's clock reply: 2026-12-10 01:02:03.
inline std::vector<std::uint8_t> ClockReply() {
    return Reply(25, {26, 12, 10, 1, 2, 3});
}

}  // namespace kov::test
