#include "platform/ui/HTMLEngine.h"

#include "platform/ui/HTMLPage.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QStringList>
#include <QtDebug>

namespace {

const HTMLEngineEntry *load() {
    const QString app = QCoreApplication::applicationDirPath();
    const QStringList folders{app, QDir(app).filePath(QStringLiteral("../lib/tervane")),
                              QStringLiteral(TERVANE_BUILD_LIBRARY_DIR)};
    // Never unloaded: the engine's threads and its profile live as long as the process.
    static QLibrary library;
    QStringList reasons;
    for (const QString &folder : folders) {
        library.setFileName(QDir(folder).filePath(QStringLiteral(TERVANE_HTML_ENGINE_NAME)));
        if (auto *entry = reinterpret_cast<HTMLEngineLibrary::EntryFunction *>(
                library.resolve(HTMLEngineLibrary::entryName)))
            return entry();
        reasons.append(library.errorString());
    }
    qWarning().noquote() << "Error:" << reasons.join(QStringLiteral("; "));
    return nullptr;
}

} // namespace

const HTMLEngineEntry *HTMLEngine::entry() {
    static const HTMLEngineEntry *const loaded = load();
    return loaded;
}
