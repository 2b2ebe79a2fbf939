/*
 * Keeps lists and maps as JSON files in one folder, one file for each key, and signals when their
 * contents change from outside. The watcher only starts a timer; when it runs out, rescan()
 * compares the files with m_known, the values last seen. setValue() updates m_known too, so that
 * the program's own writes are not reported back to it.
 */
#include "platform/files/SyncFolder.h"

#include "platform/core/PropertyList.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/SafeSaver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

const QString suffix = QStringLiteral(".json");

// Far more than the lists take; a larger file is not read.
constexpr qint64 maximumValueSize = 16 << 20;

std::optional<QVariant> readValue(const QString &file) {
    // A link in the folder is not followed: it could lead anywhere, and nothing of ours makes one.
    const QByteArray name = QFile::encodeName(file);
    // Without O_NONBLOCK, opening a named pipe that nobody writes to would hang here, before the
    // check for a regular file could refuse it.
    FileDescriptor input(::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat info;
    if (!input.isValid() && errno == ELOOP)
        qWarning("Sync folder: %s is a link; ignored", qPrintable(file));
    if (!input.isValid() || ::fstat(input.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    QByteArray bytes;
    if (input.readToEnd(bytes, info.st_size, maximumValueSize) != 0)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || json.isNull())
        return std::nullopt;
    return PropertyList::fromJson(json.isArray() ? QJsonValue(json.array()) : QJsonValue(json.object()));
}

} // namespace

// The values already in the folder are read into m_known before watching begins, so the first
// rescan() reports only what differs from them.
SyncFolder::SyncFolder(QString path, QObject *parent)
    : QObject(parent)
    , m_path(QDir(path).absolutePath()) {
    QDir().mkpath(m_path);
    const QStringList files = QDir(m_path).entryList({QStringLiteral("*") + suffix}, QDir::Files, QDir::Name);
    for (const QString &file : files)
        if (const std::optional<QVariant> value = readValue(QDir(m_path).filePath(file)))
            m_known.insert(file.chopped(suffix.size()), *value);
    m_settle.setSingleShot(true);
    m_settle.setInterval(settleDelay);
    connect(&m_settle, &QTimer::timeout, this, &SyncFolder::rescan);
    watch();
}

SyncFolder::~SyncFolder() = default;

bool SyncFolder::isValidKey(const QString &key) {
    // With neither dot nor slash allowed, a key such as "../x" cannot lead out of the folder.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return name.match(key).hasMatch();
}

QString SyncFolder::fileOf(const QString &key) const {
    return QDir(m_path).filePath(key + suffix);
}

void SyncFolder::watch() {
    // Runs from the constructor and from the timer's rescan(), not from a signal of the watcher,
    // which is therefore not deleted while it is emitting.
    delete m_watcher;
    m_watcher = new QFileSystemWatcher(this);
    m_watcher->addPath(m_path);
    for (const QString &key : m_known.keys())
        m_watcher->addPath(fileOf(key));
    // Each event restarts the timer, so a burst of them ends in one scan, settleDelay after the
    // last.
    const auto changed = [this] { m_settle.start(); };
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, changed);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, changed);
}

QVariant SyncFolder::value(const QString &key) const {
    if (!isValidKey(key))
        return QVariant();
    return readValue(fileOf(key)).value_or(QVariant());
}

std::optional<FileError> SyncFolder::setValue(const QVariant &value, const QString &key) {
    const QJsonValue json = PropertyList::toJson(value);
    if (!isValidKey(key) || !(json.isArray() || json.isObject()))
        return FileError(fileOf(key),
                         QCoreApplication::translate("SyncFolder", "Not a value of the sync folder"));
    const QByteArray data =
        json.isArray() ? QJsonDocument(json.toArray()).toJson() : QJsonDocument(json.toObject()).toJson();
    // m_known changes only once the write has succeeded. It takes the value as converted back from
    // JSON, the form readValue() gives, so that the next comparison is like with like.
    if (std::optional<FileError> failed = SafeSaver::replaceInOwnFolder(fileOf(key), data))
        return failed;
    // Our own write is no change from outside.
    m_known.insert(key, PropertyList::fromJson(json));
    // A key written for the first time has no watch on its file yet, and the folder's watch is not
    // enough to notice later edits in place.
    if (!m_watcher->files().contains(fileOf(key)))
        m_watcher->addPath(fileOf(key));
    return std::nullopt;
}

void SyncFolder::rescan() {
    QStringList changed;
    const QStringList files = QDir(m_path).entryList({QStringLiteral("*") + suffix}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        const QString key = file.chopped(suffix.size());
        if (!isValidKey(key))
            continue;
        const std::optional<QVariant> value = readValue(QDir(m_path).filePath(file));
        // A file that does not parse, perhaps half written, keeps its old value in m_known until a
        // later scan can read it. A key not known yet compares as a null QVariant, so a new file
        // counts as changed. Removed files are not reported.
        if (!value || m_known.value(key) == *value)
            continue;
        m_known.insert(key, *value);
        changed << key;
    }
    // A save by rename replaces the watched file: watch the new one.
    watch();
    // Emitted last, so that a slot calling setValue() finds m_known and the watcher already up to
    // date.
    if (!changed.isEmpty())
        Q_EMIT valuesChanged(changed);
}
