#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <memory>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class DateFormat;
U_NAMESPACE_END

// The date and time of a printed page's header: the locale's medium date and short time, never a
// relative word ("today") in place of the date.
class PrintDateFormatter {
public:
    explicit PrintDateFormatter(const QLocale &locale = QLocale());
    ~PrintDateFormatter();
    PrintDateFormatter(const PrintDateFormatter &) = delete;
    PrintDateFormatter &operator=(const PrintDateFormatter &) = delete;

    // "" for an invalid date.
    QString string(const QDateTime &date) const;

private:
    std::unique_ptr<icu::DateFormat> m_format;
};
