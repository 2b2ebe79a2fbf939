/*
 * Tests completion from the words of a document in the two steps a caller takes: partialWordBefore
 * finds the range being typed, and completions collects longer words that start with it. Both read
 * a snapshot of a TextBuffer.
 */
#include "platform/text/DocumentWords.h"

#include "platform/text/TextBuffer.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// "|" marks the caret in the text.
struct Completion {
    const char *name;
    QString marked;
    qint64 reach;
    QStringList words;
};

TEST(DocumentWordsTest, WordsStartingWithThePartialWordComeNearestFirst) {
    // Distance is the gap between a word and the partial word. In the first case "seconds" and
    // "section" are both 1 away and 'o' sorts before 't'; "secret" and "secrets" are both 9 away,
    // and "second" is 16. In the case cut by the edge, "seconds" starts 8 characters before "sec",
    // so a reach of 6 ends inside it.
    const Completion cases[] = {
        {"before and after, nearest first; at equal gaps in the order of their units",
         "second secret seconds sec| section secrets",
         DocumentWords::reach,
         {"seconds", "section", "secret", "secrets", "second"}},
        {"each word once, at its nearest place",
         "secret x sec| y second secret",
         DocumentWords::reach,
         {"second", "secret"}},
        {"the word itself and shorter words are no completions", "sec se sec| sec", DocumentWords::reach, {}},
        {"case as typed", "Second second Sec|", DocumentWords::reach, {"Second"}},
        {"identifiers with underscores and digits",
         "max_value2 maxLength ma|",
         DocumentWords::reach,
         {"maxLength", "max_value2"}},
        {"the caret inside a word completes its start; the word itself is not offered",
         "secondary sec|ret",
         DocumentWords::reach,
         {"secondary"}},
        {"beyond the reach nothing is read", "second                    sec|", 10, {}},
        {"a word cut by the reach's edge is no word", "seconds sec|", 6, {}},
        {"letters beyond ASCII", "stra\u00DFe stra|", DocumentWords::reach, {"stra\u00DFe"}},
    };
    for (const Completion &c : cases) {
        SCOPED_TRACE(c.name);
        // The marker's index is the caret's position once the marker is removed, as only later
        // characters shift.
        const qint64 caret = c.marked.indexOf(QLatin1Char('|'));
        const TextBuffer buffer(QString(c.marked).remove(QLatin1Char('|')));
        const Range partial = DocumentWords::partialWordBefore(buffer.snapshot(), caret);
        EXPECT_EQ(DocumentWords::completions(buffer.snapshot(), partial, c.reach), c.words);
    }
}

TEST(DocumentWordsTest, PartialWordIsTheWordCharactersBeforeTheCaret) {
    const TextBuffer buffer(QStringLiteral("a.sec_2 (x"));
    struct Case {
        qint64 caret;
        Range partial;
    };
    // Characters after the caret do not count: at 4, inside "sec_2", only "se" is taken. Right
    // after the dot, the range is empty and sits at the caret.
    const Case cases[] = {
        {7, Range(2, 5)}, {4, Range(2, 2)}, {2, Range(2, 0)}, {10, Range(9, 1)}, {0, Range(0, 0)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caret);
        EXPECT_EQ(DocumentWords::partialWordBefore(buffer.snapshot(), c.caret), c.partial);
    }
    // A run longer than any word is not completed.
    const TextBuffer run(QString(int(DocumentWords::longestPartialWord) + 1, QLatin1Char('a')));
    EXPECT_EQ(DocumentWords::partialWordBefore(run.snapshot(), run.snapshot().length()).length, 0);
}

} // namespace
