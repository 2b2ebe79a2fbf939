#pragma once

#include "platform/encoding/Encoding.h"
#include "platform/files/ExtendedAttributes.h"
#include "platform/files/FileError.h"
#include "platform/files/SafeSaver.h"

#include <QByteArray>
#include <QString>
#include <optional>

class VersionStore;

// Writes a save's bytes over a file and then records the file's encoding. A failed save leaves the
// file as it was.
class TextFileSaver {
public:
    // With `versions`, the file's earlier contents are kept there first, and a failure to keep them
    // fails the save before the file is touched, unless `versionNotKept` is given: the save then
    // goes ahead without the copy (the user asked for it) and the reason is left there. A failing
    // attribute write does not fail the save. Answers nothing on success, else why the save failed.
    static std::optional<FileError> save(const QString &path, const QByteArray &data, Encoding encoding,
                                         VersionStore *versions,
                                         std::optional<FileError> *versionNotKept = nullptr);
    // The same with the bytes made as they are written (SafeSaver::Contents). The earlier version
    // is kept once the new contents are complete, so contents that cannot be made keep nothing.
    static std::optional<FileError> save(const QString &path, const SafeSaver::Contents &contents,
                                         Encoding encoding, VersionStore *versions,
                                         std::optional<FileError> *versionNotKept = nullptr);
    // Sets the encoding attribute; for an encoding without a CoreFoundation number, removes an
    // older one so that it cannot name the wrong encoding.
    static ExtendedAttributes::Outcome writeEncodingAttribute(const QString &path, Encoding encoding);
};
