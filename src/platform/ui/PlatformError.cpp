/*
 * Fills in the error value and makes the one that stands for a cancelled action, recognised by its
 * domain and code together.
 */
#include "platform/ui/PlatformError.h"

#include <utility>

PlatformError::PlatformError(QString domain, int code, QString description, QString recoverySuggestion)
    : m_domain(std::move(domain))
    , m_code(code)
    , m_description(std::move(description))
    , m_recoverySuggestion(std::move(recoverySuggestion)) {}

PlatformError PlatformError::cancelled() {
    return {platformDomain, userCancelled, QStringLiteral("The operation was cancelled.")};
}
