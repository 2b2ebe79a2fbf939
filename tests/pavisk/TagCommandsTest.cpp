/*
 * Checks the tag commands on marked strings: closing the open element, wrapping in a new tag and
 * escaping for XML.
 */
#include "pavisk/TagCommands.h"

#include "CommandHarness.h"

#include <gtest/gtest.h>

// Closing ul also ends the li opened inside it, so in "<ul><li>a</ul><p>" p alone is still open.
TEST(TagCommands, ClosesInnermostOpenElement) {
    expectCases(
        TagCommands::closeTagRegion, TagCommands::closeTag,
        {
            {"after a closed child", "<a><b>x</b>|", "<a><b>x</b></a>|"},
            {"void, self-closing, comments and quoted '>' open nothing",
             "<div><br><img src=\"a>b\"/><!-- <p> --><x/>\n|",
             "<div><br><img src=\"a>b\"/><!-- <p> --><x/>\n</div>|"},
            {"a closing tag closes what was opened inside", "<ul><li>a</ul><p>|", "<ul><li>a</ul><p></p>|"},
            {"selection is replaced", "<a>[xyz]", "<a></a>|"},
            {"declaration and processing instruction", "<?xml version=\"1.0\"?><!DOCTYPE n><n>|",
             "<?xml version=\"1.0\"?><!DOCTYPE n><n></n>|"},
            {"across CRLF lines", "<a>\r\n  <b/>\r\n|", "<a>\r\n  <b/>\r\n</a>|"},
            {"nothing open", "<a></a>|", ""},
            {"a less-than sign is no tag", "a < b|", ""},
        });
}

// The caret lands between the first < and >, where the name is to be typed; the selected text
// stays between the two tags.
TEST(TagCommands, NewTagWrapsSelection) {
    expectCases(TagCommands::newTagRegion, TagCommands::newTag,
                {
                    {"selection", "a[bc]d", "a<|>bc</>d"},
                    {"caret", "x|", "x<|></>"},
                });
}

// Inserted entities are not escaped again: "a<b" gives "a&lt;b", not "a&amp;lt;b". The selection
// grows to cover the longer text.
TEST(TagCommands, PrepareForXMLEscapesSelection) {
    expectCases(TagCommands::prepareForXMLRegion, TagCommands::prepareForXML,
                {
                    {"all five", "[a<b & \"c\" 'd'>]", "[a&lt;b &amp; &quot;c&quot; &apos;d&apos;&gt;]"},
                    {"nothing to escape", "[abc]", ""},
                    {"no selection", "a<|", ""},
                });
}
