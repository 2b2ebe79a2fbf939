/*
 * Checks word and character counts of short texts against literal numbers. Only the word count is
 * given a locale.
 */
#include "pavisk/TextCounts.h"

#include <gtest/gtest.h>

TEST(TextCounts, WordsAreRunsOfLettersAndDigits) {
    struct Case {
        QString text;
        qint64 words;
    };
    // The point in "3.14" joins its digits into one word, a dash between spaces is none, and both
    // CRLF and U+2028 separate words.
    const Case cases[] = {
        {"", 0},           {"Hello, world!", 2}, {"don't stop", 2},
        {"3.14 is pi", 3}, {" \u2014 ", 0},      {"a\r\nb\u2028c", 3},
    };
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(TextCounts::wordCount(c.text, english), c.words);
    }
}

TEST(TextCounts, CharactersAreGraphemeClusters) {
    struct Case {
        QString text;
        qint64 characters;
    };
    // CRLF is a single cluster, so "a\r\nb" has 3 characters in 4 UTF-16 units.
    const Case cases[] = {
        {"", 0},
        {"e\u0301", 1},
        {"\U0001F1EB\U0001F1F7", 1},       // a flag: two regional indicators
        {"\U0001F469\u200D\U0001F4BB", 1}, // a ZWJ sequence
        {"a\r\nb", 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(TextCounts::characterCount(c.text), c.characters);
    }
}
