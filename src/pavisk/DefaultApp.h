#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// The application the desktop opens a file with, from the freedesktop.org MIME associations:
// for the file's MIME type, then for each of its ancestors, the defaults of the mimeapps.list
// files (desktop-specific first), then their added associations, then each applications folder's
// mimeinfo.cache; only installed, not hidden, applications count.
// Reads a few small files and runs no program.
class DefaultApp {
public:
    // The desktop file id ("org.example.Editor.desktop"), which names the application to launchers.
    static std::optional<QString> name(const QUrl &url);
    // The application's name in the user's language, from its desktop file.
    static std::optional<QString> localizedName(const QUrl &url);
};
