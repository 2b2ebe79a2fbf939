#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// Dates and times in the user's locale and time zone.
class DateFormatter {
public:
    DateFormatter(QLocale::FormatType dateStyle, QLocale::FormatType timeStyle,
                  const QLocale &locale = QLocale())
        : m_dateStyle(dateStyle)
        , m_timeStyle(timeStyle)
        , m_locale(locale) {}

    // "" for an invalid date.
    QString string(const QDateTime &date) const;

private:
    QLocale::FormatType m_dateStyle;
    QLocale::FormatType m_timeStyle;
    QLocale m_locale;
};

namespace Date {
// The long date and the short time, as file dates are shown everywhere.
DateFormatter standardDateFormatter();
} // namespace Date
