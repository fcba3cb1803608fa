#pragma once
// Card detection as one operation: ask the rack which card sits in which slot and keep
// the answer in "Board Config.ini".

#include <array>
#include <filesystem>

#include "app/device_queries.h"
#include "core/store/card_inventory.h"

namespace kov {

class CSerialComm;

// Detects the cards and, only when an acceptable reply arrived, writes the configuration.
struct DetectionOutcome {
    DetectResult result = DetectResult::kNotSent;
    std::array<int, kSlotCount> ids{};
    bool written = false;  // false also when the file could not be written
};
DetectionOutcome DetectAndWriteConfiguration(CSerialComm& link, const std::filesystem::path& file);

}  // namespace kov
