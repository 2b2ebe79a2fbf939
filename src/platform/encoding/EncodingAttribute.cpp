/*
 * Writes and reads the "name;number" form of a file's encoding, leaving both lookups to
 * EncodingTable.
 */
#include "platform/encoding/EncodingAttribute.h"

#include "platform/encoding/EncodingTable.h"

QByteArray EncodingAttribute::value(Encoding encoding) {
    const EncodingInfo *info = EncodingTable::find(encoding);
    // This tests whether a number is present, not its value: Mac OS Roman has number 0 and gives
    // "macintosh;0".
    if (!info || !info->cfNumber)
        return {};
    return QByteArray(info->ianaName) + ';' + QByteArray::number(*info->cfNumber);
}

Encoding EncodingAttribute::parse(const QByteArray &value) {
    const int separator = value.indexOf(';');
    const QByteArray name = (separator < 0 ? value : value.left(separator)).trimmed();
    if (separator >= 0) {
        bool ok = false;
        const uint number = value.mid(separator + 1).trimmed().toUInt(&ok);
        // "utf-8;134217984" is settled here, while "utf-8;x" falls through to the name.
        if (ok) {
            const Encoding encoding = EncodingTable::fromCFNumber(number);
            if (encoding != Encodings::none)
                return encoding;
        }
    }
    return EncodingTable::fromCharsetName(name);
}
