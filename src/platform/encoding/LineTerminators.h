#pragma once

#include <QString>
#include <QStringView>

// The line terminators the platform recognises: LF, CR, CRLF (one terminator), NEL (U+0085),
// LINE SEPARATOR (U+2028) and PARAGRAPH SEPARATOR (U+2029).
class LineTerminators {
public:
    // `text` with every terminator replaced by `terminator`; one pass, one allocation at most.
    static QString replaceAll(QStringView text, QStringView terminator);
};
