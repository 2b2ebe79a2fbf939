/*
 * Finds the desktop file id of the application associated with a file, and that application's
 * display name. The folders come from the XDG environment variables, and every association file in
 * them is parsed into groups of keys. For each MIME type of the file, the most specific first, the
 * lists are searched until an id leads to an installed desktop file. Nothing is cached between
 * calls, so each one sees the current files and environment.
 */
#include "pavisk/DefaultApp.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QMimeDatabase>
#include <QStringList>
#include <QTextStream>

namespace {

using Group = QHash<QString, QString>;

// The groups of a desktop-entry style file; an unreadable file has none. Bounded by the file.
QHash<QString, Group> readGroups(const QString &path) {
    QHash<QString, Group> groups;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return groups;
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    QString group;
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        // Comments and blank lines are skipped before the header test, so they never end a group.
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        // Only the first equals sign divides, so a value may contain more of them. A line without
        // a key, or ahead of the first group header, is ignored; when a key repeats within a
        // group, the last value wins.
        const int equals = line.indexOf(u'=');
        if (equals > 0 && !group.isEmpty())
            groups[group].insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return groups;
}

QString homeFolder(const char *variable, const QString &fallback) {
    const QString value = qEnvironmentVariable(variable);
    // An unset, empty or relative value gives way to the fallback below the home folder.
    return QDir::isAbsolutePath(value) ? value : QDir::homePath() + u'/' + fallback;
}

QStringList systemFolders(const char *variable, const QString &fallback) {
    QStringList folders;
    // Relative entries are dropped, since they would depend on the current directory.
    for (const QString &folder : qEnvironmentVariable(variable, fallback).split(u':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(folder))
            folders.append(folder);
    return folders;
}

QStringList applicationFolders() {
    // The user's folder goes first, so a desktop file there takes precedence over a system one
    // with the same id.
    QStringList folders{homeFolder("XDG_DATA_HOME", QStringLiteral(".local/share")) +
                        QStringLiteral("/applications")};
    for (const QString &folder :
         systemFolders("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share")))
        folders.append(folder + QStringLiteral("/applications"));
    return folders;
}

// The association files in the order of precedence.
QStringList associationFiles() {
    // Configuration folders precede application folders, and within each group the user's own
    // precedes the system's.
    QStringList folders{homeFolder("XDG_CONFIG_HOME", QStringLiteral(".config"))};
    folders += systemFolders("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    folders += applicationFolders();
    QStringList desktops;
    // The files are looked up under lower-case desktop names: "X:Y" gives x-mimeapps.list,
    // y-mimeapps.list and then mimeapps.list in each folder.
    for (const QString &desktop : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts))
        desktops.append(desktop.toLower());
    QStringList files;
    for (const QString &folder : folders) {
        for (const QString &desktop : desktops)
            files.append(folder + u'/' + desktop + QStringLiteral("-mimeapps.list"));
        files.append(folder + QStringLiteral("/mimeapps.list"));
    }
    return files;
}

// The path of an installed, not hidden, desktop file with that id, or "".
QString desktopFilePath(const QString &id) {
    // An id is a plain file name, so one with a slash matches nothing.
    if (!id.endsWith(QStringLiteral(".desktop")) || id.contains(u'/'))
        return QString();
    for (const QString &folder : applicationFolders()) {
        // An id "vendor-app.desktop" may also live as vendor/app.desktop.
        QStringList candidates{folder + u'/' + id};
        // Only the first dash is taken as a folder break: "a-b-c.desktop" is also tried as
        // a/b-c.desktop. A leading dash would leave the folder name empty.
        if (const int dash = id.indexOf(u'-'); dash > 0)
            candidates.append(folder + u'/' + id.left(dash) + u'/' + id.mid(dash + 1));
        for (const QString &path : candidates) {
            if (!QFile::exists(path))
                continue;
            const Group entry = readGroups(path).value(QStringLiteral("Desktop Entry"));
            // The first file found settles the matter, even when it is hidden: a hidden entry in
            // the user's folder thereby masks a system-wide one instead of letting the search go
            // on to it.
            return entry.value(QStringLiteral("Hidden")) == QStringLiteral("true") ? QString() : path;
        }
    }
    return QString();
}

QStringList mimeTypeNames(const QUrl &url) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(url.toLocalFile());
    if (!type.isValid())
        return {};
    // The order matters to defaultDesktopId, which takes the first type with an installed
    // application; the ancestors serve only when the type itself has none.
    QStringList names{type.name()};
    names += type.allAncestors();
    return names;
}

std::optional<QString> firstInstalled(const QString &ids) {
    // With "a.desktop;b.desktop;" and only the second installed, the result is b.desktop. The
    // empty part behind the last semicolon is skipped, and an empty list gives none.
    for (const QString &id : ids.split(u';', Qt::SkipEmptyParts))
        if (!desktopFilePath(id.trimmed()).isEmpty())
            return id.trimmed();
    return std::nullopt;
}

std::optional<QString> defaultDesktopId(const QUrl &url) {
    if (!url.isLocalFile())
        return std::nullopt;
    const QStringList types = mimeTypeNames(url);
    // All lists are read once, ahead of the loop over the types, so that a further type costs
    // lookups and not another reading of the files.
    QList<QHash<QString, Group>> lists;
    for (const QString &file : associationFiles())
        lists.append(readGroups(file));
    QList<QHash<QString, Group>> caches;
    for (const QString &folder : applicationFolders())
        caches.append(readGroups(folder + QStringLiteral("/mimeinfo.cache")));

    // A type's own associations, of every kind, come before those of its ancestors.
    for (const QString &type : types) {
        // The group is the outer loop: a default in the last file still outranks an added
        // association in the first.
        for (const QString &group :
             {QStringLiteral("Default Applications"), QStringLiteral("Added Associations")})
            for (const QHash<QString, Group> &list : lists)
                if (const std::optional<QString> id = firstInstalled(list.value(group).value(type)))
                    return id;
        for (const QHash<QString, Group> &cache : caches)
            if (const std::optional<QString> id =
                    firstInstalled(cache.value(QStringLiteral("MIME Cache")).value(type)))
                return id;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> DefaultApp::name(const QUrl &url) {
    return defaultDesktopId(url);
}

std::optional<QString> DefaultApp::localizedName(const QUrl &url) {
    const std::optional<QString> id = defaultDesktopId(url);
    if (!id)
        return std::nullopt;
    // The id was found installed a moment ago; should its file have gone since, the path is empty,
    // no group is read and the result is none.
    const Group entry = readGroups(desktopFilePath(*id)).value(QStringLiteral("Desktop Entry"));
    const QString locale = QLocale().name(); // "en_US"
    // For en_US the keys tried are Name[en_US], Name[en] and Name. An empty value counts as absent
    // and passes to the next.
    for (const QString &key :
         {QStringLiteral("Name[%1]").arg(locale), QStringLiteral("Name[%1]").arg(locale.section(u'_', 0, 0)),
          QStringLiteral("Name")})
        if (const QString value = entry.value(key); !value.isEmpty())
            return value;
    return std::nullopt;
}
