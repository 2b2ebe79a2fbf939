/*
 * Looks up translations and fills placeholders with ready-made strings. The format is translated
 * first, so the placeholders of the translation are the ones that count, and they take the
 * arguments strictly from left to right.
 */
#include "platform/core/Localized.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

namespace {
// Length of the integer conversion at `position` (just after "%"), 0 when there is none.
int integerConversionLength(const QString &format, int position) {
    static const char *const conversions[] = {"lld", "llu", "ld", "lu", "zd", "zu", "d", "i", "u"};
    for (const char *conversion : conversions) {
        const QLatin1String text(conversion);
        if (QStringView(format).mid(position).startsWith(text))
            return text.size();
    }
    return 0;
}
} // namespace

QString LString(const QString &text) {
    return QCoreApplication::translate("Tervane", text.toUtf8().constData());
}

QString LInt(qint64 number) {
    return QLocale().toString(number);
}

QString LFStringList(const QString &format, std::initializer_list<QString> arguments) {
    const QString localized = LString(format);
    auto next = arguments.begin();
    QString result;
    result.reserve(localized.size());
    for (int i = 0; i < localized.size(); ++i) {
        const QChar c = localized.at(i);
        // A "%" at the very end has nothing to introduce and is copied.
        if (c != u'%' || i + 1 == localized.size()) {
            result += c;
            continue;
        }
        if (localized.at(i + 1) == u'%') {
            result += u'%';
            ++i;
            continue;
        }
        const int length = localized.at(i + 1) == u'@' ? 1 : integerConversionLength(localized, i + 1);
        // An unknown conversion or one without an argument stays as written: "%@ of %d" with just
        // "3" gives "3 of %d".
        if (length == 0 || next == arguments.end()) {
            result += c;
            continue;
        }
        result += *next++;
        // Lands on the conversion's last character, and the loop steps past it. Inserted text is
        // not scanned again, so a "%" in an argument is kept.
        i += length;
    }
    return result;
}
