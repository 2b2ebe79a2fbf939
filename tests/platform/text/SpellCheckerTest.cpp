/*
 * Checks spelling against the en_US Hunspell dictionary and follows learned words into a file and
 * back. Tests that need the dictionary skip themselves when it is absent. A learned word must
 * reach a later checker through the personal list, while an ignored one lives only as long as the
 * checker that was told of it.
 */
#include "platform/text/SpellChecker.h"

#include "support/TurnPump.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
TEST(SpellCheckerTest, FindsMisspelledWordsAndSkipsNumbers) {
    SpellChecker checker;
    if (!checker.isAvailable())
        GTEST_SKIP() << "no en_US Hunspell dictionary";
    const QString text = QStringLiteral("Teh cat sat on teh mat, 2nd time, naive cafe.");
    // The second argument is added to each location: "teh" is at 15 in the text and is reported at
    // 115.
    EXPECT_EQ(checker.misspelledRanges(text, 100), (QList<Range>{Range(100, 3), Range(115, 3)}));
    EXPECT_EQ(checker.isCorrect(u"running"), true);
    EXPECT_EQ(checker.isCorrect(u"runnning"), false);
}

TEST(SpellCheckerTest, MissingDictionaryChecksNothing) {
    SpellChecker checker(QStringLiteral("xx_NOPE"));
    EXPECT_EQ(checker.isAvailable(), false);
    EXPECT_EQ(checker.misspelledRanges(u"Teh", 0), QList<Range>());
}
} // namespace

namespace {
TEST(SpellCheckerTest, LearnedWordsAreKeptInThePersonalListAndIgnoredOnesOnlyForTheRun) {
    QTemporaryDir folder;
    // The data folder does not exist yet, so saving the first word has to create it.
    const QString list = folder.filePath(QStringLiteral("data/PersonalWords"));
    {
        // This checker is destroyed before the list is read, so the learned word has to reach the
        // file without further calls to it.
        SpellChecker checker(QStringLiteral("en_US"), list);
        if (!checker.isAvailable())
            GTEST_SKIP() << "no en_US Hunspell dictionary";
        EXPECT_EQ(checker.suggestions(QStringLiteral("wrld")).contains(QStringLiteral("world")), true);
        EXPECT_EQ(checker.isCorrect(u"tervanish"), false);
        checker.learnWord(QStringLiteral("tervanish"));
        checker.ignoreWord(QStringLiteral("zorbly"));
        EXPECT_EQ(checker.isCorrect(u"tervanish"), true);
        EXPECT_EQ(checker.isCorrect(u"zorbly"), true);
    }
    // The list is appended to off the main thread.
    ASSERT_EQ(turnUntil([&] {
                  // The whole content is compared, which also shows that the ignored word was not
                  // written.
                  QFile file(list);
                  return file.open(QIODevice::ReadOnly) && file.readAll() == "tervanish\n";
              }),
              true);
    SpellChecker later(QStringLiteral("en_US"), list);
    EXPECT_EQ(later.isCorrect(u"tervanish"), true);
    EXPECT_EQ(later.isCorrect(u"zorbly"), false);

    // A link planted in the list's place is not followed.
    const QString planted = folder.filePath(QStringLiteral("planted"));
    QFile target(folder.filePath(QStringLiteral("elsewhere")));
    ASSERT_EQ(target.open(QIODevice::WriteOnly), true);
    target.write("zorbly\n");
    target.close();
    ASSERT_EQ(QFile::link(target.fileName(), planted), true);
    SpellChecker linked(QStringLiteral("en_US"), planted);
    // The target file does hold "zorbly", so a true result would mean that it was read through the
    // link.
    EXPECT_EQ(linked.isCorrect(u"zorbly"), false);
}
} // namespace
