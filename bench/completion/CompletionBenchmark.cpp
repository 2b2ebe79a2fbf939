// Word completion in the base text view on 100 MB (2,000,000 lines): a keystroke while completion
// waits for a pause ("Suggest automatically") or while the list is shown and narrows, against
// plain typing, and Ctrl+Space itself, with the dictionary's words included.
// Run headless: QT_QPA_PLATFORM=offscreen bench_completion.
#include "../LinesText.h"
#include "pavisk/BasicTextView.h"
#include "pavisk/Defaults.h"
#include "pavisk/Prefs.h"
#include "platform/core/UndoManager.h"
#include "platform/text/CompletionPopup.h"
#include "platform/text/StandardWords.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorageBase.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <random>

namespace {

using LinesText::lineCount;
using LinesText::text;

enum class Mode { plain, automatic, listShown };

struct Fixture {
    explicit Fixture(bool automatic) {
        // Registered, not stored: the benchmark leaves the user's settings alone.
        Defaults().registerDefaults({{Prefs::Complete::suggestAutomatically, automatic},
                                     {Prefs::Complete::autoAfterDelay, 0.5},
                                     {Prefs::Complete::includeStandardWords, true}});
        view.setUndoManager(&undo);
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPixelSize(13);
        view.setFont(font);
        view.resize(1000, 800);
        view.show();
        QApplication::setActiveWindow(&view);
        view.setFocus();
        view.setString(text());
        frame = QImage(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        StandardWords::shared().load();
        while (!StandardWords::shared().isLoaded())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    void paint() {
        QPainter painter(&frame);
        view.viewport()->render(&painter);
    }
    void key(int code, Qt::KeyboardModifiers modifiers, const QString &typed) {
        QKeyEvent press(QEvent::KeyPress, code, modifiers, typed);
        QApplication::sendEvent(&view, &press);
    }
    // The caret after a fresh "s" at a random line start, the list shown when asked.
    void placeCaret(std::mt19937_64 &random, bool showList) {
        const qint64 line = std::uniform_int_distribution<qint64>(0, lineCount - 1)(random);
        const qint64 at = view.textStorage()->string().offsetForLineIndex(line);
        view.setSelectedRange(Range(at, 0));
        view.scrollRangeToVisible(Range(at, 0));
        key(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        view.setSelectedRange(Range(at, 0));
        key(Qt::Key_S, Qt::NoModifier, QStringLiteral("s"));
        if (showList)
            key(Qt::Key_Space, Qt::ControlModifier, QString());
        paint();
    }

    UndoManager undo;
    BasicTextView view;
    QImage frame;
};

double since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void report(benchmark::State &state, std::vector<double> &times) {
    std::sort(times.begin(), times.end());
    state.counters["p50_ms"] = times[times.size() / 2];
    state.counters["p99_ms"] = times[times.size() * 99 / 100];
}

// 1,000 keystrokes ("u" after a fresh "s"), each from the key press to the repainted frame.
void keystroke(benchmark::State &state, Mode mode) {
    Fixture fixture(mode == Mode::automatic);
    std::mt19937_64 random(42);
    std::vector<double> times;
    for (auto _ : state) {
        times.clear();
        for (int i = 0; i < 1000; ++i) {
            fixture.placeCaret(random, mode == Mode::listShown);
            const auto start = std::chrono::steady_clock::now();
            fixture.key(Qt::Key_U, Qt::NoModifier, QStringLiteral("u"));
            fixture.paint();
            times.push_back(since(start));
            if (mode == Mode::listShown && !fixture.view.completionPopup())
                state.SkipWithError("the list did not stay shown while narrowing");
            fixture.view.dismissCompletions();
        }
    }
    report(state, times);
}

// Ctrl+Space after "s" at 200 random lines: the words around the caret and the dictionary's, to
// the list shown and the view repainted.
void complete(benchmark::State &state) {
    Fixture fixture(false);
    std::mt19937_64 random(7);
    std::vector<double> times;
    qsizetype words = 0;
    for (auto _ : state) {
        times.clear();
        for (int i = 0; i < 200; ++i) {
            fixture.placeCaret(random, false);
            const auto start = std::chrono::steady_clock::now();
            fixture.key(Qt::Key_Space, Qt::ControlModifier, QString());
            fixture.paint();
            times.push_back(since(start));
            words = fixture.view.completionPopup() ? fixture.view.completionPopup()->count() : 0;
            fixture.view.dismissCompletions();
        }
    }
    state.counters["words"] = double(words);
    report(state, times);
}

void registerAll() {
    for (const auto &[mode, name] : {std::pair{Mode::plain, "plain"}, std::pair{Mode::automatic, "automatic"},
                                     std::pair{Mode::listShown, "listShown"}}) {
        benchmark::RegisterBenchmark((std::string("Keystroke/100MB_2Mlines/") + name).c_str(), keystroke,
                                     mode)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    benchmark::RegisterBenchmark("Complete/100MB_2Mlines", complete)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
