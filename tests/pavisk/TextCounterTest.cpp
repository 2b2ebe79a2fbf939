/*
 * Compares a counter of characters and words with ICU's own break iterators, on chosen short
 * strings, on 1200 random ones and on ranges of a TextBuffer. The expected numbers come from
 * icuCounts rather than from literals, so a failure there means that the two disagree about a
 * boundary, and printable puts the text concerned into the trace. The last test needs no
 * reference: it checks how a cancel callback ends a count.
 */
#include "pavisk/TextCounter.h"

#include "platform/text/TextBuffer.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <unicode/ubrk.h>

namespace {

// What ICU's own iterators answer for the whole text, the reference the counter must agree with.
TextCounter::Counts icuCounts(const QString &text, const char *locale) {
    TextCounter::Counts counts;
    for (UBreakIteratorType type : {UBRK_CHARACTER, UBRK_WORD}) {
        UErrorCode status = U_ZERO_ERROR;
        // ICU keeps a pointer to these UTF-16 units instead of copying them, so the text has to
        // stay alive and unchanged until ubrk_close.
        UBreakIterator *breaker = ubrk_open(type, locale, reinterpret_cast<const UChar *>(text.utf16()),
                                            int32_t(text.size()), &status);
        EXPECT_TRUE(U_SUCCESS(status));
        // The iterator starts at offset 0 and each call gives the next boundary, so there is one
        // step per segment and none for empty text.
        while (ubrk_next(breaker) != UBRK_DONE) {
            // The rule status describes the segment that ends at the boundary just returned.
            // Spaces and punctuation stay below the limit: "a,b" has three segments but two words.
            if (type == UBRK_CHARACTER)
                ++counts.characters;
            else if (ubrk_getRuleStatus(breaker) >= UBRK_WORD_NONE_LIMIT)
                ++counts.words;
        }
        ubrk_close(breaker);
    }
    return counts;
}

QString printable(const QString &text) {
    QString shown;
    for (QChar c : text)
        shown += c.unicode() < 0x80 && c.isPrint()
                     ? QString(c)
                     : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    return shown;
}

} // namespace

TEST(TextCounter, AgreesWithICUOnTheCasesItScansAlone) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    TextCounter counter(english);
    // Many entries are near twins that differ in one rule: the comma joins digits, so "1,2,3" is
    // one word, but it splits letters, so "a,b" is two.
    const QString cases[] = {
        "",
        "_",
        "__",
        "a_",
        "_a",
        "a'b",
        "a'",
        "'a",
        "a.b",
        "a..b",
        "a.1",
        "1.a",
        "1.2",
        "1,2,3",
        "a,b",
        "1;2",
        "a:b",
        "x'y'z",
        "a  b\tc",
        "a\r\nb",
        "a\rb",
        "\r\n\r\n",
        "don't stop",
        "3.14 pi",
        "e_mail@x.y",
        "Grüße, Köln",
        "Привет, мир",
        "αβγ.δ",
        "a\u0301b",
        "a\u00b7b",
        "1\u00a02",
        "a\u0085b",
        "a\u2019b",
        "漢字かな",
        "\U0001F1EB\U0001F1F7",
    };
    for (const QString &text : cases) {
        SCOPED_TRACE(printable(text).toStdString());
        EXPECT_EQ(counter.count(text, true), icuCounts(text, "en_US"));
    }
}

// The scanner is a copy of ICU's rules for part of Unicode: random texts over that part, with
// some characters it must leave to ICU mixed in, find any rule it gets wrong.
TEST(TextCounter, AgreesWithICUOnRandomTextsInSeveralLocales) {
    // Every character here is a single UTF-16 unit, so picking by index can't cut a surrogate
    // pair. The line feed stands twice, which makes it, and CRLF with it, more frequent.
    const QString alphabet =
        QStringLiteral("aZé9_'.,;:-  \t\r\n\n\"@/\u00b7\u00e9\u0436\u03b1\u0301\u2019\u00a0\u0661");
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    QRandomGenerator random(19);
    for (const char *name : {"en_US", "sv_SE", "de_DE"}) {
        TextCounter counter{QLocale(QString::fromLatin1(name))};
        for (int round = 0; round < 400; ++round) {
            QString text;
            // The upper bound is exclusive: lengths run from 1 to 23, and empty text is left to
            // the table above.
            const int length = int(random.bounded(1, 24));
            for (int i = 0; i < length; ++i)
                text += alphabet[int(random.bounded(alphabet.size()))];
            SCOPED_TRACE(std::string(name) + " " + printable(text).toStdString());
            ASSERT_EQ(counter.count(text, true), icuCounts(text, name));
        }
    }
}

TEST(TextCounter, ASnapshotCountsAcrossPiecesAsTheWholeTextDoes) {
    // Long enough for several pieces; a CRLF, a combining mark and a word stand at every line end.
    QString text;
    while (text.size() < 300 * 1024)
        text +=
            QStringLiteral("word's 3.14 e\u0301te\r\nzweite_Zeile ") + QString::number(text.size()) + '\n';
    const TextBuffer buffer(text);
    TextCounter counter(QLocale(QLocale::English));
    const TextCounter::Counts whole = icuCounts(text, "en");
    EXPECT_EQ(counter.count(buffer, Range(0, buffer.length()), true), whole);
    // The range may start or end inside a word. Since the reference sees only the same slice, text
    // outside the range must not influence the count.
    const Range middle(1000, 200 * 1024);
    EXPECT_EQ(counter.count(buffer, middle, true), icuCounts(text.mid(1000, 200 * 1024), "en"));
    // With false as the last argument words are not counted and stay 0, while the characters must
    // be the same as before.
    EXPECT_EQ(counter.count(buffer, Range(0, buffer.length()), false),
              (TextCounter::Counts{whole.characters, 0}));
}

TEST(TextCounter, StopsWhenCancelled) {
    const TextBuffer buffer(QString(400 * 1024, QLatin1Char('a')).replace(70000, 1, QLatin1Char('\n')));
    TextCounter counter;
    int asked = 0;
    // The callback says no the first time and yes the second. The count then gives no result at
    // all, not a partial one, and doesn't ask a third time.
    EXPECT_EQ(counter.count(buffer, Range(0, buffer.length()), true, [&] { return ++asked > 1; }),
              std::nullopt);
    EXPECT_EQ(asked, 2) << "asked between pieces, not once per character";
}
