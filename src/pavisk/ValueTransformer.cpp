/*
 * Keeps a process-wide table of named transformers and implements the font and colour conversions,
 * which rely on Prefs to read and write the stored forms. Reverse conversions check the variant's
 * type first and answer an invalid QVariant for another type.
 */
#include "pavisk/ValueTransformer.h"

#include "pavisk/PrefsForms.h"

#include <QColor>
#include <QFont>
#include <QHash>

namespace {
QHash<QString, std::shared_ptr<ValueTransformer>> &registry() {
    // Built on first use, so registering does not depend on the order in which static objects are
    // initialised.
    static QHash<QString, std::shared_ptr<ValueTransformer>> transformers;
    return transformers;
}
} // namespace

void ValueTransformer::setValueTransformer(std::unique_ptr<ValueTransformer> transformer,
                                           const QString &name) {
    // Replacing an entry releases the old transformer, so a pointer looked up earlier under that
    // name must not be kept.
    registry().insert(name, std::shared_ptr<ValueTransformer>(std::move(transformer)));
}

const ValueTransformer *ValueTransformer::valueTransformerForName(const QString &name) {
    // An unknown name yields a null pointer.
    return registry().value(name).get();
}

QVariant FontTransformer::transformedValue(const QVariant &value) const {
    return Prefs::font(value.userType() == QMetaType::QString ? value.toString() : QString());
}

QVariant FontTransformer::reverseTransformedValue(const QVariant &value) const {
    if (value.userType() != QMetaType::QFont)
        return QVariant();
    return Prefs::string(value.value<QFont>());
}

QVariant FontStringTransformer::transformedValue(const QVariant &value) const {
    return Prefs::string(FontTransformer().transformedValue(value).value<QFont>());
}

QVariant ColorWellTransformer::transformedValue(const QVariant &value) const {
    return Prefs::color(value.toList());
}

QVariant ColorWellTransformer::reverseTransformedValue(const QVariant &value) const {
    if (value.userType() != QMetaType::QColor)
        return QVariant();
    const QColor color = value.value<QColor>().toRgb();
    // The order is red, green, blue, alpha, whatever colour model the value was specified in.
    return QVariantList{color.redF(), color.greenF(), color.blueF(), color.alphaF()};
}
