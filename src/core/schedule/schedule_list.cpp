/*
 * Builds the six display texts of a schedule row from an entry's codes. Each label is taken from
 * the language file, and numbered texts fall back to fixed English names when the file lacks them.
 * The card and picture texts make up the row's description and can also be called on their own.
 */
#include "core/schedule/schedule_list.h"

#include "core/schedule/period_text.h"
#include "core/store/tables.h"

namespace kov {
namespace {

std::string CycleText(const ScheduleEntry& entry, const Language& language) {
    switch (entry.cycle) {
        case kCycleDaily:
            return language.Text("IDS_EVERYDAY");
        case kCycleOnce:
            return language.Text("IDS_ONCE");
        case kCycleWeekly:
            return language.Text("IDS_EVERYWEEK");
        default:
            // An unknown cycle code shows as an empty cell, as does an unknown method in
            // MethodText.
            return {};
    }
}

std::string DescriptionText(const ScheduleEntry& entry, const Language& language,
                            const Names* names) {
    // Every method other than a channel switch, unknown codes included, shows its script path.
    if (entry.method != kMethodChannelSwitch)
        return entry.scriptPath;
    const std::string source =
        entry.cardKey >= 128 ? InputSourceLabel(entry.source) : OutputSourceLabel(entry.source);
    return source + ',' + ScheduleCardText(entry.cardKey, language, names) + ',' +
           SchedulePictureText(entry.picture, language);
}

// The language's text of key with its number, or `fallback` when the file lacks the text.
std::string NumberedText(const char* key, int number, const std::string& fallback,
                         const Language& language) {
    const std::string pattern = language.Text(key);
    // The number is the pattern's only fill value. An empty text counts as a missing key, so
    // picture 2 then falls back to "Picture2", with no space.
    return pattern.empty() ? fallback : FillText(pattern, {std::to_string(number)});
}

std::string MethodText(const ScheduleEntry& entry, const Language& language) {
    if (entry.method == kMethodScript)
        return language.Text("IDS_PROC_SCRIPT");
    return entry.method == kMethodChannelSwitch ? language.Text("IDS_CHNL") : std::string();
}

}  // namespace

std::string ScheduleCardName(int cardKey) {
    // Card 130 gives "InPutCard2"; card 5 gives "OutPutCard5".
    return cardKey >= 128 ? "InPutCard" + std::to_string(cardKey - 128)
                          : "OutPutCard" + std::to_string(cardKey);
}

std::string ScheduleCardText(int cardKey, const Language& language, const Names* names) {
    const std::string usual = cardKey >= 128 ? NumberedText("IDS_SCHEDULE_INPUTCARD", cardKey - 128,
                                                            ScheduleCardName(cardKey), language)
                                             : NumberedText("IDS_SCHEDULE_OUTPUTCARD", cardKey,
                                                            ScheduleCardName(cardKey), language);
    // Without names the language text is returned as is; otherwise WithName decides how the card's
    // stored name is attached.
    return names == nullptr ? usual : WithName(usual, names->Card(cardKey), language);
}

std::string SchedulePictureText(int picture, const Language& language) {
    return NumberedText("IDS_SCHEDULE_PICTURE", picture, "Picture" + std::to_string(picture),
                        language);
}

std::string ScheduleTimeText(const ScheduleEntry& entry) {
    return TimeOfDayText(entry.hour, entry.minute, entry.second);
}

ScheduleRow ScheduleRowTexts(int index, const ScheduleEntry& entry, const Language& language,
                             const Names* names) {
    // Index 0 is shown as "1", and the six texts follow the order of kScheduleColumnKeys.
    return {std::to_string(EntryNumber(static_cast<std::size_t>(index))),
            CycleText(entry, language),
            PeriodTextOf(entry, language),
            ScheduleTimeText(entry),
            MethodText(entry, language),
            DescriptionText(entry, language, names)};
}

}  // namespace kov
