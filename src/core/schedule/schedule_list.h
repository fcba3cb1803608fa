#pragma once
// The texts of the schedule list that the editor, the runner window and kovctl show: one
// row of six columns per entry. They are for reading only; schedule files keep the
// entries' codes.

#include <array>
#include <string>

#include "core/schedule/schedule_entry.h"
#include "core/store/language.h"
#include "core/store/names.h"

namespace kov {

inline constexpr std::array<const char*, 6> kScheduleColumnKeys = {
    "IDS_SCHEDULE_ID",   "IDS_SCHEDULE_CYCLE",  "IDS_SCHEDULE_PERIOD",
    "IDS_SCHEDULE_TIME", "IDS_SCHEDULE_METHOD", "IDS_SCHEDULE_DESCRIBE"};
inline constexpr std::array<int, 6> kEditorColumnWidths = {40, 90, 180, 80, 80, 300};
inline constexpr std::array<int, 6> kRunnerColumnWidths = {40, 90, 80, 80, 80, 250};

using ScheduleRow = std::array<std::string, 6>;

// Number (EntryNumber), cycle, period, time, method and description of the entry at
// `index` (from 0) of the schedule. The description names the card and the picture by the
// language's texts, and the card by its name too when names are given and it has one.
ScheduleRow ScheduleRowTexts(int index, const ScheduleEntry& entry, const Language& language,
                             const Names* names = nullptr);

// The card's internal name: "InPutCard<n>" (card ID less 128) for an input card,
// "OutPutCard<n>" for an output card.
std::string ScheduleCardName(int cardKey);

// The card as an operator reads it: the language's IDS_SCHEDULE_INPUTCARD with the card ID
// less 128, or IDS_SCHEDULE_OUTPUTCARD with the card ID ("Input card 1", "输入卡1"); the
// internal name when the language file lacks the text. With names, a named card has its
// name after it ("Input card 1: Camera 1").
std::string ScheduleCardText(int cardKey, const Language& language, const Names* names = nullptr);

// The picture as an operator reads it: IDS_SCHEDULE_PICTURE with its number ("Picture 2",
// "画面2"); "Picture<n>" when the language file lacks the text.
std::string SchedulePictureText(int picture, const Language& language);

// Text for the time of an entry: "HH:MM:SS".
std::string ScheduleTimeText(const ScheduleEntry& entry);

}  // namespace kov
