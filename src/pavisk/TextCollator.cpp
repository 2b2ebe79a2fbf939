#include "pavisk/TextCollator.h"

namespace TextCollator {

QCollator forLocale(const QLocale &locale) {
    const bool plain = locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage;
    QCollator collator(plain ? QLocale(QLocale::English, QLocale::UnitedStates) : locale);
    collator.setNumericMode(true);
    return collator;
}

} // namespace TextCollator
