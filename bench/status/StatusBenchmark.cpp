#include "app/AppConst.h"
#include "app/AppPrefs.h"
#include "documents/Document.h"
#include "editor/EditorStoryboard.h"
#include "editor/StatusOperation.h"
#include "editor/StatusViewController.h"
#include "editor/TextViewController.h"
#include "pavisk/Defaults.h"
#include "platform/text/TextBuffer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Storyboard.h"

#include <QApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <random>
#include <thread>
#include <time.h>
#include <unicode/ubrk.h>

namespace {

constexpr qint64 hundredMB = 100'000'000;

// About `units` UTF-16 units of lines of words drawn from `words`, the same text on every run.
TextBuffer prose(qint64 units, const QStringList &words) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(0, int(words.size()) - 1), perLine(4, 12);
    TextBuffer text;
    QString line;
    while (text.length() < units) {
        line.clear();
        for (int word = perLine(random); word > 0; --word)
            line += words[pick(random)] + (word > 1 ? QLatin1Char(' ') : QLatin1Char('\n'));
        text.append(line);
    }
    return text;
}

const QStringList latin{"the", "status", "bar", "counts", "words", "don't", "3.14", "x_y", "Grüße"};
const QStringList cyrillic{"строка", "слово", "текст", "счёт", "окно"};
const QStringList chinese{"状态栏", "计数", "文字", "窗口"};

// The whole count a keystroke starts in the background: characters and words of the text.
void fullCount(benchmark::State &state, const QStringList *words) {
    const TextBuffer text = prose(hundredMB, *words);
    for (auto _ : state) {
        StatusOperation operation(text, {Range(5, 0)}, {true, true});
        operation.start();
        benchmark::DoNotOptimize(operation.statusBarString());
    }
    state.SetBytesProcessed(state.iterations() * text.length());
}
BENCHMARK_CAPTURE(fullCount, latin, &latin)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(fullCount, cyrillic, &cyrillic)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(fullCount, chinese, &chinese)->Unit(benchmark::kMillisecond)->Iterations(1);

// ICU's character and word iterators alone over a tenth of the Latin text, for comparison.
void icuCount(benchmark::State &state) {
    const QString text = prose(hundredMB / 10, latin).toString();
    for (auto _ : state) {
        qint64 segments = 0;
        for (UBreakIteratorType type : {UBRK_CHARACTER, UBRK_WORD}) {
            UErrorCode status = U_ZERO_ERROR;
            UBreakIterator *breaker = ubrk_open(type, "en_US", reinterpret_cast<const UChar *>(text.utf16()),
                                                int32_t(text.size()), &status);
            while (ubrk_next(breaker) != UBRK_DONE)
                segments += type == UBRK_CHARACTER || ubrk_getRuleStatus(breaker) >= UBRK_WORD_NONE_LIMIT;
            ubrk_close(breaker);
        }
        benchmark::DoNotOptimize(segments);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

// The main thread's share of a status update in a pane showing 100 MB: the snapshot, the
// selection and queueing the count (which cancels the one before), at a fast typist's pace (one
// update every 5 ms, each cancelling a count under way). p50 and p99 of the wall time, and of the
// main thread's own CPU time (the machine is shared: waiting for a core shows in the first only).
void mainThreadShare(benchmark::State &state) {
    Application application;
    Storyboard board(QStringLiteral("Bench"));
    Editor::registerEditorControllers(board);
    Defaults().setBool(true, Prefs::showStatusBar);
    auto pane = board.instantiate<TextViewController>(Const::Storyboard::text);
    auto document = std::make_unique<Documents::Document>();
    document->setTextViewController(pane.get());
    pane->textView()->setString(prose(hundredMB, latin).toString());
    auto *status = qobject_cast<StatusViewController *>(pane->statusViewController());
    std::vector<double> wall;
    std::vector<double> cpu;
    const auto threadTime = [] {
        timespec now;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return now.tv_sec * 1e6 + now.tv_nsec / 1e3;
    };
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadTime();
        status->updateStatusBar();
        cpu.push_back(threadTime() - cpuStart);
        const double elapsed =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        wall.push_back(elapsed);
        state.SetIterationTime(elapsed / 1e6);
    }
    for (auto *samples : {&wall, &cpu})
        std::sort(samples->begin(), samples->end());
    state.counters["p50_us"] = wall[wall.size() / 2];
    state.counters["p99_us"] = wall[wall.size() * 99 / 100];
    state.counters["cpu_p50_us"] = cpu[cpu.size() / 2];
    state.counters["cpu_p99_us"] = cpu[cpu.size() * 99 / 100];
    status->operationQueue().cancelAllOperations();
    status->operationQueue().waitUntilAllOperationsAreFinished();
    pane.reset();
}
BENCHMARK(mainThreadShare)->Iterations(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK(icuCount)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
