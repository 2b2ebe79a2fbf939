/*
 * Runs the comment toggle over marked texts, checking when it adds or removes markers and where
 * the selection ends up.
 */
#include "pavisk/CommentCommands.h"

#include "CommandHarness.h"

#include <gtest/gtest.h>

TEST(CommentCommands, TogglesLineComments) {
    const QString slashes = QStringLiteral("//");
    // In the block case the smallest indentation is 2, so the second marker also goes in at column
    // 2 and the other two of the four blanks follow it: "  //   b".
    expectCases(CommentCommands::commentOrUncommentRegion,
                [&](QStringView r, Range s) { return CommentCommands::commentOrUncomment(r, s, slashes); },
                {
                    {"caret line after its indentation", "  a|", "  // a|"},
                    {"all commented: uncomment", "  // a|", "  a|"},
                    {"block aligned at the smallest indentation, blank line untouched", "[  a\n\n    b]",
                     "[  // a\n\n  //   b]"},
                    {"partly commented: comment all", "[// a\nb]", "[// // a\n// b]"},
                    {"uncomment without a space, CRLF", "[//a\r\n  //b]\r\n", "[a\r\n  b]\r\n"},
                    {"blank line only", "  |", ""},
                });
    // With an empty marker there is nothing to insert, so no edit comes back even for a line with
    // content.
    EXPECT_EQ(runCommand("a|", CommentCommands::commentOrUncommentRegion,
                         [](QStringView r, Range s) {
                             return CommentCommands::commentOrUncomment(r, s, QString());
                         }),
              QString());
}
