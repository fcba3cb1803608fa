/*
 * Builds the five column texts of an offline schedule row from a task, or the placeholder row for
 * a task that could not be read.
 */
#include "core/schedule/offline_task_rows.h"

#include "core/schedule/period_text.h"
#include "core/store/language.h"
#include "core/store/names.h"

namespace kov {
namespace {

// Any cycle other than daily, once or weekly, including 0, shows the invalid text.
std::string CycleText(int cycle, const Language& language) {
    switch (cycle) {
        case kCycleDaily:
            return language.Named("IDS_EVERYDAY");
        case kCycleOnce:
            return language.Named("IDS_ONCE");
        case kCycleWeekly:
            return language.Named("IDS_EVERYWEEK");
        default:
            return language.Named("IDS_INVALID");
    }
}

}  // namespace

OfflineRowTexts OfflineTaskRow(const OfflineTask& task, int row, const Language& language,
                               const Names* names) {
    // The first column is the list row passed in, not task.index; without names, the template
    // column is the bare number.
    const std::string number = std::to_string(task.templateNumber);
    return {std::to_string(row), CycleText(task.cycle, language), PeriodTextOf(task, language),
            TimeOfDayText(task.hour, task.minute, task.second),
            names == nullptr ? number
                             : WithName(number, names->Template(task.templateNumber), language)};
}

OfflineRowTexts UnreadTaskRow(int row, const Language& language) {
    return {std::to_string(row), language.Named("IDS_OFFLINE_NOT_READ_ROW"), {}, {}, {}};
}

}  // namespace kov
