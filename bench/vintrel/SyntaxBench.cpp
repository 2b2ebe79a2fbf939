#include "CppSample.h"
#include "pavisk/BasicTextView.h"
#include "pavisk/Defaults.h"
#include "pavisk/Prefs.h"
#include "platform/text/AttributeName.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorageBase.h"
#include "vintrel/SyntaxHelper.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

namespace {

// Made on first use: the syntax list is another file's static, built after this file's would be.
SyntaxType cppSyntax() {
    return *SyntaxType::fromRawValue(QStringLiteral("C++"));
}

// About 100 MB of ordinary C++ (2.5 million lines of about 40 bytes): declarations, control flow,
// strings, line and block comments, preprocessor lines.
QString hundredMegabytes() {
    QString text;
    text.reserve(100'000'000);
    for (size_t i = 0; text.size() < 100'000'000; ++i)
        text += QLatin1String(cppSampleLines[i % cppSampleLineCount]) + QLatin1Char('\n');
    return text;
}

// A text view the size of an editor window, laid out but not painted (painting is not colouring).
BasicTextView &editor() {
    static BasicTextView *view = [] {
        auto *made = new BasicTextView;
        made->resize(900, 1000);
        made->show();
        made->hide();
        made->setString(hundredMegabytes());
        return made;
    }();
    return *view;
}

// Opening: a new syntax object for the text colours the visible page before recolorPage returns.
void visiblePageAfterOpening(benchmark::State &state) {
    BasicTextView &view = editor();
    view.scrollToPoint(QPointF(0, 0));
    std::unique_ptr<Syntax> syntax;
    for (auto _ : state) {
        syntax = SyntaxHelper::createClass(cppSyntax(), &view);
        syntax->recolorPage(true);
        syntax->registerTextStorageObservers(view.textStorage());
        state.PauseTiming(); // closing is not part of opening
        syntax.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(visiblePageAfterOpening)->Unit(benchmark::kMillisecond);

// Turns of the event loop until the visible page carries colours (the last visible line's first
// character has one); returns the longest turn in milliseconds, which is what a key pressed meanwhile
// waits for. Between turns it sleeps until an event comes (the worker threads' states arrive as one),
// waking every 10 ms; the sleep is not a turn, as a key would end it.
double colorVisiblePage(BasicTextView &view, int *turns) {
    const QRectF visible = view.documentVisibleRect().translated(-view.textContainerOrigin());
    const qint64 lastVisible =
        view.layoutManager()->glyphRangeForBoundingRect(visible, view.textContainer()).end() - 1;
    const TextSnapshot &text = view.textStorage()->string();
    const qint64 probe = text.offsetForLineIndex(text.lineIndexForOffset(lastVisible)) + 4;
    QTimer wake;
    wake.start(10);
    QElapsedTimer waited;
    waited.start();
    double longest = 0;
    *turns = 0;
    while (
        !view.layoutManager()->temporaryAttribute(AttributeName::foregroundColor, probe, nullptr).isValid() &&
        !waited.hasExpired(300'000)) {
        const auto start = std::chrono::steady_clock::now();
        QCoreApplication::processEvents();
        longest = std::max(
            longest,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        ++*turns;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return longest;
}

// A jump to the end of the 100 MB text right after it is in: the page is coloured from the
// checkpoint above it once the worker threads have computed the checkpoints, which they began when
// the syntax object was made. Times the whole wait and reports the longest turn meanwhile.
void jumpToTheEnd(benchmark::State &state) {
    BasicTextView &view = editor();
    double longest = 0;
    int turns = 0;
    for (auto _ : state) {
        state.PauseTiming();
        view.scrollToPoint(QPointF(0, 0));
        std::unique_ptr<Syntax> syntax = SyntaxHelper::createClass(cppSyntax(), &view);
        syntax->recolorPage(true);
        syntax->registerTextStorageObservers(view.textStorage());
        state.ResumeTiming();
        view.scrollToPoint(QPointF(0, view.documentSize().height()));
        longest = std::max(longest, colorVisiblePage(view, &turns));
    }
    state.counters["longest_slice_ms"] = longest;
    state.counters["turns"] = turns;
}
BENCHMARK(jumpToTheEnd)->Unit(benchmark::kMillisecond)->Iterations(1);

// Keystrokes in the coloured text, shown there: the storage edit (which moves the layout manager's
// attributes) and the turn that recolours it. In the middle once its page is coloured, or at the end
// right after the jump, while the slices still colour their way down to it.
void keystroke(benchmark::State &state) {
    const bool whileColoring = state.range(0) == 1;
    BasicTextView &view = editor();
    TextStorageBase &storage = *view.textStorage();
    view.scrollToPoint(QPointF(0, 0));
    std::unique_ptr<Syntax> syntax = SyntaxHelper::createClass(cppSyntax(), &view);
    syntax->recolorPage(true);
    syntax->registerTextStorageObservers(&storage);
    view.scrollToPoint(
        QPointF(0, whileColoring ? view.documentSize().height() : view.documentSize().height() / 2));
    int turns = 0;
    if (!whileColoring)
        colorVisiblePage(view, &turns);
    const qint64 line =
        storage.string().lineIndexForOffset(whileColoring ? storage.length() - 1 : storage.length() / 2);
    const qint64 at = storage.string().offsetForLineIndex(line - 10) + 4;
    std::vector<double> micros;
    bool typed = false;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (typed)
            storage.replaceCharacters(Range(at, 1), QString());
        else
            storage.replaceCharacters(Range(at, 0), QStringLiteral("x"));
        typed = !typed;
        QCoreApplication::processEvents();
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    // The first one apart: whatever an edit builds once shows there.
    state.counters["first_us"] = micros.front();
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}
BENCHMARK(keystroke)
    ->ArgName("while_coloring")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000);

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    Defaults().setBool(true, Prefs::showSyntaxColors);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
