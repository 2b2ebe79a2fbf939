/*
 * Works out the extension a save uses and sets up the save panel's name field. The extension falls
 * through three sources in order: the settings, the base's answer, then the file's own name. The
 * panel step takes an extension its caller has already found.
 */
#include "documents/SaveNaming.h"

#include "platform/ui/SavePanel.h"

#include <QFileInfo>

namespace {

// The extension the settings force, or none.
std::optional<QString> forcedExtension(const QVariant &setting) {
    // The type is tested first because toString() would also turn a number into text.
    if (setting.userType() != QMetaType::QString)
        return std::nullopt;
    QString extension = setting.toString();
    extension.remove(QLatin1Char('.')).remove(QLatin1Char(' '));
    // A setting of "." is empty by now and forces nothing, while ".tar.gz" has become "targz".
    if (extension.isEmpty())
        return std::nullopt;
    return extension;
}

// A name made only of a leading dot and letters (".profile") has no extension.
std::optional<QString> pathExtension(const QUrl &url) {
    const QString name = QFileInfo(url.path()).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Also rejects a name without a dot (-1) and one ending in a dot; "a.tar.gz" gives "gz".
    if (dot <= 0 || dot + 1 == name.size())
        return std::nullopt;
    return name.mid(dot + 1);
}

} // namespace

std::optional<QString> SaveNaming::fileNameExtension(const std::optional<QString> &fromBase,
                                                     const QUrl &fileURL, const Settings &settings) {
    if (settings.alwaysUseFileNameExtension && (!fromBase || fromBase->isEmpty()) && fileURL.isEmpty())
        if (std::optional<QString> forced = forcedExtension(settings.fileNameExtension))
            return forced;
    // An empty string counts as an answer here, so only nullopt reaches the file's own extension.
    if (fromBase)
        return fromBase;
    if (fileURL.isEmpty())
        return QString();
    return pathExtension(fileURL);
}

void SaveNaming::preparePanel(SavePanel &panel, const QUrl &fileURL, const QString &displayName,
                              const std::optional<QString> &extensionForFileType,
                              bool alwaysUseFileNameExtension) {
    panel.setAllowsOtherFileTypes(true);
    panel.setAllowedFileTypes({});
    if (!alwaysUseFileNameExtension)
        return;
    if (!fileURL.isEmpty())
        panel.setNameFieldStringValue(QFileInfo(fileURL.path()).fileName());
    else if (extensionForFileType && !extensionForFileType->isEmpty() && !displayName.isEmpty() &&
             !extensionForFileType->contains(QLatin1Char('/')))
        panel.setNameFieldStringValue(displayName + QLatin1Char('.') + *extensionForFileType);
    else
        panel.setNameFieldStringValue(displayName);
}
