#pragma once

#include "vintrel/SyntaxInfo.h"
#include "vintrel/SyntaxType.h"

#include <QString>
#include <QVariantMap>
#include <optional>
#include <vector>

class SyntaxHelper {
public:
    // Every type in menu order, with the extensions of its definition's file-name patterns.
    // Built once; main thread.
    static const std::vector<SyntaxInfo> &syntaxInfoArray();

    // For a first line beginning "#!", "<?" or "%" (its terminator may be included); none for
    // any other line or an interpreter the list does not know.
    static std::optional<SyntaxType> determineSyntaxType(const QString &fromFirstLine);
};
