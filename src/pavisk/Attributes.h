#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QVariantMap>

// Text attribute dictionaries, keyed by the names of platform/text/AttributeName.h.
namespace Attributes {

// A font and a foreground colour.
QVariantMap font(const QFont &font, const QColor &color);
// The font stored under `fontKey` (a font string) and the colour stored under `colorKey` (a
// colour array), read from the standard user defaults; missing or malformed values give the
// defaults of Prefs::font and Prefs::color.
QVariantMap fontKey(const QString &fontKey, const QString &colorKey);

} // namespace Attributes
