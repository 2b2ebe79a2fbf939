/*
 * Checks that Text::convert rewrites every line terminator to the requested one and leaves other
 * characters alone, and that LineEndings::fromRawValue accepts just the range of raw values that
 * have an ending.
 */
#include "pavisk/LineEnding.h"

#include <gtest/gtest.h>

namespace {

TEST(LineEnding, ConvertsEveryTerminatorAndOnlyTerminators) {
    // All six terminators stand between single letters, so a missed or split one shows up at once.
    // CRLF counts as one: seven letters must come out with six separators.
    const QString mixed = QStringLiteral("a\nb\rc\r\nd\u0085e\u2028f\u2029g");
    const struct {
        const char *name;
        QString text;
        LineEnding to;
        QString expected;
    } cases[] = {
        {"mixed to LF", mixed, LineEnding::lf, QStringLiteral("a\nb\nc\nd\ne\nf\ng")},
        {"mixed to CRLF", mixed, LineEnding::crlf, QStringLiteral("a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng")},
        {"mixed to CR", mixed, LineEnding::cr, QStringLiteral("a\rb\rc\rd\re\rf\rg")},
        {"mixed to NEL", mixed, LineEnding::nextLine,
         QStringLiteral("a\u0085b\u0085c\u0085d\u0085e\u0085f\u0085g")},
        {"mixed to U+2028", mixed, LineEnding::lineSeparator,
         QStringLiteral("a\u2028b\u2028c\u2028d\u2028e\u2028f\u2028g")},
        {"mixed to U+2029", mixed, LineEnding::paragraphSeparator,
         QStringLiteral("a\u2029b\u2029c\u2029d\u2029e\u2029f\u2029g")},
        {"LF CR is two terminators", QStringLiteral("a\n\rb"), LineEnding::crlf,
         QStringLiteral("a\r\n\r\nb")},
        {"CRLF stays one terminator", QStringLiteral("\r\n\r\n"), LineEnding::lf, QStringLiteral("\n\n")},
        {"CR at the end", QStringLiteral("x\r"), LineEnding::lf, QStringLiteral("x\n")},
        {"terminators only at the edges", QStringLiteral("\nx\n"), LineEnding::cr, QStringLiteral("\rx\r")},
        {"no terminator", QStringLiteral("tab\tform\fvertical\v"), LineEnding::crlf,
         QStringLiteral("tab\tform\fvertical\v")},
        {"empty", QString(), LineEnding::crlf, QString()},
    };
    for (const auto &c : cases) {
        // Names the failing row, since the compared strings differ mostly in invisible characters.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text::convert(c.text, c.to), c.expected);
    }
}

// Raw values run from 0 for LF to 5 for the paragraph separator. The neighbours -1 and 6 give no
// value instead of being clamped to the nearest ending.
TEST(LineEnding, RawValuesStartAtLineFeed) {
    EXPECT_EQ(LineEndings::fromRawValue(0), LineEnding::lf);
    EXPECT_EQ(LineEndings::fromRawValue(2), LineEnding::crlf);
    EXPECT_EQ(LineEndings::fromRawValue(5), LineEnding::paragraphSeparator);
    EXPECT_EQ(LineEndings::fromRawValue(-1), std::nullopt);
    EXPECT_EQ(LineEndings::fromRawValue(6), std::nullopt);
}

} // namespace
