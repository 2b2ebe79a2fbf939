#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The files under a folder that a folder search reads: every entry below it that is not a
// directory, hidden entries left out and hidden folders not entered. Symbolic links are listed,
// not followed into (reading one that names a directory fails later, and it is skipped there).
namespace FolderEnumerator {
// Stops early, with what it found so far, when `cancelled` says so.
QStringList filesUnder(const QString &folder, const std::function<bool()> &cancelled);
} // namespace FolderEnumerator
