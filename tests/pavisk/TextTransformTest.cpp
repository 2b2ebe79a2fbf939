/*
 * Checks commands that rewrite text: changes of case and diacritics, removal of line endings, and
 * insertion of snippets. Most cases run through the harness, which takes a function for the
 * region, a function for the edit, and marked texts before and after. A case in which the command
 * has nothing to do expects an empty string.
 */
#include "CommandHarness.h"
#include "pavisk/LineEndingCommands.h"
#include "pavisk/SnippetCommands.h"
#include "pavisk/StringTransform.h"

#include <gtest/gtest.h>

// Checks the values at both ends of the valid range, 0 and 4, and the ones just outside.
// Reordering the enumerators would change what a raw number means and fail here.
TEST(StringTransform, RawValuesOutsideTheCasesGiveNone) {
    EXPECT_EQ(StringTransforms::fromRawValue(0), StringTransform::upperCase);
    EXPECT_EQ(StringTransforms::fromRawValue(4), StringTransform::removeDiacritics);
    EXPECT_EQ(StringTransforms::fromRawValue(-1), std::nullopt);
    EXPECT_EQ(StringTransforms::fromRawValue(5), std::nullopt);
}

TEST(StringTransform, TransformsFollowTheLocale) {
    struct Case {
        StringTransform transform;
        QString before;
        QString after;
    };
    // The result may be longer than the input, as 6 units become 7 in "STRASSE". Capitalizing also
    // lowers the remaining letters and doesn't restart after an apostrophe. U+10428 is a surrogate
    // pair, so its capital is found only by reading a whole code point. Diacritics go whether
    // precomposed or combining.
    const Case cases[] = {
        {StringTransform::upperCase, "stra\u00DFe", "STRASSE"},
        {StringTransform::lowerCase, "\u00C0B", "\u00E0b"},
        {StringTransform::capitalize, "hello wORLD, don't", "Hello World, Don't"},
        {StringTransform::capitalize, "\U00010428x y", "\U00010400x Y"},
        {StringTransform::swapCase, "aBc", "AbC"},
        {StringTransform::removeDiacritics, "Cr\u00E8me Bru\u0302le\u0301e", "Creme Brulee"},
    };
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.before.toStdString());
        EXPECT_EQ(StringTransforms::apply(c.before, c.transform, english), c.after);
    }
    // The lambda fixes the transform, since the harness passes only the region's text and the
    // selection. The selection must grow with its text, from two characters to the three of "BSS".
    expectCases(
        StringTransforms::transformRegion,
        [](QStringView r, Range s) { return StringTransforms::transform(r, s, StringTransform::upperCase); },
        {
            {"selection, length may change", "a[b\u00DF]c", "a[BSS]c"},
            {"no selection", "a|", ""},
            {"no change", "[AB]", ""},
        });
}

TEST(LineEndingCommands, RemovesTerminatorsInSelection) {
    // The line feed after the closing bracket lies outside the selection and stays.
    expectCases(LineEndingCommands::removeLineEndingsInSelectionRegion,
                LineEndingCommands::removeLineEndingsInSelection,
                {
                    {"every kind, CRLF as one", "[a\r\nb\nc\u2029d]\ne", "[abcd]\ne"},
                    {"no selection", "a|\nb", ""},
                    {"no terminator", "[ab]", ""},
                });
    // Here each terminator character becomes one space, so CRLF gives two and the length of the
    // text doesn't change.
    EXPECT_EQ(Text::replaceLineEndingCharacters("a\r\nb\u2028"), QString("a  b "));
}

TEST(SnippetCommands, InsertsSnippetIndentedLikeItsLine) {
    struct Case {
        const char *name;
        QString snippet;
        QString before;
        QString after;
    };
    // In "  x|" the line's two leading spaces are repeated after the snippet's line break, and the
    // caret ends behind the inserted text. With "  |  x" only the two spaces before the caret
    // count as indentation, although the line has four.
    const Case cases[] = {
        {"line breaks take the indentation", "if {\n}", "  x|", "  xif {\n  }|"},
        {"line breaks take the line's CRLF", "a\nb", "  [sel]\r\n", "  a\r\n  b|\r\n"},
        {"a line without terminator keeps the snippet's", "a\r\nb", "|", "a\r\nb|"},
        {"indentation only up to the caret", "a\nb", "  |  x", "  a\n  b|  x"},
        {"empty snippet removes the selection", "", "[x]", "|"},
        {"empty snippet at a caret", "", "x|", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runCommand(c.before, SnippetCommands::insertSnippetRegion,
                             [&](QStringView r, Range s) {
                                 return SnippetCommands::insertSnippet(r, s, c.snippet);
                             }),
                  c.after);
    }
}
