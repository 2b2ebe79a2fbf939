/*
 * Exercises list lookup, removal and record sorting on small literal lists, checking that bad
 * indexes and missing elements give an empty answer or leave the list alone.
 */
#include "pavisk/Collections.h"

#include <QStringList>
#include <QVariantMap>
#include <gtest/gtest.h>

TEST(Collections, SafeAtGivesNoneOutsideTheList) {
    const QStringList list{"a", "b"};
    EXPECT_EQ(Collections::safeAt(list, 1), QString("b"));
    EXPECT_EQ(Collections::safeAt(list, -1), std::nullopt);
    // Index 2 equals the size, so this is the first position past the end.
    EXPECT_EQ(Collections::safeAt(list, 2), std::nullopt);
    EXPECT_EQ(Collections::safeAt(QStringList(), 0), std::nullopt);
}

TEST(Collections, RemoveTakesOutTheFirstEqualElementOnly) {
    QStringList list{"a", "b", "b"};
    EXPECT_TRUE(Collections::remove(list, QString("b")));
    EXPECT_EQ(list, QStringList({"a", "b"}));
    EXPECT_FALSE(Collections::remove(list, QString("c")));
    EXPECT_EQ(list, QStringList({"a", "b"}));
}

TEST(Collections, SortDictionariesCollatesNamesAndPutsOthersLast) {
    const auto record = [](const QString &key, const QVariant &value) {
        return QVariant(QVariantMap{{key, value}});
    };
    // Runs of digits compare by value (9 before 10), case does not separate "Alpha" from the other
    // alphas, and É files under e, after "beta". The three entries without a text name, the number
    // 7 included, follow in their input order.
    const QVariantList records{record("name", "beta"),       record("other", 1),
                               record("name", "alpha 10"),   QVariant("not a record"),
                               record("name", "\u00C9mile"), record("name", "Alpha"),
                               record("name", "alpha 9"),    record("name", 7)};
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QVariantList sorted = Collections::sortDictionaries(records, Const::Key::name, english);
    // A record lacking the key shows as "-", and an entry that is no map converts to an empty map
    // and shows as itself.
    QStringList names;
    for (const QVariant &entry : sorted)
        names.append(entry.toMap().value("name", entry.toMap().isEmpty() ? entry : QVariant("-")).toString());
    EXPECT_EQ(names,
              QStringList({"Alpha", "alpha 9", "alpha 10", "beta", "\u00C9mile", "-", "not a record", "7"}));

    const QVariantList byText{record("text", "b"), record("text", "a")};
    EXPECT_EQ(Collections::sortDictionaries(byText, "text", english),
              QVariantList({record("text", "a"), record("text", "b")}));
}
