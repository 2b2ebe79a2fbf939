#include "platform/text/SpellChecker.h"

#include <gtest/gtest.h>

namespace {
TEST(SpellCheckerTest, FindsMisspelledWordsAndSkipsNumbers) {
    SpellChecker checker;
    if (!checker.isAvailable())
        GTEST_SKIP() << "no en_US Hunspell dictionary";
    const QString text = QStringLiteral("Teh cat sat on teh mat, 2nd time, naive cafe.");
    EXPECT_EQ(checker.misspelledRanges(text, 100), (QList<Range>{Range(100, 3), Range(115, 3)}));
    EXPECT_EQ(checker.isCorrect(u"running"), true);
    EXPECT_EQ(checker.isCorrect(u"runnning"), false);
}

TEST(SpellCheckerTest, MissingDictionaryChecksNothing) {
    SpellChecker checker(QStringLiteral("xx_NOPE"));
    EXPECT_EQ(checker.isAvailable(), false);
    EXPECT_EQ(checker.misspelledRanges(u"Teh", 0), QList<Range>());
}
} // namespace
