#include "core/store/card_defaults.h"

#include "core/store/file_io.h"
#include "core/store/profile.h"
#include "core/store/record_fields.h"

namespace kov {
namespace {

constexpr std::size_t kValueBuffer = 5;  // four characters

// Reads every field that has a place in the defaults file as a number. A missing or
// malformed value reads as 0; a resolution code that is not in the table keeps the entry
// the record had.
template <class Record>
void ReadDefaults(const std::filesystem::path& path, std::span<const RecordField<Record>> fields,
                  Record& record, WholeScreen& screen) {
    for (const RecordField<Record>& field : fields) {
        if (field.defaults.section.empty())
            continue;
        int number =
            ReadProfileInt(path, field.defaults.section, field.DefaultsName(), kValueBuffer);
        if (field.defaults.lowByte)
            number = static_cast<std::uint8_t>(number);
        StoreNumber(record, field, number, screen);
    }
    record.colorTemperatureText = kStandardColorTemperatureText;
}

}  // namespace

bool InputCardIni::ReadFile(const std::filesystem::path& programDir, const std::string& file) {
    const auto path = programDir / file;
    if (!IsReadable(path))
        return false;
    WholeScreen unused;  // input cards hold no whole-screen field
    ReadDefaults(path, InputRecordFields(), defaults, unused);
    return true;
}

bool OutputCardIni::ReadFile(const std::filesystem::path& programDir, const std::string& file) {
    const auto path = programDir / file;
    if (!IsReadable(path))
        return false;
    ReadDefaults(path, OutputRecordFields(), defaults, screen_);
    return true;
}

}  // namespace kov
