/*
 * Runs real folder searches through FindSearch::run on files written into a temporary folder, and
 * checks the rows, match counts and outcome kinds that come back. A test first lays out its files,
 * then builds a request from a pattern and the folder's path, and reads the outcome's group and
 * match rows. The last test drives FolderReadBudget by itself: reservations hold bytes for as long
 * as they live, and requests that do not fit have to wait or give up.
 */
#include "find/FindSearch.h"
#include "find/FolderFileReader.h"
#include "find/FolderReadBudget.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Google Test builds a new fixture object for each test, so a test starts with an empty folder of
// its own, removed when the fixture is destroyed.
class FolderSearchTest : public ::testing::Test {
protected:
    // Missing parent folders are made first, so "sub/file2.txt" needs no separate step. The QFile
    // closes as it goes out of scope, so the bytes are in the file once this returns.
    void write(const QString &relative, const QByteArray &bytes) {
        const QString path = folder.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Case is compared throughout. The pattern is handed on even when FindPattern::make could not
    // compile it, which is how the invalid-pattern test reaches FindSearch::run.
    FindSearch::Outcome search(
        const QString &string, bool regex = false,
        const FindSearch::Cancelled &cancelled = [] { return false; }) {
        FindSearch::Request request;
        request.string = string;
        request.options.regularExpression = regex;
        request.options.ignoreCase = false;
        request.pattern = FindPattern::make(string, regex, false);
        request.folder = folder.path();
        return FindSearch::run(request, cancelled);
    }

    // Keeps the file rows and drops the match rows, in the order of the outcome, so that a
    // comparison with a list checks both which files matched and how they are sorted.
    static QStringList groups(const FindSearch::Outcome &outcome) {
        QStringList names;
        for (const FindResult &row : outcome.results)
            if (row.type == FindResult::FindType::group)
                names.push_back(row.name);
        return names;
    }

    QTemporaryDir folder;
};

TEST_F(FolderSearchTest, SearchesReadableUtf8FilesInNameOrderAndSkipsTheRest) {
    write("file10.txt", "needle\n");
    write("sub/file2.txt", "x\nneedle needle\n");
    write("b/File3.txt", "no match here\n");
    write(".hidden.txt", "needle\n");
    write(".git/inside.txt", "needle\n");
    write("package.app/Contents/in.txt", "needle\n");
    // The length 8 is six letters plus the bytes FF and FE, neither of which can occur in UTF-8.
    write("binary.bin", QByteArray("needle\xff\xfe", 8));
    // E9 opens a three-byte UTF-8 sequence, but a line feed follows it, so the file is not valid
    // UTF-8 although its needle is plain ASCII.
    write("latin1.txt", "needle caf\xe9\n");
    // The needle lies in the first piece and the fault, a lone lead byte, comes after it. A match
    // already found there must not be listed.
    write("late-error.txt", "needle" + QByteArray(FolderFileReader::firstPieceSize + 10, 'a') + "\xc3");
    // Opening a FIFO for reading blocks until a writer comes, so a search that tried to read this
    // one would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath("fifo")).constData(), 0600), 0);
    ASSERT_EQ(::symlink("/nonexistent/target", QFile::encodeName(folder.filePath("dangling")).constData()),
              0);
    // The link offers sub/file2.txt a second time under another path; the expected groups name
    // that file once.
    ASSERT_EQ(::symlink(QFile::encodeName(folder.filePath("sub")).constData(),
                        QFile::encodeName(folder.filePath("linked-folder")).constData()),
              0);

    const FindSearch::Outcome outcome = search("needle");
    ASSERT_EQ(outcome.kind, FindSearch::Outcome::Kind::finished);
    // The order goes by file name and not by path: file2 from "sub" precedes file10 from the top
    // folder, and 2 sorts before 10 as a number. File3.txt has no match and so no group.
    EXPECT_EQ(groups(outcome), (QStringList{"file2.txt", "file10.txt", "in.txt"}));
    // Two in file2.txt, one in file10.txt and one in in.txt.
    EXPECT_EQ(outcome.matchCount, 4);
    // file2's two matches on its second line, in text order, with their own spans.
    ASSERT_GE(outcome.results.size(), 3u);
    // Row 0 is the group row of file2.txt, so its matches start at row 1.
    EXPECT_EQ(outcome.results[1].lineNumber, 2);
    EXPECT_EQ(outcome.results[2].lineNumber, 2);
    // Locations count from the start of the file, not of the line: "x" and its line feed take 0
    // and 1, the first needle 2 to 7, a space 8, and the second starts at 9.
    EXPECT_EQ(outcome.results[1].range, Range(2, 6));
    EXPECT_EQ(outcome.results[2].range, Range(9, 6));
    EXPECT_EQ(outcome.results[1].url, QUrl::fromLocalFile(folder.filePath("sub/file2.txt")));
}

TEST_F(FolderSearchTest, AFileThatStopsBeingUtf8LateIsSkippedAndMultiByteTextAcrossPiecesIsKept) {
    // A three-byte character straddles the boundary of the first piece.
    QByteArray text(FolderFileReader::firstPieceSize - 1, 'a');
    // The letters fill all but one byte of the first piece, so E2 ends that piece and 82 AC begin
    // the next. Decoding the pieces separately would break the character.
    text += "\xe2\x82\xac needle";
    write("euro.txt", text);
    const FindSearch::Outcome outcome = search("€ needle");
    ASSERT_EQ(outcome.matchCount, 1);
    // The length is in UTF-16 units: one for the euro sign and seven for " needle". Counted in
    // bytes it would be 10.
    EXPECT_EQ(outcome.results[1].range, Range(FolderFileReader::firstPieceSize - 1, 8));
}

TEST_F(FolderSearchTest, InvalidPatternIsReportedOnlyWhenThereIsSomethingToSearch) {
    // The folder is still empty here, so the unclosed group goes unreported. One file is enough to
    // change the outcome below.
    EXPECT_EQ(search("a(b", true).kind, FindSearch::Outcome::Kind::finished);
    write("one.txt", "text");
    EXPECT_EQ(search("a(b", true).kind, FindSearch::Outcome::Kind::invalidPattern);
}

TEST_F(FolderSearchTest, CancellingStopsALongSearch) {
    // The line holds no b, so the expression used below can match nowhere and has to exhaust its
    // ways of splitting the run of a's.
    const QByteArray body = QByteArray(400000, 'a') + "\n";
    for (int i = 0; i < 200; ++i)
        write(QStringLiteral("f%1.txt").arg(i), body);
    // Written by one thread while the search polls it, hence atomic.
    std::atomic<bool> cancelled = false;
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        cancelled = true;
    });
    // Catastrophic backtracking on every line: without cancellation this runs for hours. The
    // look-ahead keeps it with ICU's backtracking matcher (an automaton would finish at once).
    const FindSearch::Outcome outcome = search("(a+)+$b(?!c)", true, [&] { return cancelled.load(); });
    // A std::thread that is still joinable when destroyed ends the program, so the join comes
    // before the checks.
    canceller.join();
    EXPECT_EQ(outcome.kind, FindSearch::Outcome::Kind::cancelled);
    EXPECT_TRUE(outcome.results.empty());
}

TEST_F(FolderSearchTest, KernelFilesAreLeftOutAndOneFileUnderSeveralNamesIsSearchedOnce) {
    write("a-original.txt", "needle\n");
    for (const char *name : {"b-hard.txt", "c-hard.txt"})
        ASSERT_EQ(::link(QFile::encodeName(folder.filePath("a-original.txt")).constData(),
                         QFile::encodeName(folder.filePath(name)).constData()),
                  0);
    // Unlike the link to a folder in the first test, a link to a regular file is searched. Its
    // name sorts first, so it is the one of the four names that gets the group.
    ASSERT_EQ(::symlink(QFile::encodeName(folder.filePath("a-original.txt")).constData(),
                        QFile::encodeName(folder.filePath("0-link.txt")).constData()),
              0);
    // Files that state no size and read without end, or more than they state.
    for (const char *target : {"/proc/self/pagemap", "/proc/self/status", "/proc/self/environ"})
        ASSERT_EQ(::symlink(target, QFile::encodeName(folder.filePath(QFileInfo(target).fileName())).constData()),
                  0);
    // The process's own environment holds the word, so /proc/self/environ would match if read.
    qputenv("TERVANE_FOLDER_NEEDLE", "needle");
    const FindSearch::Outcome outcome = search("needle");
    ASSERT_EQ(outcome.kind, FindSearch::Outcome::Kind::finished);
    EXPECT_EQ(groups(outcome), (QStringList{"0-link.txt"}));
    EXPECT_EQ(outcome.matchCount, 1);
}

TEST(FolderReadBudgetTest, FilesWaitUntilTheirBytesFitAndALargeOneGoesAlone) {
    // A limit of 10 bytes keeps the sums below easy to follow.
    FolderReadBudget budget(10);
    const auto never = [] { return false; };
    const auto givesUp = [] { return true; };
    {
        // The reservation holds its 8 bytes until the end of the block. It has to be kept in a
        // variable, as a temporary would give them back at once.
        const FolderReadBudget::Reservation first = budget.reserve(8, never);
        EXPECT_EQ(budget.inFlight(), 8);
        const FolderReadBudget::Reservation fits = budget.reserve(2, never);
        // 8 + 2 reaches the limit exactly, which is still allowed.
        EXPECT_EQ(budget.inFlight(), 10);
        // One more would pass the limit: it waits, and a cancelled search stops waiting.
        const FolderReadBudget::Reservation waiting = budget.reserve(1, givesUp);
        EXPECT_EQ(budget.inFlight(), 10);
    }
    // The two granted reservations gave back 8 and 2; the one that gave up held nothing and must
    // not subtract anything.
    EXPECT_EQ(budget.inFlight(), 0);
    {
        // 25 is over the limit and could never fit, so it is let through when nothing else is in
        // flight. Otherwise such a file would wait for ever.
        const FolderReadBudget::Reservation alone = budget.reserve(25, never);
        EXPECT_EQ(budget.inFlight(), 25);
    }
    // A waiting file goes once the bytes before it are given back.
    auto held = std::make_unique<FolderReadBudget::Reservation>(budget.reserve(9, never));
    // 9 + 5 would make 14, so the thread waits if it asks before the reset below and goes straight
    // on if it asks after. The check holds in either order.
    std::thread later([&] {
        const FolderReadBudget::Reservation next = budget.reserve(5, never);
        EXPECT_LE(budget.inFlight(), 10);
    });
    // Must come before the join: the thread's callback never gives up, so it would wait for these
    // 9 bytes while this thread waited for it.
    held.reset();
    later.join();
    EXPECT_EQ(budget.inFlight(), 0);
}

} // namespace
