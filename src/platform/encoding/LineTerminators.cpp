#include "platform/encoding/LineTerminators.h"

#include "platform/core/LineTerminator.h"

QString LineTerminators::replaceAll(QStringView text, QStringView terminator) {
    const qsizetype size = text.size();
    const char16_t *const units = reinterpret_cast<const char16_t *>(text.utf16());
    QString result;
    // Grows only when the new terminator is longer than the old ones.
    result.reserve(int(size));
    qsizetype copied = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = units[i];
        // Everything from U+000E to U+0084 except CR and LF is ordinary text: the common case.
        if (u > u'\r' && u < u'\u0085')
            continue;
        if (!LineTerminator::isLineTerminator(u))
            continue;
        result.append(text.mid(copied, i - copied));
        result.append(terminator);
        if (u == LineTerminator::carriageReturn && i + 1 < size && units[i + 1] == LineTerminator::lineFeed)
            ++i;
        copied = i + 1;
    }
    if (copied == 0)
        return text.toString();
    result.append(text.mid(copied));
    return result;
}
