// The Text menu's Sort Ascending, Remove Duplicate Lines, Entab and Detab on a 100 MB, 2,000,000-line
// file, as a user runs them: the program put together as main() does, the file opened through the
// document controller into its document window, nothing selected (so the whole text), and the main
// menu's item performed. Each iteration times the item from the action to the text replaced, then
// lets the event loop run for a second and counts what the one action cost the window: undo steps,
// storage edits, display invalidations and paint events of the text view (beside the same counts
// of a second without the command before it), and the time to its first repaint; undo then
// restores the file's text. GNU sort sorts the same file beside it.
// Both sort in en_US.UTF-8 where the machine has that locale. Run headless: bench_text_menu.
#include "app/App.h"
#include "app/AppDelegate.h"
#include "app/AppDocumentController.h"
#include "app/DocumentWindowRole.h"
#include "documents/Document.h"
#include "documents/DocumentPane.h"
#include "documents/TextStorage.h"
#include "pavisk/BasicTextView.h"
#include "platform/core/UndoManager.h"
#include "platform/text/LayoutManager.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/Window.h"

#include "program/Program.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThreadPool>
#include <benchmark/benchmark.h>
#include <chrono>
#include <clocale>
#include <random>

namespace {

constexpr int lineCount = 2'000'000;
constexpr int lineLength = 50; // with its line feed: 100 MB in all
constexpr int settleMilliseconds = 1000;

QTemporaryDir &folder() {
    static QTemporaryDir dir;
    return dir;
}

// 2,000,000 lines of 49 characters and a line feed: random lower-case words behind an indentation
// of zero to three levels, each level four spaces or a tab (so entab and detab both have work on
// about half the lines); one line in four repeats an earlier one (work for unique).
QString fileText() {
    std::mt19937 random(11);
    QString text;
    text.reserve(qsizetype(lineCount) * lineLength);
    std::vector<qsizetype> starts;
    starts.reserve(lineCount);
    for (int i = 0; i < lineCount; ++i) {
        starts.push_back(text.size());
        if (i > 0 && random() % 4 == 0) {
            text.append(QStringView(text).mid(starts[random() % i], lineLength));
            continue;
        }
        const qsizetype end = text.size() + lineLength - 1;
        for (int level = int(random() % 4); level > 0; --level)
            text.append(random() % 2 ? QStringLiteral("\t") : QStringLiteral("    "));
        while (text.size() < end) {
            for (int letters = 1 + int(random() % 8); letters > 0 && text.size() < end; --letters)
                text.append(QChar(u'a' + int(random() % 26)));
            if (text.size() < end)
                text.append(u' ');
        }
        text.append(u'\n');
    }
    return text;
}

QString filePath() {
    static const QString path = [] {
        const QString made = folder().filePath(QStringLiteral("lines.txt"));
        QFile file(made);
        file.open(QIODevice::WriteOnly);
        file.write(fileText().toUtf8());
        return made;
    }();
    return path;
}

void turnFor(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Counts the paint events a widget receives, and notes when the first came.
class PaintCounter final : public QObject {
public:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint && paints++ == 0)
            first = std::chrono::steady_clock::now();
        return false;
    }
    int paints = 0;
    std::chrono::steady_clock::time_point first;
};

// The program as main() puts it together, with the file open in its document window.
struct OpenProgram {
    OpenProgram() {
        application.setDelegate(&delegate);
        Program::registerControllers(delegate);
        delegate.applicationWillFinishLaunching();
        documentController().openDocumentWithContentsOfURL(QUrl::fromLocalFile(filePath()), true,
                                                           [](auto *, bool, const auto &) {});
        // The text arrives in steps: wait for all of it.
        while (!document() || !view() || view()->textStorage()->length() < qint64(lineCount) * lineLength)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        Window *window = DocumentWindowRole::windowOf(document());
        window->makeKeyAndOrderFront(nullptr);
        window->makeFirstResponder(view());
        view()->setSelectedRange(Range(0, 0));
        turnFor(500);
    }
    ~OpenProgram() {
        for (::Document *open : documentController().documents())
            open->close();
        QThreadPool::globalInstance()->waitForDone();
        turnFor(50);
    }

    static Documents::Document *document() {
        return qobject_cast<Documents::Document *>(documentController().currentDocument());
    }
    static BasicTextView *view() {
        Documents::Document *shown = document();
        DocumentPane *pane = shown ? shown->textViewController() : nullptr;
        return pane ? pane->textView() : nullptr;
    }
    MenuItem *item(const QString &action, Menu *menu = nullptr) {
        for (MenuItem *each : (menu ? menu : application.mainMenu())->items()) {
            if (each->action() == action)
                return each;
            if (MenuItem *found = each->submenu() ? item(action, each->submenu()) : nullptr)
                return found;
        }
        return nullptr;
    }

    AppDelegate delegate;
    Application application;
};

void textMenuCommand(benchmark::State &state, const QString &action) {
    OpenProgram program;
    MenuItem *item = program.item(action);
    BasicTextView *view = OpenProgram::view();
    UndoManager *undo = OpenProgram::document()->undoManager();
    TextStorageBase *storage = view->textStorage();
    const qint64 lengthBefore = storage->length();
    int undoSteps = 0, edits = 0, invalidations = 0;
    QObject::connect(undo, &UndoManager::changed,
                     [&](UndoManager::Change change) { undoSteps += change == UndoManager::Change::done; });
    QObject::connect(storage, &TextStorageBase::didProcessEditing, [&] { ++edits; });
    QObject::connect(view->layoutManager(), &LayoutManager::displayInvalidated, [&] { ++invalidations; });
    PaintCounter painted;
    view->viewport()->installEventFilter(&painted);
    const auto reset = [&] { undoSteps = edits = invalidations = painted.paints = 0; };
    double changedLength = 0;
    double repainted = 0;
    for (auto _ : state) {
        // As long without the command first: what the window does by itself (the caret blinks).
        reset();
        turnFor(settleMilliseconds);
        state.counters["idle_paints"] = painted.paints;
        state.counters["idle_display_invalidations"] = invalidations;
        reset();
        const auto start = std::chrono::steady_clock::now();
        if (!item || !item->perform()) {
            state.SkipWithError("the item is missing or disabled");
            break;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        changedLength = double(storage->length() - lengthBefore);
        if (edits == 0) {
            state.SkipWithError("the command changed nothing");
            break;
        }
        turnFor(settleMilliseconds); // the undo step closes with the turn, the window repaints
        state.counters["undo_steps"] = undoSteps;
        state.counters["storage_edits"] = edits;
        state.counters["display_invalidations"] = invalidations;
        state.counters["paints"] = painted.paints;
        repainted +=
            painted.paints ? std::chrono::duration<double, std::milli>(painted.first - start).count() : 0;
        undo->undo();
        turnFor(300);
        if (storage->length() != lengthBefore)
            state.SkipWithError("undo did not restore the text");
    }
    state.counters["length_change"] = changedLength;
    state.counters["repainted_ms"] =
        repainted / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    view->viewport()->removeEventFilter(&painted);
}

// GNU sort on the same file in the same locale, from its start to the sorted lines written.
void gnuSort(benchmark::State &state) {
    const QString path = filePath();
    for (auto _ : state) {
        QProcess sort;
        sort.setStandardOutputFile(QProcess::nullDevice());
        const auto start = std::chrono::steady_clock::now();
        sort.start(QStringLiteral("sort"), {path});
        if (!sort.waitForFinished(-1) || sort.exitCode() != 0) {
            state.SkipWithError("sort failed");
            break;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

} // namespace

int main(int argc, char **argv) {
    // The program reads settings and keeps versions under the XDG folders: private ones here.
    const QTemporaryDir &dir = folder();
    for (const char *variable :
         {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, QFile::encodeName(dir.path()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Both sorts collate as in a real user's locale where the machine has it.
    if (std::setlocale(LC_ALL, "en_US.UTF-8"))
        for (const char *variable : {"LC_ALL", "LANG"})
            qputenv(variable, "en_US.UTF-8");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (const char *action : {"sortAscending:", "unique:", "entab:", "detab:"})
        benchmark::RegisterBenchmark(QByteArray(action).chopped(1).constData(), textMenuCommand,
                                     QString::fromLatin1(action))
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(3);
    benchmark::RegisterBenchmark("GNU_sort", gnuSort)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
