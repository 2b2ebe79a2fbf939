#include "pavisk/StringUtilities.h"

#include "pavisk/TextLines.h"

namespace Strings {

QString replace(const QString &text, const QString &target, const QString &replacement) {
    if (target.isEmpty()) // QString::replace would put `replacement` between every character
        return text;
    return QString(text).replace(target, replacement);
}

bool contains(const QString &text, const QString &other) {
    return !other.isEmpty() && text.contains(other);
}

QString trim(const QString &text, bool alsoNewline, StringEdge edge) {
    const auto trimmed = [alsoNewline](QChar c) {
        return TextLines::isHorizontalSpace(c) ||
               (alsoNewline && (TextLines::isTerminator(c) || c == u'\v' || c == u'\f'));
    };
    int start = 0;
    int end = text.size();
    if (edge != StringEdge::end)
        while (start < end && trimmed(text[start]))
            ++start;
    if (edge != StringEdge::start)
        while (end > start && trimmed(text[end - 1]))
            --end;
    return text.mid(start, end - start);
}

QString insert(const QString &text, const QString &string, StringEdge edge) {
    switch (edge) {
    case StringEdge::start:
        return string + text;
    case StringEdge::end:
        return text + string;
    case StringEdge::both:
        return string + text + string;
    }
    return text;
}

} // namespace Strings
