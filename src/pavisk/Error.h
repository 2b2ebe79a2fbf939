#pragma once

#include "platform/ui/PlatformError.h"

#include <QString>

// A failure the framework reports to the user: where it comes from, what it is, and the two texts
// shown for it. The constructor fills in the description that belongs to the code; callers may
// replace either text.
struct Error {
    enum class Domain { document };
    enum class Code { cannotConvertToEncoding, cannotSaveDocument };

    Error(Domain domain, Code code);

    // The domain's name for programs and logs ("Tervane.Document").
    static QString domainName(Domain domain);

    // The platform's error object, which the document architecture presents.
    PlatformError nsError() const;

    Domain domain;
    Code code;
    QString localizedDescription;
    QString localizedRecoverySuggestion;
};
