#pragma once

#include <QString>

// Names of the attributes a text storage keeps for its characters. An attribute dictionary is a
// QVariantMap from these names to values (QFont, QColor, paragraph style, attachment, ...).
namespace AttributeName {
inline const QString font = QStringLiteral("Font");
inline const QString foregroundColor = QStringLiteral("ForegroundColor");
inline const QString backgroundColor = QStringLiteral("BackgroundColor");
inline const QString paragraphStyle = QStringLiteral("ParagraphStyle");
inline const QString attachment = QStringLiteral("Attachment");
inline const QString underlineStyle = QStringLiteral("UnderlineStyle");
inline const QString underlineColor = QStringLiteral("UnderlineColor");
inline const QString link = QStringLiteral("Link");
inline const QString toolTip = QStringLiteral("ToolTip");
} // namespace AttributeName
