// Find over one 100 MB open document and over a folder of 20,000 files (200 MB), beside grep and
// ripgrep (when installed) on the same text in the same run, warm cache; how soon a cancelled
// folder search gives the queue back; and the result table with a million rows.
#include "find/FindResultTableCellView.h"
#include "find/FindSearch.h"
#include "platform/text/TextBuffer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <random>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Measures searches, command-line tools and table work by reading a steady clock around the step
// of interest and handing the seconds to SetIterationTime, which keeps setup inside a loop out of
// the figures. The inputs are function-local statics built on first use from fixed seeds, so runs
// see the same text, and a filter that picks only the table benchmarks writes no files. In-process
// searches go through one helper and outside programs through another, on text from the same
// temporary folder. The benchmarks fetch their input before starting the clock, because the first
// caller pays for making it.
double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Random words, a line break about every twelve, and the needle "Tervane" about every 100 KB.
QByteArray words(qsizetype size, std::mt19937 &random) {
    static const QList<QByteArray> vocabulary =
        QByteArray(
            "the of and to in is that for it as was with be by on not he this are or his from at which "
            "but have an they you were her she there been one all we their has would when if so no "
            "search folder window replace document pattern expression result table line number")
            .split(' ');
    QByteArray text;
    // The loop stops at the first word that reaches the size, and the longest word, "expression",
    // adds 11 bytes with its separator. The text therefore ends at most 10 bytes past the size,
    // within the 16 spare bytes, and never reallocates.
    text.reserve(size + 16);
    while (text.size() < size) {
        // The vocabulary is all lower case, so the capitalised needle comes only from this one
        // draw in 14000, and a search ignoring case finds the same places as an exact one.
        text += random() % 14000 == 0 ? QByteArray("Tervane") : vocabulary[int(random() % vocabulary.size())];
        text += random() % 12 == 0 ? '\n' : ' ';
    }
    return text;
}

// Handed out by reference because a QTemporaryDir cannot be copied. As a static it lives until the
// program exits normally, when its destructor removes the folder with the big file and the tree in
// it.
QTemporaryDir &folder() {
    static QTemporaryDir made;
    return made;
}

// The initialiser runs once, and its QFile is flushed and closed as the lambda returns, so a
// caller that gets the path can read the whole file.
QString bigFile() {
    static const QString path = [] {
        std::mt19937 random(1);
        const QString file = folder().filePath(QStringLiteral("big.txt"));
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(words(100 << 20, random));
        return file;
    }();
    return path;
}

QString tree() {
    static const QString path = [] {
        // One generator runs through the whole loop, so the files differ from each other while the
        // tree as a whole is the same in every run.
        std::mt19937 random(2);
        const QString root = folder().filePath(QStringLiteral("tree"));
        for (int file = 0; file < 20000; ++file) {
            // Spreads the files 100 to a directory: file 12345 goes to d12/e3, from 12345 / 1000 =
            // 12 and 123 % 10 = 3. That makes 20 outer directories with 10 inner ones each.
            const QString directory = root + QStringLiteral("/d%1/e%2").arg(file / 1000).arg(file / 100 % 10);
            QDir().mkpath(directory);
            QFile out(directory + QStringLiteral("/file%1.txt").arg(file));
            out.open(QIODevice::WriteOnly);
            out.write(words(10 * 1024, random));
        }
        return root;
    }();
    return path;
}

// Reads back the file the command-line tools are given, so both sides search the same text. It is
// pure ASCII, so one byte becomes one UTF-16 unit. The buffer is filled once, and later calls only
// take a snapshot.
TextSnapshot bigText() {
    static const TextBuffer text = [] {
        QFile in(bigFile());
        in.open(QIODevice::ReadOnly);
        return TextBuffer(QString::fromUtf8(in.readAll()));
    }();
    return text.snapshot();
}

// An empty folder path selects the open document, passed as a single item covering its whole text;
// any other path leaves the items empty and searches that folder. The pattern is made here on each
// call, so its cost is part of the time measured by the callers. By default the search is never
// cancelled.
FindSearch::Outcome search(
    const QString &string, bool regex, bool ignoreCase, const QString &folderPath,
    const FindSearch::Cancelled &cancelled = [] { return false; }) {
    FindSearch::Request request;
    request.string = string;
    request.options.regularExpression = regex;
    request.options.ignoreCase = ignoreCase;
    request.pattern = FindPattern::make(string, regex, ignoreCase);
    request.folder = folderPath;
    if (folderPath.isEmpty()) {
        SearchItem item;
        item.string = bigText();
        item.name = QStringLiteral("big.txt");
        item.range = Range(0, item.string.length());
        request.items.push_back(item);
    }
    return FindSearch::run(request, cancelled);
}

// Times a command line; skipped when the program is not installed.
void runTool(benchmark::State &state, const QString &program, const QStringList &arguments) {
    if (QStandardPaths::findExecutable(program).isEmpty()) {
        // Returns before the state loop is entered, so the entry is reported as skipped instead of
        // with a time.
        state.SkipWithError("not installed");
        return;
    }
    for (auto _ : state) {
        // The clock starts before the process is created, so launching and exiting count as part
        // of the tool's time.
        const Clock::time_point start = Clock::now();
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(program, arguments);
        // A timeout of -1 waits without limit; the default would give up after 30 seconds. The
        // exit code is not read, so the 1 that grep returns when nothing matches, as with
        // noLiteral, counts as a normal run.
        process.waitForFinished(-1);
        state.SetIterationTime(secondsSince(start));
    }
}

// An expression with no literal a scan could start from.
const QString noLiteral = QStringLiteral("\\b[a-z]{5}[0-9]\\b");

void BM_DocumentLiteral(benchmark::State &state) {
    // Called only for its side effect: it builds the file and the buffer now, so the first timed
    // search does not include them.
    bigText();
    qint64 matches = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        matches = search(QStringLiteral("Tervane"), false, false, {}).matchCount;
        state.SetIterationTime(secondsSince(start));
    }
    state.counters["matches"] = double(matches);
    // Counts the nominal size in bytes of the file, not the UTF-16 size in memory, so the rate
    // relates to the text on disk.
    state.SetBytesProcessed(state.iterations() * (100 << 20));
}

void BM_DocumentLiteralIgnoringCase(benchmark::State &state) {
    bigText();
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(search(QStringLiteral("tervane"), false, true, {}).matchCount);
        state.SetIterationTime(secondsSince(start));
    }
    state.SetBytesProcessed(state.iterations() * (100 << 20));
}

void BM_DocumentRegex(benchmark::State &state) {
    bigText();
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        // The generated text holds no digits, so this expression matches nowhere. Five-letter runs
        // such as the start of "search" still get as far as the digit before failing.
        benchmark::DoNotOptimize(search(noLiteral, true, false, {}).matchCount);
        state.SetIterationTime(secondsSince(start));
    }
    state.SetBytesProcessed(state.iterations() * (100 << 20));
}

void BM_DocumentGrep(benchmark::State &state) {
    // The path is evaluated while the arguments are built, so the file exists before runTool
    // starts its clock, and is made even when the tool turns out to be missing.
    runTool(state, QStringLiteral("grep"),
            {QStringLiteral("-c"), QStringLiteral("-F"), QStringLiteral("Tervane"), bigFile()});
}

void BM_DocumentRipgrep(benchmark::State &state) {
    runTool(state, QStringLiteral("rg"),
            {QStringLiteral("-c"), QStringLiteral("-F"), QStringLiteral("Tervane"), bigFile()});
}

void BM_FolderLiteral(benchmark::State &state) {
    // Writing the 20,000 files happens here, outside the timed loop.
    const QString root = tree();
    qint64 matches = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        matches = search(QStringLiteral("Tervane"), false, false, root).matchCount;
        state.SetIterationTime(secondsSince(start));
    }
    state.counters["matches"] = double(matches);
    state.SetBytesProcessed(state.iterations() * 20000 * 10240);
}

void BM_FolderRipgrep(benchmark::State &state) {
    runTool(state, QStringLiteral("rg"),
            {QStringLiteral("-c"), QStringLiteral("-F"), QStringLiteral("Tervane"), tree()});
}

void BM_FolderGrep(benchmark::State &state) {
    runTool(state, QStringLiteral("grep"),
            {QStringLiteral("-r"), QStringLiteral("-c"), QStringLiteral("-F"), QStringLiteral("Tervane"),
             tree()});
}

void BM_FolderRegex(benchmark::State &state) {
    const QString root = tree();
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(search(noLiteral, true, false, root).matchCount);
        state.SetIterationTime(secondsSince(start));
    }
    state.SetBytesProcessed(state.iterations() * 20000 * 10240);
}

void BM_FolderRegexGrep(benchmark::State &state) {
    // The {5} repeat needs grep's extended syntax, hence -E; ripgrep understands it by default,
    // and its own -E option means something else.
    runTool(state, QStringLiteral("grep"),
            {QStringLiteral("-r"), QStringLiteral("-c"), QStringLiteral("-E"), noLiteral, tree()});
}

void BM_FolderRegexRipgrep(benchmark::State &state) {
    runTool(state, QStringLiteral("rg"), {QStringLiteral("-c"), noLiteral, tree()});
}

// From the cancellation of a running folder search to the moment it has returned, which is when
// the serial queue can start the next one.
void BM_CancelToNextSearch(benchmark::State &state) {
    const QString root = tree();
    for (auto _ : state) {
        // Set on this thread and read by the search on another, hence atomic. The lambda holds it
        // by reference, so the join below must come before the end of the iteration.
        std::atomic<bool> cancelled = false;
        std::thread running([&] {
            search(QStringLiteral("(a|b|c|d|e)*x"), true, true, root, [&] { return cancelled.load(); });
        });
        // Lets the search get well under way, untimed. It must still be running when the pause
        // ends; otherwise the figure would show only the join of a finished thread.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const Clock::time_point start = Clock::now();
        cancelled = true;
        running.join();
        state.SetIterationTime(secondsSince(start));
    }
}

// A million rows, one group row per thousand, cells made only for the rows in view.
class MillionRows final : public QObject, public TableViewDataSource, public TableViewDelegate {
public:
    static constexpr int rows = 1000000;
    int numberOfRowsInTableView(TableView *) override { return rows; }
    std::unique_ptr<QWidget> viewForRow(TableView *, int row) override {
        FindResult result;
        result.name = QStringLiteral("file%1.txt").arg(row / 1000);
        // Rows 0, 1000, 2000 and so on are group rows, each followed by 999 results of the same
        // file: row 2500 is a result under file2.txt with line number 2500.
        if (row % 1000 == 0)
            return FindResultTableCellView::makeGroup(result);
        result.type = FindResult::FindType::result;
        result.lineNumber = row;
        // The range starts at index 4 and is 4 long, which marks the word "line" in the text.
        result.resultString = {QStringLiteral("the line of the match number %1").arg(row), Range(4, 4)};
        return FindResultTableCellView::makeResult(result, QFont(QStringLiteral("DejaVu Sans Mono"), 11),
                                                   Qt::yellow);
    }
    // Uses the same test as viewForRow, and the two must stay in step so that group cells get the
    // taller rows.
    int heightOfRow(TableView *, int row) override { return row % 1000 == 0 ? 24 : 17; }
};

void BM_TableReloadMillionRows(benchmark::State &state) {
    // Declared before the table, so it is destroyed after it: the table is given plain pointers to
    // this one object as both data source and delegate.
    MillionRows source;
    TableView table;
    table.resize(600, 500);
    table.setRowHeight(17);
    table.setDataSource(&source);
    table.setDelegate(&source);
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        table.reloadData();
        state.SetIterationTime(secondsSince(start));
    }
}

void BM_TableScrollMillionRows(benchmark::State &state) {
    MillionRows source;
    TableView table;
    table.resize(600, 500);
    table.setDataSource(&source);
    table.setDelegate(&source);
    // Loads the rows before the loop, so the timed part holds only the jump and the cell lookup.
    table.reloadData();
    std::mt19937 random(3);
    for (auto _ : state) {
        // Drawn before the clock starts. The jumps land anywhere in the million rows, and the
        // fixed seed repeats the same sequence in each run.
        const int row = int(random() % MillionRows::rows);
        const Clock::time_point start = Clock::now();
        table.scrollRowToVisible(row);
        QWidget *cell = table.viewAtRow(row, false);
        benchmark::DoNotOptimize(cell);
        state.SetIterationTime(secondsSince(start));
    }
}

} // namespace

// UseManualTime makes the library report the seconds given to SetIterationTime; without it the
// whole loop body would count. Iterations fixes the number of runs, so the library does not search
// for one by itself, which keeps the slow entries short.
BENCHMARK(BM_DocumentLiteral)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_DocumentLiteralIgnoringCase)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DocumentRegex)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DocumentGrep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_DocumentRipgrep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FolderLiteral)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FolderRipgrep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FolderGrep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FolderRegex)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FolderRegexGrep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FolderRegexRipgrep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CancelToNextSearch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TableReloadMillionRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TableScrollMillionRows)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

int main(int argc, char **argv) {
    // Must precede the QApplication, which picks its platform plugin when constructed. With the
    // offscreen one the table benchmarks run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
