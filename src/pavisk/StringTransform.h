#pragma once

#include "pavisk/TextEdit.h"

#include <QLocale>
#include <QString>
#include <QStringView>
#include <optional>

// The case and form changes of the Text menu; the raw values are the menu items' tags.
enum class StringTransform {
    upperCase = 0,
    lowerCase = 1,
    capitalize = 2,       // first letter of every word upper case, the rest lower case
    swapCase = 3,         // upper case letters become lower case and the other way round
    removeDiacritics = 4, // "é" becomes "e"; letters without a plain form stay
};

namespace StringTransforms {

// The transform with that raw value, or none.
std::optional<StringTransform> fromRawValue(int rawValue);

// `text` transformed with the case rules of `locale` ("ß" upper-cases to "SS").
QString apply(const QString &text, StringTransform transform, const QLocale &locale = QLocale());

// Transforms the selected text and selects the result; nothing without a selection or when the
// text stays the same.
inline constexpr TextRegion transformRegion = TextRegion::selection;
std::optional<TextEdit> transform(QStringView region, Range selection, StringTransform transform,
                                  const QLocale &locale = QLocale());

} // namespace StringTransforms
