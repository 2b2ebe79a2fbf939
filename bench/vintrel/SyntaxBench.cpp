#include "CppSample.h"
#include "pavisk/BasicTextView.h"
#include "pavisk/Defaults.h"
#include "pavisk/Prefs.h"
#include "platform/text/TextStorageBase.h"
#include "vintrel/SyntaxHelper.h"

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

namespace {

const SyntaxType cpp = *SyntaxType::fromRawValue(QStringLiteral("C++"));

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
        syntax = SyntaxHelper::createClass(cpp, &view);
        syntax->recolorPage(true);
        syntax->registerTextStorageObservers(view.textStorage());
        state.PauseTiming(); // closing is not part of opening
        syntax.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(visiblePageAfterOpening)->Unit(benchmark::kMillisecond);

// A keystroke in the middle of the fully coloured text, shown there: the storage edit (which
// moves the layout manager's attributes) and the turn that recolours it.
void keystrokeInTheMiddle(benchmark::State &state) {
    BasicTextView &view = editor();
    TextStorageBase &storage = *view.textStorage();
    std::unique_ptr<Syntax> syntax = SyntaxHelper::createClass(cpp, &view);
    syntax->recolorPage(true);
    syntax->registerTextStorageObservers(&storage);
    view.scrollToPoint(QPointF(0, view.documentSize().height() / 2));
    for (int turn = 0; turn < 5000; ++turn) // the idle colouring of the whole text
        QCoreApplication::processEvents();
    const qint64 line = storage.string().lineIndexForOffset(storage.length() / 2);
    const qint64 at = storage.string().offsetForLineIndex(line) + 4;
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
    std::sort(micros.begin(), micros.end());
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}
BENCHMARK(keystrokeInTheMiddle)->Unit(benchmark::kMicrosecond);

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
