/*
 * Implements the program-wide card record store: one CardRecords object, created on first use,
 * that holds both tables, the whole-screen size and the parsed defaults. Each public method takes
 * the mutex before touching the tables. Lookups hand out copies rather than references, so callers
 * can keep them after the lock is released. Until Load has built the tables, every lookup finds
 * nothing.
 */
#include "core/store/card_records.h"

namespace kov {

CardRecords& CardRecords::Instance() {
    // A function-local static is created once, on first call, and its creation is thread-safe in
    // C++11 and later.
    static CardRecords records;
    return records;
}

bool CardRecords::Load(const CardConfiguration& config, const std::filesystem::path& programDir,
                       const std::string& defaultsFile) {
    auto lock = Lock();
    defaultsFile_ = defaultsFile;
    // Both reads run even when the first fails, and both run before either table is built. Each
    // table is then built from whatever defaults its reader holds.
    const bool inputRead = inputIni_.ReadFile(programDir, defaultsFile);
    const bool outputRead = outputIni_.ReadFile(programDir, defaultsFile);
    input.Build(config.inputCards, inputIni_.defaults);
    output.Build(config.outputCards, outputIni_.defaults);
    return inputRead && outputRead;
}

void CardRecords::Release() {
    auto lock = Lock();
    input.Release();
    output.Release();
}

std::optional<InputCardRecord> CardRecords::InputCopy(int cardId) const {
    auto lock = Lock();
    const InputCardRecord* record = input.Find(cardId);
    return record ? std::optional(*record) : std::nullopt;
}

std::optional<OutputCardRecord> CardRecords::OutputCopy(int cardId) const {
    auto lock = Lock();
    const OutputCardRecord* record = output.Find(cardId);
    return record ? std::optional(*record) : std::nullopt;
}

std::optional<InputCardRecord> CardRecords::InputCopyOrFirst(int cardId) const {
    // Returns before locking because InputCopy takes the lock itself; locking here first would
    // deadlock on the non-recursive mutex.
    if (cardId != 0)
        return InputCopy(cardId);
    auto lock = Lock();
    // Build keeps the configuration's order, so index 0 is the input card in the lowest slot.
    return input.Count() ? std::optional(input.At(0)) : std::nullopt;
}

std::optional<OutputCardRecord> CardRecords::OutputCopyOrFirst(int cardId) const {
    if (cardId != 0)
        return OutputCopy(cardId);
    auto lock = Lock();
    return output.Count() ? std::optional(output.At(0)) : std::nullopt;
}

bool CardRecords::EditInput(int cardId, const std::function<void(InputCardRecord&)>& change) {
    auto lock = Lock();
    InputCardRecord* record = input.Find(cardId);
    // change runs while the lock is held, so it must not call back into CardRecords or it will
    // deadlock.
    if (record)
        change(*record);
    return record != nullptr;
}

bool CardRecords::EditOutput(int cardId, const std::function<void(OutputCardRecord&)>& change) {
    auto lock = Lock();
    OutputCardRecord* record = output.Find(cardId);
    if (record)
        change(*record);
    return record != nullptr;
}

RecordsSnapshot CardRecords::Snapshot() const {
    auto lock = Lock();
    return {input.Records(), output.Records(), screen};
}

WholeScreen CardRecords::ScreenCopy() const {
    const auto lock = Lock();
    return screen;
}

InputCardRecord CardRecords::InputDefault() const {
    const auto lock = Lock();
    return input.Default();
}

OutputCardRecord CardRecords::OutputDefault() const {
    const auto lock = Lock();
    return output.Default();
}

void CardRecords::SetScreen(const WholeScreen& size) {
    const auto lock = Lock();
    screen = size;
}

void CardRecords::Restore(const RecordsSnapshot& snapshot) {
    const auto lock = Lock();
    // The vectors are replaced whole, discarding any records the tables gained or lost since the
    // snapshot was taken.
    input.Records() = snapshot.inputs;
    output.Records() = snapshot.outputs;
    screen = snapshot.screen;
}

}  // namespace kov
