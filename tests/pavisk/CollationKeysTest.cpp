#include "pavisk/CollationKeys.h"

#include "pavisk/TextCollator.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {

// The strings in the order a stable sort by the collator's own comparison gives.
QStringList byCollator(QStringList strings, const QCollator &collator, bool reverse) {
    std::stable_sort(strings.begin(), strings.end(), [&](const QString &a, const QString &b) {
        return reverse ? collator.compare(b, a) < 0 : collator.compare(a, b) < 0;
    });
    return strings;
}

QStringList byKeys(const QStringList &strings, const QCollator &collator, bool reverse) {
    QVector<QStringView> views;
    for (const QString &string : strings)
        views.append(string);
    QStringList ordered;
    for (qsizetype index : CollationKeys(views, collator).stableOrder(reverse))
        ordered.append(strings[int(index)]);
    return ordered;
}

// Words over letters the locales order differently, with case, accents, digits, punctuation, blanks,
// an ignorable control character (so different strings the collator holds equal, which keep their
// order), long shared beginnings (keys compared past their first parts) and repeats.
QStringList words(int count, unsigned seed) {
    const QStringList pieces{"a",      "A",      "b",      "z",         "\u00E4", "\u00C4", "o",
                             "\u00F6", "e",      "\u00E9", "ss",        "\u00DF", "ch",     "1",
                             "9",      "10",     "007",    " ",         "\t",     "-",      ".",
                             "\u0001", "\u044F", "\u65E5", "\U0001F600"};
    std::mt19937 random(seed);
    QStringList made;
    for (int i = 0; i < count; ++i) {
        if (i > 0 && random() % 5 == 0) {
            made.append(made[int(random() % made.size())]);
            continue;
        }
        QString word = random() % 4 == 0 ? QString(24, QLatin1Char(' ')) : QString();
        for (int length = int(random() % 7); length > 0; --length)
            word += pieces[int(random() % pieces.size())];
        made.append(word);
    }
    return made;
}

TEST(CollationKeys, OrderAsTheCollatorComparesInEveryLocale) {
    const QStringList strings = words(3000, 3) + QStringList{"", "", "\u0001", "x9", "x10", "x010"};
    for (const QLocale &locale :
         {QLocale(QLocale::English, QLocale::UnitedStates), QLocale::c(),
          QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::Swedish, QLocale::Sweden),
          QLocale(QLocale::Chinese, QLocale::Taiwan)}) {
        const QCollator collator = TextCollator::forLocale(locale);
        for (bool reverse : {false, true}) {
            SCOPED_TRACE(qPrintable(locale.name() + (reverse ? " descending" : " ascending")));
            EXPECT_EQ(byKeys(strings, collator, reverse), byCollator(strings, collator, reverse));
        }
    }
}

// Long lists make their keys on several threads; the order is the same.
TEST(CollationKeys, LongListsOrderAsShortOnes) {
    const QStringList strings = words(120'000, 5);
    const QCollator collator = TextCollator::forLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(byKeys(strings, collator, false), byCollator(strings, collator, false));
}

} // namespace
