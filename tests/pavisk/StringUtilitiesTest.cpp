/*
 * Checks the small string helpers, mainly at their edges: empty search strings, overlapping
 * matches and mixed kinds of white space.
 */
#include "pavisk/StringUtilities.h"

#include <gtest/gtest.h>

TEST(StringUtilities, ReplaceEveryOccurrence) {
    EXPECT_EQ(Strings::replace("a.b.c", ".", ""), QString("abc"));
    // Matches are taken from the left without overlap: the first two letters become b and the
    // third is left over.
    EXPECT_EQ(Strings::replace("aaa", "aa", "b"), QString("ba"));
    EXPECT_EQ(Strings::replace("abc", "", "x"), QString("abc"));
}

// An empty search string is never found, unlike with QString::contains, which returns true for it.
TEST(StringUtilities, ContainsIsLiteralAndNeverEmpty) {
    EXPECT_TRUE(Strings::contains(".c.h.", ".h."));
    EXPECT_FALSE(Strings::contains(".c.h.", ".C."));
    EXPECT_FALSE(Strings::contains("abc", ""));
}

TEST(StringUtilities, TrimAtEdges) {
    struct Case {
        QString text;
        bool alsoNewline;
        StringEdge edge;
        QString expected;
    };
    // Unless newlines are trimmed too, the final LF ends the trimming at once, so the blank in
    // front of it also stays.
    const Case cases[] = {
        {" \ta b \n", false, StringEdge::both, "a b \n"},
        {" \ta b \n", true, StringEdge::both, "a b"},
        {"\u00A0\u3000a\u2028\r\n", true, StringEdge::both, "a"},
        {" a ", false, StringEdge::start, "a "},
        {" a ", false, StringEdge::end, " a"},
        {" \n ", true, StringEdge::both, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(Strings::trim(c.text, c.alsoNewline, c.edge), c.expected);
    }
}

TEST(StringUtilities, InsertAtEdges) {
    EXPECT_EQ(Strings::insert("c", ".", StringEdge::start), QString(".c"));
    EXPECT_EQ(Strings::insert("c", ".", StringEdge::end), QString("c."));
    EXPECT_EQ(Strings::insert("c", ".", StringEdge::both), QString(".c."));
}
