#include "documents/TextFileSaver.h"

#include "documents/VersionStore.h"
#include "pavisk/ConstEncoding.h"
#include "platform/encoding/EncodingAttribute.h"
#include "platform/files/SafeSaver.h"

std::optional<FileError> TextFileSaver::save(const QString &path, const QByteArray &data, Encoding encoding,
                                             VersionStore *versions) {
    if (versions)
        if (std::optional<FileError> error = versions->keep(path))
            return error;
    if (std::optional<FileError> error = SafeSaver::save(path, data))
        return error;
    writeEncodingAttribute(path, encoding);
    return std::nullopt;
}

ExtendedAttributes::Outcome TextFileSaver::writeEncodingAttribute(const QString &path, Encoding encoding) {
    const QByteArray value = EncodingAttribute::value(encoding);
    if (value.isEmpty())
        return ExtendedAttributes::remove(path, Const::textEncodingAttributeName);
    return ExtendedAttributes::set(path, Const::textEncodingAttributeName, value);
}
