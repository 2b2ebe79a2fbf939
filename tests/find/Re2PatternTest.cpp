/*
 * Holds the RE2 automaton to ICU's results, so that a search gives the same rows whichever engine
 * runs it. Re2Pattern::make turns away patterns outside the shared grammar, and suits() then turns
 * away texts on which the two engines would differ; matches() is compared where both accept. The
 * last test goes through FindSearch::run, comparing files in a folder with the same texts given as
 * documents.
 */
#include "find/FindPattern.h"
#include "find/FindSearch.h"
#include "find/Re2Pattern.h"
#include "find/TextMatcher.h"
#include "platform/text/TextBuffer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Google Test looks this up through the argument's type, so it stands outside the unnamed
// namespace. Without it a failed comparison would show a Range as raw bytes.
void PrintTo(const Range &range, std::ostream *out) {
    *out << "(" << range.location << ", " << range.length << ")";
}

namespace {

// The range's length is the byte count, which equals the number of UTF-16 units for the ASCII
// texts compared below. For the same reason the two engines' offsets can be compared directly.
std::vector<Range> icuMatches(const QString &pattern, bool ignoreCase, const QByteArray &text) {
    TextMatcher matcher(FindPattern::make(pattern, true, ignoreCase));
    std::vector<Range> found;
    matcher.enumerateMatches(TextBuffer(QString::fromUtf8(text)), Range(0, text.size()), false,
                             [] { return false; }, [&](const TextMatch &match) {
                                 found.push_back(match.range);
                                 return true;
                             });
    return found;
}

// The automaton gives ICU's matches, empty ones and those across lines included, for every
// pattern of the shared grammar on every text that suits it.
TEST(Re2Pattern, FindsWhatIcuFindsForEachPatternAndText) {
    // Several patterns probe the choice between alternatives. On "abcd", (?:ab|a)(?:c|bcd) must
    // take ab and then c, a match of length 3, as a backtracking matcher does; an automaton
    // looking for the longest match would give 4. Others, such as "a*", "(?:)" and "a|", can match
    // nothing at all, so the places of empty matches are compared too.
    const QStringList patterns{
        "\\b[a-z]{5}[0-9]\\b", "^\\s*#include", "a*",          "x*",           "\\w+",
        "\\W+",                "\\d+\\.\\d*",    "colou?r",     "(?:ab|a)(?:c|bcd)", "a.c",
        ".*",                  "^$",             "$",           "^",            "[^a-z\\n]+",
        "[A-Z][a-z]+",         "\\bfoo\\B",      "(a|ab)(c|bcd)(d*)", "\\s+$",  "a{2,3}?",
        "x+?y",                "\\n\\w",         "[\\]\\-]",    "\\.\\*",       "[a\\-z]",
        "(?:)",                "[-a]",           "a|",          "|b",           "o\\nf",
        "[^a]",                "\\S+\\s",        "(foo|bar)+",  "\\Bar",        "e$\\n^f"};
    const QList<QByteArray> texts{"abc\nfoo bar\n",
                                  "colour color colr",
                                  "ab\n\nabcd acd\n",
                                  "  #include <x>\n#include y",
                                  "",
                                  "x",
                                  "aaa\nbbb",
                                  "Hello HELLO hello\n",
                                  "1.5 2. .3 abcde5 fghij6k a1b2c3d4e5f\n",
                                  "foobar foo fooBar xy xxxy\n",
                                  "one\n\n\ntwo  \nthree\t\nfoo\nf\n",
                                  "a]b-c.*d [e] \\ x\n"};
    // Counts the comparisons really made, as suits() may skip pairs and a test that skipped them
    // all would pass without checking anything.
    int compared = 0;
    for (const bool ignoreCase : {false, true}) {
        for (const QString &pattern : patterns) {
            const std::shared_ptr<const Re2Pattern> automaton = Re2Pattern::make(pattern, ignoreCase);
            // These patterns belong to the shared grammar, so a null here is a failure and not a
            // reason to skip.
            ASSERT_TRUE(automaton) << pattern.toStdString();
            for (const QByteArray &text : texts) {
                // The pattern "^", for one, is skipped on the texts that end in a line break, for
                // the reason given in the next test.
                if (!automaton->suits(text))
                    continue;
                // The callback never cancels, so an empty optional would be a failure. The
                // assertion also guards the dereference that follows.
                const std::optional<std::vector<Range>> found = automaton->matches(text, [] { return false; });
                ASSERT_TRUE(found);
                EXPECT_EQ(*found, icuMatches(pattern, ignoreCase, text))
                    << "pattern " << pattern.toStdString() << " ignoring case " << ignoreCase << " in \""
                    << text.toStdString() << "\"";
                ++compared;
            }
        }
    }
    // 35 patterns, 12 texts and 2 case settings make 840 pairs, so fewer than 140 may be skipped.
    EXPECT_GT(compared, 700);
}

TEST(Re2Pattern, LeavesToIcuWhatMeansSomethingElseThere) {
    // The list mixes constructs RE2 lacks, such as the back-reference \1 and look-around, with
    // ones ICU reads in its own way, such as the possessive a++ and the set operation &&, and with
    // malformed patterns such as "(". Null means that the automaton is not to be used for the
    // pattern.
    for (const char *pattern :
         {"(a)\\1", "(?=a)", "(?<=a)b", "(?i)a", "(?<name>a)", "\\p{L}", "[[a-z]]", "[a-z&&[^aeiou]]",
          "[a-z--[aeiou]]", "a*+", "a++", "a**", "\\Z", "\\z", "\\A", "\\x41", "\\u0041", "\\Qa\\E", "\\N{DIGIT ONE}",
          "a{,3}", "[]a]", "[[:alpha:]]", "\\X", "\\R", "\\h", "(", ")", "a{2", "*a", "}", "caf\u00e9"})
        EXPECT_FALSE(Re2Pattern::make(QString::fromUtf8(pattern), false)) << pattern;
    // The pattern is accepted, so the decision falls to the text. In "café" ICU's \w takes the
    // last letter and RE2's stops before it; in "a\rb" ICU sees a line end after the a and RE2
    // does not.
    const std::shared_ptr<const Re2Pattern> words = Re2Pattern::make(QStringLiteral("\\w+$"), false);
    ASSERT_TRUE(words);
    // ICU's \w and its line ends know more than RE2's do.
    for (const char *text : {"caf\xc3\xa9\n", "a\r\nb", "a\rb", "a\vb", "a\fb", "a\xc2\x85" "b"})
        EXPECT_FALSE(words->suits(text)) << text;
    // ASCII text whose line breaks are plain line feeds is accepted, so the refusals above come
    // from the special characters in those texts.
    EXPECT_TRUE(words->suits("plain text\n"));
    // ICU's ^ does not match after a line break that ends the text.
    const std::shared_ptr<const Re2Pattern> caret = Re2Pattern::make(QStringLiteral("^"), false);
    ASSERT_TRUE(caret);
    // RE2 would report an empty match at offset 2, after the final line feed, and ICU would not.
    // With a b after the line feed both match at 0 and 2.
    EXPECT_FALSE(caret->suits("a\n"));
    EXPECT_TRUE(caret->suits("a\nb"));
    EXPECT_TRUE(Re2Pattern::make(QStringLiteral("[^a]"), false)->suits("a\n")) << "a class's ^ is no anchor";
}

// A folder searched with the automaton lists the same rows as the open documents with the same
// texts searched with ICU.
TEST(Re2Pattern, AFolderSearchListsWhatADocumentSearchLists) {
    QTemporaryDir folder;
    // Between them the files make the folder search meet both kinds of text: plain.txt is ASCII
    // with line feeds, while crlf.txt and utf8.txt hold what suits() refuses for \w+$ in the test
    // above.
    const QList<std::pair<QString, QByteArray>> files{
        {"plain.txt", "alpha beta1 gamma2\nbravo3 x\n"},
        {"crlf.txt", "alpha beta1\r\ngamma2\r\n"},
        {"utf8.txt", "caf\xc3\xa9 beta1 \xc3\xa9t\xc3\xa9s4\n"},
        {"none.txt", "nothing here\n"}};
    std::vector<SearchItem> items;
    for (const auto &[name, bytes] : files) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        SearchItem item;
        item.name = name;
        item.url = QUrl::fromLocalFile(folder.filePath(name));
        item.string = TextBuffer(QString::fromUtf8(bytes));
        // The whole text is searched, as it is for a file in the folder.
        item.range = Range(0, item.string.length());
        items.push_back(item);
    }
    // A folder's rows come in name order, so the documents are put in that order as well: crlf,
    // none, plain, utf8. The rows are compared by position below.
    std::sort(items.begin(), items.end(), [](const SearchItem &a, const SearchItem &b) { return a.name < b.name; });
    for (const QString &pattern : {QStringLiteral("\\b[a-z]{4,5}[0-9]\\b"), QStringLiteral("\\w+$")}) {
        FindSearch::Request request;
        request.string = pattern;
        request.options.regularExpression = true;
        request.options.ignoreCase = false;
        request.pattern = FindPattern::make(pattern, true, false);
        request.folder = folder.path();
        const FindSearch::Outcome inFolder = FindSearch::run(request, [] { return false; });
        // The same request is used again with the folder emptied and the documents put in, so the
        // pattern and options cannot differ between the two runs.
        request.folder.clear();
        request.items = items;
        const FindSearch::Outcome inDocuments = FindSearch::run(request, [] { return false; });
        // Fatal, because the loop below reads both lists with one index.
        ASSERT_EQ(inFolder.results.size(), inDocuments.results.size()) << pattern.toStdString();
        // Two empty results would agree as well. The first pattern finds six matches: beta1,
        // gamma2 and bravo3 in plain.txt, beta1 and gamma2 in crlf.txt, and beta1 in utf8.txt.
        EXPECT_GT(inFolder.matchCount, 2);
        // Group rows are compared along with match rows, so a file listed by one search and not
        // the other is noticed too.
        for (size_t i = 0; i < inFolder.results.size(); ++i) {
            EXPECT_EQ(inFolder.results[i].name, inDocuments.results[i].name);
            EXPECT_EQ(inFolder.results[i].range, inDocuments.results[i].range);
            EXPECT_EQ(inFolder.results[i].lineNumber, inDocuments.results[i].lineNumber);
            EXPECT_EQ(inFolder.results[i].resultString.text, inDocuments.results[i].resultString.text);
        }
    }
}

} // namespace
