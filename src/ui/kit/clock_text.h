#pragma once
// The date and time as the main window's clock field and the schedule runner show them.

#include <QString>

class QDateTime;

namespace kov::ui {

// "2026/3/7 09:05:00": year, month and day without leading zeros, the time with them.
QString ClockText(const QDateTime& time);

}  // namespace kov::ui
