#pragma once

#include "platform/encoding/Encoding.h"

#include <QList>
#include <QString>

// One encoding as menus and pop-ups list it.
struct StringEncoding {
    QString name;
    Encoding encoding = Encodings::none;
    // The region or script it is listed under; the entries of one group are adjacent.
    QString group;
};

namespace Misc {
// Every encoding a user can pick, in menu order (Unicode forms first), with localised names;
// built once, on first use after the translators are installed.
const QList<StringEncoding> &allStringEncodings();
} // namespace Misc
