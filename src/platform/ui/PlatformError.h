#pragma once

#include <QString>

// A failure as the user sees it: a description, an optional recovery suggestion, and a domain and
// code for programs. A cancelled user action is an error too, one that is never presented.
class PlatformError {
public:
    static inline const QString platformDomain = QStringLiteral("Tervane.Platform");
    enum Code { userCancelled = 3072, fileRead = 256, fileWrite = 512, unsupportedType = 1 };

    PlatformError() = default;
    PlatformError(QString domain, int code, QString description, QString recoverySuggestion = {});

    static PlatformError cancelled();

    const QString &domain() const noexcept { return m_domain; }
    int code() const noexcept { return m_code; }
    const QString &localizedDescription() const noexcept { return m_description; }
    const QString &localizedRecoverySuggestion() const noexcept { return m_recoverySuggestion; }
    bool isUserCancelled() const noexcept { return m_domain == platformDomain && m_code == userCancelled; }

    friend bool operator==(const PlatformError &, const PlatformError &) = default;

private:
    QString m_domain;
    int m_code = 0;
    QString m_description;
    QString m_recoverySuggestion;
};
