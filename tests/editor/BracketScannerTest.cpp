/*
 * Compares BracketScanner, which walks a text snapshot in either direction, with a plain
 * character-by-character search over the same string. The texts range from empty to 200000 units,
 * so that the walk also crosses the internal pieces of a long text.
 */
#include "editor/BracketScanner.h"

#include "platform/text/TextBuffer.h"

#include <gtest/gtest.h>

namespace {

// Every index the scanner stops at, in walking order.
std::vector<qint64> walk(const TextSnapshot &text, qint64 from, bool forward) {
    // The scanner holds its own position: each next() moves on in the chosen direction, and
    // Range::notFound ends the walk.
    BracketScanner scanner(text, from, forward, u'(', u')');
    std::vector<qint64> stops;
    for (qint64 i = scanner.next(); i != Range::notFound; i = scanner.next())
        stops.push_back(i);
    return stops;
}

// The reference result. The unit at from is itself left out, as the walk begins one step beyond
// it; from may equal the text's length, which gives nothing forward and the whole text backward.
std::vector<qint64> expectedStops(const QString &text, qint64 from, bool forward) {
    std::vector<qint64> stops;
    for (qint64 i = forward ? from + 1 : from - 1; i >= 0 && i < text.size(); i += forward ? 1 : -1) {
        if (text[int(i)] == QLatin1Char('(') || text[int(i)] == QLatin1Char(')'))
            stops.push_back(i);
    }
    return stops;
}

TEST(BracketScannerTest, StopsAtBothUnitsInWalkingOrder) {
    // A text long enough to span many chunks of the rope, with brackets across chunk borders.
    QString longText(200000, QLatin1Char('x'));
    // Odd indexes get ")" and even ones "(". Neighbours such as 4095 and 4096 put one bracket on
    // each side of a possible border, where a unit could be missed or reported twice.
    for (int i : {0, 1, 4095, 4096, 65535, 65536, 65537, 150000, 199999})
        longText[i] = i % 2 ? QLatin1Char(')') : QLatin1Char('(');
    // In the first case the brackets are at 1, 3, 5 and 6. From 3 the forward walk stops at 5 and
    // 6 and the backward walk at 1; the bracket at 3 is not reported.
    const struct {
        const char *name;
        QString text;
        qint64 from;
    } cases[] = {
        {"short, from the middle", QStringLiteral("a(b)c)(d"), 3},
        {"from the first unit", QStringLiteral("(()"), 0},
        {"from the last unit", QStringLiteral("(()"), 2},
        {"no brackets", QStringLiteral("abc"), 1},
        {"empty text", QString(), 0},
        {"long text, from the middle", longText, 65536},
        {"long text, from past the end", longText, longText.size()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TextBuffer text(c.text);
        EXPECT_EQ(walk(text, c.from, true), expectedStops(c.text, c.from, true));
        EXPECT_EQ(walk(text, c.from, false), expectedStops(c.text, c.from, false));
    }
}

} // namespace
