#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>
#include <optional>

class SavePanel;

// The file name a save proposes: the extension for the document's type and the save panel's set-up.
class SaveNaming {
public:
    struct Settings {
        // "AlwaysUseFileNameExtension" and "FileNameExtension" (any value; only a string counts).
        bool alwaysUseFileNameExtension = false;
        QVariant fileNameExtension;
    };

    // The extension for a save. `fromBase` is the base class's answer; `fileURL` is empty for an
    // untitled document. An untitled document takes the forced extension of the settings (its dots
    // and spaces removed) when the base has none; otherwise the base's answer, or the file's own
    // extension (none when its name has none, "" when untitled) when the base has no answer.
    static std::optional<QString> fileNameExtension(const std::optional<QString> &fromBase,
                                                    const QUrl &fileURL, const Settings &settings);

    // Allows every file type and, with "AlwaysUseFileNameExtension" on, fills the name field: the
    // file's name, else the display name with `extensionForFileType` (the document's extension for
    // its type on a save-as; none when the document has no type).
    static void preparePanel(SavePanel &panel, const QUrl &fileURL, const QString &displayName,
                             const std::optional<QString> &extensionForFileType,
                             bool alwaysUseFileNameExtension);
};
