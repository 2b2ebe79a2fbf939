#pragma once

#include <QString>
#include <QStringView>

// Rewriting of the line terminators the platform recognises (LineTerminator: LF, CR, CRLF as one
// terminator, NEL, U+2028 and U+2029).
class LineTerminators {
public:
    // `text` with every terminator replaced by `terminator`; one pass, one allocation at most.
    static QString replaceAll(QStringView text, QStringView terminator);
};
