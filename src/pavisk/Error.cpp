/*
 * Pairs each error code with its localized description and converts the whole into a platform
 * error.
 */
#include "pavisk/Error.h"

#include "platform/core/Localized.h"

namespace {

QString descriptionOf(Error::Code code) {
    switch (code) {
    case Error::Code::cannotConvertToEncoding:
        return LString(QStringLiteral("The text cannot be converted to the document’s encoding."));
    case Error::Code::cannotSaveDocument:
        return LString(QStringLiteral("The document cannot be saved."));
    }
    return QString();
}

} // namespace

// The recovery suggestion starts empty; callers set it where they have one.
Error::Error(Domain domain, Code code)
    : domain(domain)
    , code(code)
    , localizedDescription(descriptionOf(code)) {}

QString Error::domainName(Domain domain) {
    switch (domain) {
    case Domain::document:
        return QStringLiteral("Tervane.Document");
    }
    return QString();
}

PlatformError Error::nsError() const {
    // The number is the enumerator's position, 0 for cannotConvertToEncoding and 1 for
    // cannotSaveDocument, so reordering Error::Code changes what the platform error carries.
    return PlatformError(domainName(domain), int(code), localizedDescription, localizedRecoverySuggestion);
}
