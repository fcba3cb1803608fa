/*
 * Formats a QDateTime with asprintf: year, month and day without padding, and hours, minutes and
 * seconds padded to two digits.
 */
#include "ui/kit/clock_text.h"

#include <QDateTime>

namespace kov::ui {

QString ClockText(const QDateTime& time) {
    const QDate d = time.date();
    const QTime t = time.time();
    return QString::asprintf("%d/%d/%d %02d:%02d:%02d", d.year(), d.month(), d.day(), t.hour(),
                             t.minute(), t.second());
}

}  // namespace kov::ui
