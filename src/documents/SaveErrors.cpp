/*
 * Builds each save error once, in a function-local static, and hands out references to it. The
 * localized texts are therefore looked up on the first call and keep that wording for the rest of
 * the process.
 */
#include "documents/SaveErrors.h"

#include "platform/core/Localized.h"

namespace {

Error make(Error::Code code, const QString &description, const QString &recoverySuggestion) {
    Error error(Error::Domain::document, code);
    // An empty description leaves the field as Error's constructor set it; cannotConvertToEncoding
    // takes this path.
    if (!description.isEmpty())
        error.localizedDescription = description;
    error.localizedRecoverySuggestion = recoverySuggestion;
    return error;
}

} // namespace

const Error &SaveErrors::cannotConvertToEncoding() {
    static const Error error =
        make(Error::Code::cannotConvertToEncoding, QString(),
             LString(QStringLiteral("This document cannot be saved using its current encoding so please "
                                    "choose another encoding such as UTF-8 from the Text menu")));
    return error;
}

const Error &SaveErrors::cannotSaveDocument() {
    static const Error error =
        make(Error::Code::cannotSaveDocument, LString(QStringLiteral("Couldn’t save document.")),
             LString(QStringLiteral("Please try again.")));
    return error;
}
