/*
 * Converts to local time before splitting date from time, since the conversion can move a moment
 * to another day.
 */
#include "pavisk/DateFormatter.h"

QString DateFormatter::string(const QDateTime &date) const {
    if (!date.isValid())
        return QString();
    const QDateTime local = date.toLocalTime();
    return m_locale.toString(local.date(), m_dateStyle) + u' ' + m_locale.toString(local.time(), m_timeStyle);
}

namespace Date {

DateFormatter standardDateFormatter() {
    return DateFormatter(QLocale::LongFormat, QLocale::ShortFormat);
}

} // namespace Date
