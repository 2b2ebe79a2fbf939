// Opening a large file through the program's own open flow, in process: the document controller,
// the document window with its pane, line numbers, status bar and colouring, as a launch with the
// file does. Each iteration times, from the open request: the window shown, the first text drawn in
// its text view, and the whole text in (the open's completion, the view editable again), with the
// longest turn of the main thread meanwhile.
#include "../ProgramBenchmark.h"
#include "app/AppDocumentController.h"
#include "documents/Document.h"
#include "documents/DocumentPane.h"
#include "pavisk/BasicTextView.h"
#include "platform/text/TextStorageBase.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowController.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using ProgramBenchmark::Kind;

BasicTextView *textViewOf(Document *document) {
    auto *text = dynamic_cast<Documents::Document *>(document);
    DocumentPane *pane = text ? text->textViewController() : nullptr;
    return pane ? pane->textView() : nullptr;
}

double since(const QElapsedTimer &timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

void open(benchmark::State &state, Kind kind, qint64 size) {
    const QString path = ProgramBenchmark::fixture(kind, size);
    double window = 0, firstText = 0, whole = 0, longestTurn = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        bool done = false;
        QPointer<Document> opened;
        AppDocumentController &controller = documentController();
        controller.openDocumentWithContentsOfURL(
            QUrl::fromLocalFile(path), true,
            [&](Document *document, bool, const std::optional<PlatformError> &) {
                opened = document;
                done = true;
            });
        Document *document = nullptr;
        bool shown = false, drawn = false;
        while (!done || !drawn) {
            if (!document)
                document = controller.documentForURL(QUrl::fromLocalFile(path));
            if (document && !shown && document->windowForSheet() && document->windowForSheet()->isVisible()) {
                shown = true;
                window += since(timer);
            }
            BasicTextView *view = document ? textViewOf(document) : nullptr;
            if (view && !drawn && view->textStorage()->length() > 0) {
                // Lays out and draws what the window shows.
                benchmark::DoNotOptimize(view->viewport()->grab());
                drawn = true;
                firstText += since(timer);
            }
            if (!done) {
                // The main thread's longest turn while the text comes in: what typing or scrolling
                // would wait for.
                const qint64 before = timer.nsecsElapsed();
                // Polled, not waited for, so that a turn's time is its work.
                QCoreApplication::processEvents();
                if (shown)
                    longestTurn = std::max(longestTurn, double(timer.nsecsElapsed() - before) / 1e6);
            }
        }
        whole += since(timer);
        if (!opened || !textViewOf(opened) || textViewOf(opened)->textStorage()->length() < size / 2) {
            state.SkipWithError("the file did not open whole");
            break;
        }
        state.PauseTiming();
        opened->close();
        for (int turn = 0; turn < 20; ++turn)
            QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    const double runs = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["window_ms"] = window / runs;
    state.counters["first_text_ms"] = firstText / runs;
    state.counters["whole_ms"] = whole / runs;
    state.counters["longest_turn_ms"] = longestTurn;
}

void registerAll() {
    const qint64 hundredMB = 100'000'000;
    benchmark::RegisterBenchmark("FirstFrame/Open/plain_100MB", open, Kind::plain, hundredMB)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
    benchmark::RegisterBenchmark("FirstFrame/Open/c_100MB", open, Kind::c, hundredMB)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
    // Needs about three times its size in memory and its size in the temporary folder.
    benchmark::RegisterBenchmark("Open/plain_1GB", open, Kind::plain, 1'000'000'000)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
}

} // namespace

int main(int argc, char **argv) {
    return ProgramBenchmark::run(argc, argv, registerAll);
}
