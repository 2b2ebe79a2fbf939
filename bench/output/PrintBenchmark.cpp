// Printing a long text through the program, in process: a 100 MB plain text is opened as a launch
// with the file opens it, then each iteration is File › Print… (the document's print operation and
// its panel), timed until the panel is on screen with its first page drawn; then every page is
// counted at once (the panel counts them on later turns), timed apart. Memory: the document's
// own (resident after the open, less before it) and the highest resident memory the print added
// (the peak is reset before each print).
#include "../ProgramBenchmark.h"
#include "app/AppDocumentController.h"
#include "documents/Document.h"
#include "documents/DocumentPane.h"
#include "pavisk/BasicTextView.h"
#include "platform/text/TextStorageBase.h"
#include "platform/ui/PrintOperation.h"
#include "platform/ui/PrintPageView.h"
#include "platform/ui/PrintPanel.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPointer>

namespace {

// From /proc/self/status, in bytes: "VmRSS" now, "VmHWM" the peak since the last reset.
double statusBytes(const char *field) {
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field) + 1).trimmed().split(' ').front().toDouble() * 1024;
    return 0;
}

void resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

BasicTextView *textViewOf(Document *document) {
    auto *text = dynamic_cast<Documents::Document *>(document);
    DocumentPane *pane = text ? text->textViewController() : nullptr;
    return pane ? pane->textView() : nullptr;
}

void print(benchmark::State &state, qint64 size) {
    const QString path = ProgramBenchmark::fixture(ProgramBenchmark::Kind::plain, size);
    const double before = statusBytes("VmRSS:");
    bool done = false;
    QPointer<Document> opened;
    documentController().openDocumentWithContentsOfURL(
        QUrl::fromLocalFile(path), true, [&](Document *document, bool, const std::optional<PlatformError> &) {
            opened = document;
            done = true;
        });
    while (!done)
        QCoreApplication::processEvents();
    auto *document = qobject_cast<Documents::Document *>(opened.data());
    if (!document || !textViewOf(document) || textViewOf(document)->textStorage()->length() < size / 2) {
        state.SkipWithError("the file did not open whole");
        return;
    }
    for (int turn = 0; turn < 20; ++turn)
        QCoreApplication::processEvents();
    const double documentBytes = statusBytes("VmRSS:") - before;
    double panel = 0, allPages = 0, added = 0;
    int pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double start = statusBytes("VmRSS:");
        resetPeak();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        document->printDocument(nullptr);
        PrintPanel *shown = PrintOperation::runningOperations().empty()
                                ? nullptr
                                : PrintOperation::runningOperations().back()->printPanel();
        while (shown && !shown->isVisible())
            QCoreApplication::processEvents();
        if (!shown) {
            state.SkipWithError("no print panel");
            break;
        }
        benchmark::DoNotOptimize(shown->previewWidget()->grab());
        panel += double(timer.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        QElapsedTimer counting;
        counting.start();
        pages = shown->previewPageCount();
        allPages += double(counting.nsecsElapsed()) / 1e6;
        added = std::max(added, statusBytes("VmHWM:") - start);
        shown->cancel();
        for (int turn = 0; turn < 20; ++turn)
            QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    const double runs = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["panel_ms"] = panel / runs;
    state.counters["pages"] = pages;
    state.counters["all_pages_ms"] = allPages / runs;
    state.counters["document_MiB"] = documentBytes / (1 << 20);
    state.counters["print_peak_MiB"] = added / (1 << 20);
    state.counters["print_per_document"] = documentBytes > 0 ? added / documentBytes : 0;
    document->close();
}

} // namespace

int main(int argc, char **argv) {
    return ProgramBenchmark::run(argc, argv, [] {
        for (const auto &[name, size] : {std::pair{"Print/plain_5MB", qint64(5'000'000)},
                                         std::pair{"Print/plain_100MB", qint64(100'000'000)}})
            benchmark::RegisterBenchmark(name, print, size)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(2);
    });
}
