/*
 * Applies a case change or the removal of diacritics to the selected text and returns the result
 * as one edit. transform() clamps the selection, passes its text through apply(), and returns an
 * edit when the text has changed. The helpers work on words, code points or normalised text, so
 * the result can differ in length from the input.
 */
#include "pavisk/StringTransform.h"

#include <QTextBoundaryFinder>

namespace StringTransforms {

namespace {

// Length of the code point starting at `index`.
qsizetype codePointLength(QStringView text, qsizetype index) {
    // An unpaired surrogate counts as a unit of length 1, and the size check keeps the look-ahead
    // inside the text.
    return text[index].isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate() ? 2
                                                                                                        : 1;
}

QString capitalized(const QString &text, const QLocale &locale) {
    QString result;
    result.reserve(text.size());
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = words.toNextBoundary();
        // No further boundary is reported as -1; the remaining text then becomes the last segment,
        // so the loop ends.
        if (end <= start)
            end = text.size();
        const QString segment = text.mid(start, end - start);
        const qsizetype first = codePointLength(segment, 0);
        const char32_t codePoint =
            first == 2 ? QChar::surrogateToUcs4(segment[0], segment[1]) : segment[0].unicode();
        // A segment that starts with something other than a letter is just lowercased: "hello
        // WORLD" gives "Hello World", but "3D" gives "3d".
        if (QChar::isLetter(codePoint))
            result += locale.toUpper(segment.left(first)) + locale.toLower(segment.mid(first));
        else
            result += locale.toLower(segment);
        start = end;
    }
    return result;
}

QString swappedCase(const QString &text, const QLocale &locale) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = codePointLength(text, i);
        const QString unit = text.mid(i, length);
        const QString upper = locale.toUpper(unit);
        // Uppercase is tried first, and a unit it leaves unchanged is lowercased, so "aB1" becomes
        // "Ab1". One unit can grow: "ß" becomes "SS".
        result += upper != unit ? upper : locale.toLower(unit);
        i += length;
    }
    return result;
}

QString withoutDiacritics(const QString &text) {
    // Decomposition splits "é" into "e" and a combining accent, which the loop then drops. Letters
    // without a decomposition, such as "ø", stay as they are.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString result;
    result.reserve(decomposed.size());
    for (QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            result += c;
    // Composing again rejoins what the first step split but the loop kept, such as Hangul
    // syllables.
    return result.normalized(QString::NormalizationForm_C);
}

} // namespace

std::optional<StringTransform> fromRawValue(int rawValue) {
    // Only the two ends are compared, so upperCase and removeDiacritics must stay the lowest and
    // highest values, with no gaps between them.
    if (rawValue < int(StringTransform::upperCase) || rawValue > int(StringTransform::removeDiacritics))
        return std::nullopt;
    return StringTransform(rawValue);
}

QString apply(const QString &text, StringTransform transform, const QLocale &locale) {
    switch (transform) {
    case StringTransform::upperCase:
        return locale.toUpper(text);
    case StringTransform::lowerCase:
        return locale.toLower(text);
    case StringTransform::capitalize:
        return capitalized(text, locale);
    case StringTransform::swapCase:
        return swappedCase(text, locale);
    case StringTransform::removeDiacritics:
        return withoutDiacritics(text);
    }
    return text;
}

std::optional<TextEdit> transform(QStringView region, Range selection, StringTransform transform,
                                  const QLocale &locale) {
    const Range selected = TextRegions::clamped(selection, region.size());
    if (selected.length == 0)
        return std::nullopt;
    const QString before = region.mid(selected.location, selected.length).toString();
    const QString after = apply(before, transform, locale);
    if (after == before)
        return std::nullopt;
    // The new selection takes its length from the result: uppercasing a selected "ß" leaves both
    // letters of "SS" selected.
    return TextEdit{selected, after, {selected.location, after.size()}};
}

} // namespace StringTransforms
