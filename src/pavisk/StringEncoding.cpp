/*
 * Copies the encoding table into a list with localised names and groups; the static keeps the
 * texts of the first call, even if the language changes later.
 */
#include "pavisk/StringEncoding.h"

#include "platform/core/Localized.h"
#include "platform/encoding/EncodingTable.h"

const QList<StringEncoding> &Misc::allStringEncodings() {
    static const QList<StringEncoding> list = [] {
        QList<StringEncoding> encodings;
        for (const EncodingInfo &info : EncodingTable::all())
            encodings.append({LString(QString::fromLatin1(info.displayName)), info.encoding,
                              LString(QString::fromLatin1(info.group))});
        return encodings;
    }();
    return list;
}
