/*
 * Formats a date with an ICU formatter built once for the locale, and falls back on Qt when ICU
 * gave none.
 */
#include "output/PrintDateFormatter.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

PrintDateFormatter::PrintDateFormatter(const QLocale &locale)
    : m_format(icu::DateFormat::createDateTimeInstance(icu::DateFormat::kMedium, icu::DateFormat::kShort,
                                                       icu::Locale(locale.name().toLatin1().constData()))) {}

PrintDateFormatter::~PrintDateFormatter() = default;

QString PrintDateFormatter::string(const QDateTime &date) const {
    if (!date.isValid())
        return QString();
    icu::UnicodeString text;
    if (m_format)
        m_format->format(UDate(date.toMSecsSinceEpoch()), text);
    else // the locale has no patterns ICU knows: Qt's forms
        return QLocale().toString(date, QLocale::ShortFormat);
    // ICU and Qt both hold UTF-16, so the buffer is read as QChar unconverted; QString copies it
    // before `text` goes away.
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}
