/*
 * Masks short texts in several languages and compares each result with a picture of what must be
 * hidden, character for character.
 */
#include "vintrel/CodeMask.h"

#include "platform/text/TextBuffer.h"
#include "vintrel/SyntaxProperties.h"

#include <gtest/gtest.h>

namespace {

QString maskedAs(const char *rawValue, const QString &text) {
    // An unknown name is reported but falls back to plain, so the remaining rows still run.
    const std::optional<SyntaxType> type = SyntaxType::fromRawValue(QString::fromLatin1(rawValue));
    EXPECT_NE(type, std::nullopt) << rawValue;
    TextBuffer buffer;
    buffer.append(text);
    return CodeMask::masked(buffer.snapshot(),
                            SyntaxProperties::forType(type.value_or(SyntaxType::plain)).codeMaskRules());
}

} // namespace

// What each syntax hides, as the function list sees it: "_" marks where a character became a space.
TEST(CodeMask, HidesCommentsStringsAndWhatEachLanguageKeepsApart) {
    // The rows also pin differences between languages: C blanks the lines inside a function's
    // braces where C++ keeps them, and in shell text neither "$#" starts a comment nor "1 << 2" a
    // here-document.
    const struct {
        const char *syntax;
        const char *text;
        const char *expected;
    } cases[] = {
        {"C", "a /* b; ( */ c // d\ne", "a __________ c ____\ne"},
        {"C", "s = \"x\\\"{\" ; c = '\\''", "s = ______ ; c = ____"},
        {"C", "#define F(x) \\\n  { x }\nint", "____________ _\n_______\nint"},
        {"C", "f() {\n  g() { }\n}\nh", "f() {\n_________\n}\nh"},
        {"C++", "f() {\n  g();\n}", "f() {\n  g();\n}"},
        {"Python", "def f():\n    \"\"\"def g():\n    \"\"\"\n# def h",
         "def f():\n    ___________\n_______\n_______"},
        {"Python", "x = 'a#b' # c", "x = _____ ___"},
        {"JavaScript", "a = /x'/; b = c / d / e; `t ${f}`", "a = ____; b = c / d / e; ________"},
        {"Shell script", "echo $# ${#a} 'it''s' \"q\" # c", "echo $# ${#a} _______ ___ ___"},
        {"Shell script", "cat <<-EOF\n\tdon't\n\tEOF\nf() {", "cat ______\n______\n____\nf() {"},
        {"Shell script", "x=$((1 << 2)); f() {", "x=$((1 << 2)); f() {"},
        {"Markdown", "# Title \"x\"", "# Title \"x\""},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.text);
        const QString text = QString::fromUtf8(row.text);
        QString expected = QString::fromUtf8(row.expected);
        // Guards the table itself: masking swaps characters one for one and leaves line breaks
        // alone, so a picture of another length is a typing slip.
        ASSERT_EQ(expected.size(), text.size());
        EXPECT_EQ(maskedAs(row.syntax, text).toStdString(),
                  expected.replace(QLatin1Char('_'), QLatin1Char(' ')).toStdString());
    }
}
