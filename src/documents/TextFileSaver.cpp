/*
 * Saves a file through SafeSaver and then records its encoding in an extended attribute. When a
 * version store is given, two callbacks let it keep the file's earlier contents and drop a linked
 * copy again. Whether versionNotKept is given decides if a version that could not be kept is
 * reported beside the save or returned to SafeSaver as an error.
 */
#include "documents/TextFileSaver.h"

#include "documents/VersionStore.h"
#include "pavisk/ConstEncoding.h"
#include "platform/encoding/EncodingAttribute.h"
#include "platform/files/SafeSaver.h"

std::optional<FileError> TextFileSaver::save(const QString &path, const QByteArray &data, Encoding encoding,
                                             VersionStore *versions,
                                             std::optional<FileError> *versionNotKept) {
    return save(
        path, [&data](const SafeSaver::ByteSink &sink) { return sink(data.constData(), data.size()); },
        encoding, versions, versionNotKept);
}

std::optional<FileError> TextFileSaver::save(const QString &path, const SafeSaver::Contents &contents,
                                             Encoding encoding, VersionStore *versions,
                                             std::optional<FileError> *versionNotKept) {
    std::optional<FileError> notKept;
    QString linked;
    const SafeSaver::EarlierVersion earlier{[&](bool linkable) -> std::optional<FileError> {
                                                notKept = versions->keep(path, linkable, &linked);
                                                return notKept && !versionNotKept ? notKept : std::nullopt;
                                            },
                                            [&] {
                                                if (!linked.isEmpty())
                                                    versions->dropLinked(path, linked);
                                            }};
    // The callbacks use versions without a test, so they are passed on only when there is one.
    if (std::optional<FileError> error = SafeSaver::save(path, contents, versions ? &earlier : nullptr))
        return error;
    // Relies on the save having failed when the first callback returned an error: a notKept that
    // gets here has a versionNotKept to go to.
    if (notKept) {
        // What the file held before this session is gone now: later saves have nothing to keep.
        versions->noteOverwrittenWithoutCopy(path);
        *versionNotKept = std::move(notKept);
    }
    // The outcome is dropped: the contents are already saved, so a failed attribute does not fail
    // the save.
    writeEncodingAttribute(path, encoding);
    return std::nullopt;
}

ExtendedAttributes::Outcome TextFileSaver::writeEncodingAttribute(const QString &path, Encoding encoding) {
    const QByteArray value = EncodingAttribute::value(encoding);
    // An attribute left from an earlier encoding would mislead the next read, so it is removed.
    if (value.isEmpty())
        return ExtendedAttributes::remove(path, Const::textEncodingAttributeName);
    return ExtendedAttributes::set(path, Const::textEncodingAttributeName, value);
}
