/*
 * Checks how a document's syntax is chosen from its text, name, first line and manual choice, and
 * holds the result against a table of real file names. Small hand-made rows pin the order of the
 * steps and the cache's behaviour. The larger table is used twice: once to compare the editor's
 * pick with the recorded one, and once to confirm the recorded picks by running the library's
 * command. The table is read from the folder named by TERVANE_FIXTURES, so those two tests need
 * that variable set.
 */
#include "documents/SyntaxDetection.h"

#include "documents/Document.h"
#include "vintrel/SyntaxHelper.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

SyntaxType named(const char *rawValue) {
    return SyntaxType::fromRawValue(QString::fromUtf8(rawValue)).value();
}

// A syntax list of the user's: C claims .c, .h and .zzc, CSS also claims the capitalised HTML.
std::vector<SyntaxInfo> syntaxList() {
    // Each extension is written with a dot on both sides, so that a short one cannot be found
    // inside a longer one: ".c." does not occur in ".css.".
    return {{1, named("C"), QStringLiteral(".c. .h. .zzc.")}, {2, SyntaxType::css, QStringLiteral(".HTML.")}};
}

struct DetectionCase {
    const char *name;
    bool hasText;
    const char *file; // "" for an untitled document
    const char *firstLine;
    std::optional<QString> manual;
    SyntaxType expected;
};

// Leaves fileURL empty when the row names no file, which is how detection sees an untitled
// document.
SyntaxDetection::Input input(const DetectionCase &row) {
    SyntaxDetection::Input input;
    input.hasText = row.hasText;
    if (*row.file)
        input.fileURL = QUrl::fromLocalFile(QStringLiteral("/tmp/") + QString::fromUtf8(row.file));
    input.firstLine = QString::fromUtf8(row.firstLine);
    input.manuallySetSyntaxName = row.manual;
    return input;
}

} // namespace

TEST(SyntaxDetectionTest, EachStepInItsOrder) {
    const QString php = SyntaxType::php.rawValue();
    // The rows follow the order of decision: no text gives plain, then the first line if the name
    // has no extension, then the manual choice, the built-in table, the user's list, the library's
    // patterns, and plain at the end. PAGE.HTML shows two steps at once: the built-in table knows
    // only the lower-case form, so the name falls through to the list, where CSS claims ".HTML.".
    const DetectionCase cases[] = {
        {"no text is plain whatever the name", false, "page.html", "", std::nullopt, SyntaxType::plain},
        {"untitled shell script by its first line", true, "", "#!/bin/sh\n", std::nullopt,
         SyntaxType::shellScript},
        {"first line wins over the manual choice without extension", true, "script", "<?php\n",
         QStringLiteral("CSS"), SyntaxType::php},
        {"first line is ignored with an extension", true, "notes.txt", "#!/bin/sh\n", std::nullopt,
         SyntaxType::plain},
        {"name-only dot file has no extension", true, ".profile", "#!/bin/sh\n", std::nullopt,
         SyntaxType::shellScript},
        {"other first line falls to the manual choice", true, "README", "hello\n", QStringLiteral("CSS"),
         SyntaxType::css},
        {"manual choice wins over the extension", true, "style.css", "", php, SyntaxType::php},
        {"a manual name that is no type is plain", true, "style.css", "", QStringLiteral("Nope"),
         SyntaxType::plain},
        {"no extension and nothing else is plain", true, "README", "hello\n", std::nullopt,
         SyntaxType::plain},
        {"built-in table", true, "app.js", "", std::nullopt, SyntaxType::javaScript},
        {"built-in table before the syntax list", true, "page.html", "", std::nullopt, SyntaxType::html},
        {"built-in table is case-sensitive", true, "PAGE.HTML", "", std::nullopt, SyntaxType::css},
        {"the user's list before the library's patterns", true, "main.h", "", std::nullopt, named("C")},
        {"the library's patterns", true, "main.hpp", "", std::nullopt, named("C++")},
        {"the library's exact names need no extension", true, "Makefile", "all:\n", std::nullopt,
         named("Makefile")},
        {"unknown extension is plain", true, "data.zzz", "", std::nullopt, SyntaxType::plain},
    };
    for (const DetectionCase &row : cases) {
        SCOPED_TRACE(row.name);
        // A new cache for each row, so that an extension found in one row cannot answer for a
        // later one.
        SyntaxDetection::Cache cache(Documents::Document::syntaxTypeCacheLimit);
        EXPECT_EQ(SyntaxDetection::detect(input(row), syntaxList(), cache).rawValue(),
                  row.expected.rawValue());
    }
}

// The first call finds zzc in the list and stores it. The second gets an empty list and still
// answers C, which can only come from the cache. The fresh cache at the end proves that nothing
// else knows the extension.
TEST(SyntaxDetectionTest, TheCacheKeepsAListFindAfterTheListChanges) {
    SyntaxDetection::Cache cache(Documents::Document::syntaxTypeCacheLimit);
    const DetectionCase row{"", true, "lib.zzc", "", std::nullopt, SyntaxType::plain};
    EXPECT_EQ(SyntaxDetection::detect(input(row), syntaxList(), cache).rawValue(), QStringLiteral("C"));
    EXPECT_EQ(SyntaxDetection::detect(input(row), {}, cache).rawValue(), QStringLiteral("C"));

    SyntaxDetection::Cache fresh(Documents::Document::syntaxTypeCacheLimit);
    EXPECT_EQ(SyntaxDetection::detect(input(row), {}, fresh), SyntaxType::plain);
}

TEST(SyntaxDetectionTest, TheProcessCacheHoldsTwentyExtensions) {
    // This cache is shared by the whole process and may already hold entries from other tests.
    // Adding 21 new extensions to a cache of 20 pushes those out as well, so the result does not
    // depend on what ran before.
    QCache<QString, QString> &cache = Documents::Document::syntaxTypeCache();
    std::vector<SyntaxInfo> list;
    QString extensions;
    // Builds ".x0..x1." and so on up to ".x20.". The closing dot matters here, because without it
    // ".x1" would also match the start of ".x10".
    for (int i = 0; i < 21; ++i)
        extensions += QStringLiteral(".x%1.").arg(i);
    list.push_back({1, named("C"), extensions});
    for (int i = 0; i < 21; ++i) {
        SyntaxDetection::Input each;
        each.hasText = true;
        each.fileURL = QUrl::fromLocalFile(QStringLiteral("/tmp/f.x%1").arg(i));
        SyntaxDetection::detect(each, list, cache);
    }
    // QCache drops the least recently used entry when it is full, so x0, the first one in, is gone
    // once x20 arrives.
    EXPECT_EQ(cache.count(), 20);
    EXPECT_FALSE(cache.contains(QStringLiteral("x0")));
    EXPECT_TRUE(cache.contains(QStringLiteral("x20")));
}

namespace {

// One row of the table of real file names: the name, its first line, the definition the colouring
// library's own command-line highlighter picks ("-" for none) and, where the editor knows better,
// its pick and why ("first line": a shebang, "<?xml" or TeX; "MIME type": the library's definition
// lists the MIME type the platform gives the name, which the command does not look at).
struct FileNameRow {
    QString name;
    QString firstLine;
    QString commandPick;
    QString editorPick;
    QString reason;
};

// Returns an empty table if the file cannot be opened; the size check in the first test turns that
// into a failure instead of a loop over nothing.
std::vector<FileNameRow> fileNameTable() {
    QFile file(qEnvironmentVariable("TERVANE_FIXTURES") + QStringLiteral("/syntax/file-names.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::vector<FileNameRow> rows;
    for (const QString &line :
         QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Lines that start with # are notes. A shebang in the second column does not clash with
        // this, since the file name comes first on the line.
        if (line.startsWith(QLatin1Char('#')))
            continue;
        QStringList fields = line.split(QLatin1Char('\t'));
        // Trailing columns may be left out. Padding to five keeps the indexing below in range, and
        // an empty editorPick then means that the editor agrees with the command.
        while (fields.size() < 5)
            fields.append(QString());
        rows.push_back({fields[0], fields[1], fields[2], fields[3], fields[4]});
    }
    return rows;
}

// Runs detection with no manual choice and a cache of its own, and turns plain into "-" so that
// the answer can be compared directly with the table's columns.
QString editorPick(const FileNameRow &row) {
    SyntaxDetection::Input input;
    input.hasText = true;
    input.fileURL = QUrl::fromLocalFile(QStringLiteral("/tmp/project/") + row.name);
    input.firstLine = row.firstLine + QLatin1Char('\n');
    SyntaxDetection::Cache cache(Documents::Document::syntaxTypeCacheLimit);
    const SyntaxType type = SyntaxDetection::detect(input, SyntaxHelper::syntaxInfoArray(), cache);
    return type == SyntaxType::plain ? QStringLiteral("-") : type.definitionName();
}

} // namespace

// Real names from this machine's packages and every listed definition's own patterns (exact names
// like "Makefile", wildcards like "*patch", priorities like QMake's "*.pro" over Prolog's).
TEST(SyntaxDetectionTest, RealFileNamesGetTheLibrarysPickUnlessTheFirstLineKnowsBetter) {
    const std::vector<FileNameRow> rows = fileNameTable();
    ASSERT_GE(rows.size(), 300u);
    // Counts the rows with an editor pick of their own. The limit at the end uses integer
    // division: with 300 rows it is 30, so at most 29 may differ.
    int differences = 0;
    for (const FileNameRow &row : rows) {
        SCOPED_TRACE((row.name + QLatin1Char(' ') + row.firstLine).toStdString());
        const bool differs = !row.editorPick.isEmpty();
        EXPECT_EQ(editorPick(row), differs ? row.editorPick : row.commandPick);
        if (!differs)
            continue;
        ++differences;
        // A row that blames the first line has to show such a line itself, so a wrong reason in
        // the table fails too.
        if (row.reason == QLatin1String("first line"))
            EXPECT_TRUE(row.firstLine.startsWith(QLatin1String("#!")) ||
                        row.firstLine.startsWith(QLatin1String("<?")) ||
                        row.firstLine.startsWith(QLatin1Char('%')));
        else
            EXPECT_EQ(row.reason, QStringLiteral("MIME type"));
    }
    // Most of the table agrees; a difference needs its reason.
    EXPECT_LT(differences, int(rows.size()) / 10);
}

// The table's third column is what the library's command answers today.
TEST(SyntaxDetectionTest, TheTableHoldsWhatTheLibrarysCommandPicks) {
    const QString command = QStandardPaths::findExecutable(QStringLiteral("kate-syntax-highlighter"));
    if (command.isEmpty())
        GTEST_SKIP() << "kate-syntax-highlighter is not installed";
    const std::vector<FileNameRow> rows = fileNameTable();
    QTemporaryDir top;
    ASSERT_TRUE(top.isValid());
    // Takes the definition's name from the command's output: "Definition (C++) - Theme" gives
    // "C++". The greedy group runs to the last ") - Theme" on the line, so a name that contains
    // parentheses stays whole.
    const QRegularExpression generator(QStringLiteral(R"(Definition \((.*)\) - Theme)"));
    constexpr size_t parallel = 8;
    // Starts up to eight processes, then collects them all before the next batch. With 300 rows
    // the last batch starts at 296 and holds four.
    for (size_t start = 0; start < rows.size(); start += parallel) {
        std::vector<std::unique_ptr<QProcess>> running;
        for (size_t i = start; i < std::min(rows.size(), start + parallel); ++i) {
            // Each row gets a folder of its own, because the file must keep its exact name for the
            // patterns to match, and the same name may appear in several rows with different first
            // lines.
            const QString folder = top.filePath(QString::number(i));
            ASSERT_TRUE(QDir().mkpath(folder));
            QFile file(folder + QLatin1Char('/') + rows[i].name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write((rows[i].firstLine + QLatin1Char('\n')).toUtf8());
            // Closing writes out QFile's buffer; the process started next has to find the first
            // line on disk.
            file.close();
            auto process = std::make_unique<QProcess>();
            process->start(command, {file.fileName()});
            running.push_back(std::move(process));
        }
        for (size_t i = 0; i < running.size(); ++i) {
            const FileNameRow &row = rows[start + i];
            // A failed assertion leaves the test at once. The processes in running are then
            // destroyed before the temporary folder, which was declared earlier.
            ASSERT_TRUE(running[i]->waitForFinished(30000)) << row.name.toStdString();
            const QRegularExpressionMatch found =
                generator.match(QString::fromUtf8(running[i]->readAllStandardOutput()));
            EXPECT_EQ(found.hasMatch() ? found.captured(1) : QStringLiteral("-"), row.commandPick)
                << row.name.toStdString();
        }
    }
}
