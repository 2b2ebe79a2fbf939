#pragma once

#include <QString>
#include <QVariantMap>
#include <QtGlobal>
#include <optional>

// The attributes a save sets on the file it writes: the base class's, with the HFS creator and type
// codes. This desktop has no such attributes, so the codes stay in the dictionary and no writer
// stores them.
class FileAttributesToWrite {
public:
    // A four-character code as a 32-bit number, the first character in the most significant byte.
    static constexpr quint32 fourCharCode(const char (&code)[5]) noexcept {
        return quint32(quint8(code[0])) << 24 | quint32(quint8(code[1])) << 16 |
               quint32(quint8(code[2])) << 8 | quint32(quint8(code[3]));
    }
    static const quint32 creatorCode;
    static const quint32 typeCode;
    static inline const QString creatorCodeKey = QStringLiteral("NSFileHFSCreatorCode");
    static inline const QString typeCodeKey = QStringLiteral("NSFileHFSTypeCode");

    // `fromBase` is the base class's answer, none when its query failed (then the answer is empty
    // and no error is reported).
    static QVariantMap make(std::optional<QVariantMap> fromBase);
};

constexpr quint32 FileAttributesToWrite::creatorCode = fourCharCode("TRVN");
constexpr quint32 FileAttributesToWrite::typeCode = fourCharCode("TRV4");
