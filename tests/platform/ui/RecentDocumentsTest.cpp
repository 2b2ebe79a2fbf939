/*
 * Checks the list of recent documents against a real XBEL file in a temporary folder. The tests
 * add or clear entries through RecentDocuments, then look both at urls(), which lists this
 * application's own entries, and at the raw bytes, which show what happened to entries of other
 * applications.
 */
#include "platform/ui/RecentDocuments.h"

#include "support/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class RecentDocumentsTest : public ::testing::Test {
protected:
    // A file that can't be opened and an empty file both give an empty array.
    QByteArray contents() {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A failed ASSERT leaves only this helper, not the test that called it.
    void write(const QByteArray &data) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }

    // The declaration order matters: path is built from folder and recent from path, so each must
    // come after the one it uses. Destruction runs backwards, so the folder is removed last.
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("recently-used.xbel"));
    RecentDocuments recent{path, QStringLiteral("Tervane"), QStringLiteral("'tervane %u'")};
    const QUrl a = QUrl::fromLocalFile(QStringLiteral("/docs/a.txt"));
    const QUrl b = QUrl::fromLocalFile(QStringLiteral("/docs/b b.txt"));
    const QUrl theirs = QUrl::fromLocalFile(QStringLiteral("/docs/theirs.txt"));
};

TEST_F(RecentDocumentsTest, NewestComeFirstAndAreListedOnce) {
    recent.add(a, QStringLiteral("text/plain"));
    recent.add(b, QStringLiteral("text/plain"));
    EXPECT_EQ(recent.urls(), (QList<QUrl>{b, a}));
    // The last index is maximumCount + 2, and the expected 12.txt therefore fixes the maximum at
    // 10. Both earlier entries and the first three of the loop have to drop out.
    for (int i = 0; i < RecentDocuments::maximumCount + 3; ++i)
        recent.add(QUrl::fromLocalFile(QStringLiteral("/docs/%1.txt").arg(i)), QStringLiteral("text/plain"));
    EXPECT_EQ(recent.urls().size(), RecentDocuments::maximumCount);
    EXPECT_EQ(recent.urls().front(), QUrl::fromLocalFile(QStringLiteral("/docs/12.txt")));
}

TEST_F(RecentDocumentsTest, OtherApplicationsEntriesAreKept) {
    write(R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0" xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks" xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info">
  <bookmark href="file:///docs/theirs.txt" added="2020-01-01T00:00:00Z" modified="2020-01-01T00:00:00Z" visited="2020-01-01T00:00:00Z">
    <info><metadata owner="http://freedesktop.org"><mime:mime-type type="text/plain"/>
      <bookmark:applications><bookmark:application name="gedit" exec="'gedit %u'" modified="2020-01-01T00:00:00Z" count="3"/></bookmark:applications>
    </metadata></info>
  </bookmark>
</xbel>)");
    recent.add(a, QStringLiteral("text/plain"));
    // This URL already has a bookmark owned by another application. Adding it must join that
    // bookmark and keep the other application's entry.
    recent.add(theirs, QStringLiteral("text/plain"));
    EXPECT_EQ(recent.urls(), (QList<QUrl>{theirs, a}));
    EXPECT_TRUE(contents().contains(R"(name="gedit")"));

    // Clearing withdraws only this application's claim: the shared bookmark stays in the file,
    // while one that nobody else claims goes away.
    recent.clear();
    EXPECT_EQ(recent.urls(), QList<QUrl>{});
    const QByteArray after = contents();
    EXPECT_TRUE(after.contains(R"(name="gedit")"));
    EXPECT_TRUE(after.contains("theirs.txt"));
    EXPECT_FALSE(after.contains("a.txt")); // it was only ours
}

TEST_F(RecentDocumentsTest, AFileThatCannotBeParsedIsLeftAlone) {
    write("not xml at all");
    recent.add(a, QStringLiteral("text/plain"));
    // The bytes must stay identical, so a file in an unknown state is never overwritten, at the
    // price of losing the new entry.
    EXPECT_EQ(contents(), QByteArray("not xml at all"));
    EXPECT_EQ(recent.urls(), QList<QUrl>{});
}

} // namespace
