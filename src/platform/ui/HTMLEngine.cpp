/*
 * Decides whether the web engine may run in this process, loads its library when it may, and hands
 * out the library's entry table. entry() tests the sandbox conditions before load() can be
 * reached. unavailableReason() goes through the same steps and words the outcome for the user, so
 * calling it can load the library too.
 */
#include "platform/ui/HTMLEngine.h"

#include "platform/core/Localized.h"
#include "platform/ui/HTMLPage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QStringList>
#include <QtDebug>
#include <unistd.h>

namespace {

// The first folder whose library resolves the entry function wins. resolve() loads the library
// itself, so a missing file and a missing symbol both end up in `reasons`, logged together only
// when every folder failed.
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

// The engine's own switches: the variable, or --no-sandbox in its flags or the program's arguments.
bool sandboxTurnedOffByUser() {
    // Being set is enough, whatever the value.
    if (qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return true;
    const QString noSandbox = QStringLiteral("--no-sandbox");
    // Whole words are compared: "--no-sandbox --other" matches, "--no-sandboxed" does not.
    if (qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS")
            .split(u' ', Qt::SkipEmptyParts)
            .contains(noSandbox))
        return true;
    return QCoreApplication::instance() && QCoreApplication::arguments().contains(noSandbox);
}

// False also when the file cannot be opened: a kernel without the setting does not count as
// forbidding namespaces.
bool readsZero(const char *path) {
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::ReadOnly) && file.readAll().trimmed() == "0";
}

std::optional<QString> sandboxUnavailableReason() {
    if (sandboxTurnedOffByUser())
        return std::nullopt;
    if (geteuid() == 0)
        return LString("The web engine does not run for the root user while its sandbox is on.");
    // The sandbox needs user namespaces; without them the engine stops the process.
    if (readsZero("/proc/sys/kernel/unprivileged_userns_clone") ||
        readsZero("/proc/sys/user/max_user_namespaces"))
        return LString("The web engine’s sandbox needs user namespaces, which this system does not allow.");
    return std::nullopt;
}

} // namespace

std::optional<QString> HTMLEngine::unavailableReason() {
    // Asked first because entry() is null in this case too, and the general message below would
    // hide the cause.
    if (std::optional<QString> reason = sandboxUnavailableReason())
        return reason;
    if (!entry())
        return LString("The web engine could not be loaded.");
    return std::nullopt;
}

const HTMLEngineEntry *HTMLEngine::entry() {
    if (sandboxUnavailableReason())
        return nullptr;
    // Set once, so a failed load is remembered as well and not tried again. The sandbox test above
    // stays outside and runs on each call.
    static const HTMLEngineEntry *const loaded = load();
    return loaded;
}
