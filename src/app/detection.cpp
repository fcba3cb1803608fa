/*
 * Runs DetectCards and, only on kOk, widens the byte IDs into ids and writes them. On any other
 * result ids stay zero and written stays false.
 */
#include "app/detection.h"

namespace kov {

DetectionOutcome DetectAndWriteConfiguration(CSerialComm& link, const std::filesystem::path& file) {
    DetectionOutcome outcome;
    SlotIds raw{};
    outcome.result = DetectCards(link, raw);
    if (outcome.result != DetectResult::kOk)
        return outcome;
    for (int i = 0; i < kSlotCount; ++i)
        outcome.ids[i] = raw[i];
    outcome.written = WriteCardConfiguration(file, outcome.ids);
    return outcome;
}

}  // namespace kov
