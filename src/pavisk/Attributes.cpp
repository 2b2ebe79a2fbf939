/*
 * Builds text attribute dictionaries from a font and a colour; the variant taking settings keys
 * reads and converts both values, then goes through the plain one.
 */
#include "pavisk/Attributes.h"

#include "pavisk/Defaults.h"
#include "pavisk/PrefsForms.h"
#include "platform/text/AttributeName.h"

namespace Attributes {

QVariantMap font(const QFont &font, const QColor &color) {
    return {{AttributeName::font, font}, {AttributeName::foregroundColor, color}};
}

QVariantMap fontKey(const QString &fontKey, const QString &colorKey) {
    return font(Prefs::font(Defaults().stringForKey(fontKey)),
                Prefs::color(Defaults().colorArrayForKey(colorKey)));
}

} // namespace Attributes
