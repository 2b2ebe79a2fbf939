#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

// An installed application's desktop file, as far as launching it goes.
class DesktopEntry {
public:
    DesktopEntry(QString name, QString exec, QString icon, QString path);

    // The entry of a desktop-file id in the XDG applications folders; none for an id that is not
    // a plain file name ending in ".desktop", or that no folder holds.
    static std::optional<DesktopEntry> find(const QString &desktopId);
    // Reads the [Desktop Entry] group of a file; none when it has no Exec line.
    static std::optional<DesktopEntry> fromFile(const QString &path);

    const QString &name() const noexcept { return m_name; }
    const QString &exec() const noexcept { return m_exec; }

    // The argument vector that opens `urls`: Exec split by the desktop-entry quoting rules, %f
    // %F %u %U replaced by the files (paths or URLs, one argument each), %i %c %k filled, %%
    // a percent, other codes dropped. Without a file code the files are appended as paths.
    // Empty when Exec cannot be parsed.
    QStringList execArguments(const QList<QUrl> &urls) const;

private:
    QString m_name;
    QString m_exec;
    QString m_icon;
    QString m_path;
};
