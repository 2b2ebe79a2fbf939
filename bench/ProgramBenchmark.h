#pragma once

// What the benchmarks that run the program's own controllers in process share: private settings and
// state, the process set up as the program sets it up, and the large files they open.
#include "app/AppDelegate.h"
#include "platform/core/MainQueue.h"
#include "platform/ui/Application.h"
#include "program/Program.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>

namespace ProgramBenchmark {

inline QTemporaryDir &folder() {
    static QTemporaryDir dir;
    return dir;
}

enum class Kind { plain, c };

// `size` bytes of ASCII prose or of short C functions, in whole lines; made once per process.
inline QString fixture(Kind kind, qint64 size) {
    const QString path = folder().filePath(QStringLiteral("%1-%2.%3")
                                               .arg(kind == Kind::c ? "code" : "prose")
                                               .arg(size)
                                               .arg(kind == Kind::c ? "c" : "txt"));
    if (QFile::exists(path))
        return path;
    QByteArray block;
    for (int line = 0; block.size() < (1 << 20); ++line)
        block += kind == Kind::c
                     ? "static int function_" + QByteArray::number(line) + "(int x) { return x * " +
                           QByteArray::number(line % 97) + "; } /* a comment */\n"
                     : "The quick brown fox jumps over the lazy dog, line " + QByteArray::number(line) +
                           " of a long text.\n";
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    for (qint64 written = 0; written + block.size() <= size;)
        written += file.write(block);
    return path;
}

// Runs the benchmarks `registerAll` registers inside the program's application, with the program's
// controllers (so that windows are the program's own, menus included).
inline int run(int argc, char **argv, const std::function<void()> &registerAll) {
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME"})
        qputenv(variable, QFile::encodeName(folder().path()));
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Program::prepareProcess();
    QApplication qtApplication(argc, argv);
    MainQueue::instance();
    AppDelegate delegate;
    Application application;
    application.setDelegate(&delegate);
    Program::registerControllers(delegate);
    benchmark::Initialize(&argc, argv);
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace ProgramBenchmark
