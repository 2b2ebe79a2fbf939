#pragma once

#include <QCollator>
#include <QLocale>

namespace TextCollator {

// The collator every sorted list of the framework uses: the locale's order with numbers compared
// by value ("x9" before "x10"). The C locale, where that mode does nothing, collates as English.
QCollator forLocale(const QLocale &locale);

} // namespace TextCollator
