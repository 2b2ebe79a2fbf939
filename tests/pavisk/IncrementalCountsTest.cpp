/*
 * Drives IncrementalCounts through random edits and compares its result with a full count of the
 * same snapshot. Each step takes a request and a snapshot together, may edit the text further,
 * then counts the request and hands the result back through finished. Errors would carry over into
 * later steps, since the same counts object lives through all of them.
 */
#include "pavisk/IncrementalCounts.h"

#include "platform/text/TextBuffer.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <random>

namespace {

// Counts kept by recounting only what changed agree with a count of the whole text after every
// edit, in texts where splitting is easy (spaced Latin), hard (long lines without spaces, CJK,
// Thai) and treacherous (combining marks after spaces, CRLF pairs, emoji sequences).
class IncrementalCountsTest : public ::testing::TestWithParam<const char16_t *> {
protected:
    TextCounter counter{QLocale(QLocale::English, QLocale::UnitedStates)};

    // The reference value: counts the full range in one go, with nothing kept from earlier counts.
    TextCounter::Counts whole(const TextSnapshot &text, bool words) {
        return *counter.count(text, Range(0, text.length()), words);
    }
};

TEST_P(IncrementalCountsTest, AgreesWithAWholeCountAfterRandomEdits) {
    const QString seed = QString::fromUtf16(GetParam());
    QString start;
    // The text spans at least three split windows, so it is longer than the stretch around a
    // single edit.
    while (start.size() < 3 * IncrementalCounts::splitWindow)
        start += seed;
    TextBuffer text(start);
    IncrementalCounts counts;
    // A fixed seed makes a failing step repeatable.
    std::mt19937 random(11);
    // Several of these interact with their neighbours: "\r" may pair with a following "\n", and
    // the combining accent joins the character before it.
    const QStringList inserts{QStringLiteral("x"),  QStringLiteral(" "),     QStringLiteral("\n"),
                              QStringLiteral("\r"), QStringLiteral("\u0301"), QStringLiteral("don't "),
                              QStringLiteral("中文"), QStringLiteral("\U0001F44D\U0001F3FD"), seed.left(7)};
    for (int step = 0; step < 300; ++step) {
        // A few edits between counts, and some while a count is under way.
        const int edits = std::uniform_int_distribution<int>(0, 3)(random);
        IncrementalCounts::Request request;
        TextSnapshot requested;
        const bool words = step % 5 != 0;
        // The loop runs one pass beyond the edits, so the request is taken exactly once. With
        // edits = 2 and takeAt = 1 the order is edit, request, edit; with takeAt = 2 it comes
        // after both.
        const int takeAt = std::uniform_int_distribution<int>(0, edits)(random);
        for (int edit = 0; edit <= edits; ++edit) {
            if (edit == takeAt) {
                request = counts.request(words);
                // The snapshot must be of the same moment as the request, as later edits change
                // the live text.
                requested = text.snapshot();
            }
            if (edit == edits)
                break;
            const qint64 at = std::uniform_int_distribution<qint64>(0, text.length())(random);
            const qint64 removed = std::min<qint64>(std::uniform_int_distribution<qint64>(0, 3)(random),
                                                    text.length() - at);
            const QString inserted =
                step % 3 == 0 ? QString() : inserts[std::uniform_int_distribution<int>(0, inserts.size() - 1)(random)];
            text.replace(Range(at, removed), inserted);
            // Reported after the replacement, with the range the inserted text now occupies and
            // the new total length; the removed length follows from the change in total.
            counts.noteEdit(Range(at, inserted.size()), text.length());
        }
        const std::optional<TextCounter::Counts> counted = IncrementalCounts::count(counter, request, requested, {});
        ASSERT_TRUE(counted);
        ASSERT_EQ(*counted, whole(requested, words)) << "step " << step;
        // Edits made after the request were already noted by now, so finishing must not lose them,
        // or the next step's count would differ.
        counts.finished(requested, *counted, words);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, IncrementalCountsTest,
                         ::testing::Values(u"The quick brown fox, it's 3.14 \u2014 jumps.\n",
                                           u"averyveryverylongwordwithoutanyspacesatallinthisline",
                                           u"\u4e2d\u6587\u6587\u672c\u6ca1\u6709\u7a7a\u683c\u3002",
                                           u"\u0e20\u0e32\u0e29\u0e32\u0e44\u0e17\u0e22 \u0e44\u0e21\u0e48\u0e21\u0e35",
                                           u"e\u0301 a \u0301b\r\n\r\nx\u200d\U0001F469 \U0001F1EB\U0001F1F7 "));

} // namespace
