#include "pavisk/TagCommands.h"

#include <QList>
#include <QStringList>

namespace TagCommands {

namespace {

bool isNameCharacter(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u':' || c == u'-' || c == u'.';
}

bool isVoidElement(QStringView name) {
    static const QStringList names = {
        QStringLiteral("area"),  QStringLiteral("base"), QStringLiteral("br"),    QStringLiteral("col"),
        QStringLiteral("embed"), QStringLiteral("hr"),   QStringLiteral("img"),   QStringLiteral("input"),
        QStringLiteral("link"),  QStringLiteral("meta"), QStringLiteral("param"), QStringLiteral("source"),
        QStringLiteral("track"), QStringLiteral("wbr")};
    for (const QString &candidate : names)
        if (name.compare(candidate, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Index just behind `terminator` searched from `from`, or the text length when it never comes.
qint64 skipPast(QStringView text, qint64 from, QStringView terminator) {
    const qint64 found = text.indexOf(terminator, from);
    return found < 0 ? text.size() : found + terminator.size();
}

// Index just behind the '>' ending a tag whose name ends at `from`; quoted values may hold '>'.
qint64 tagEnd(QStringView text, qint64 from) {
    QChar quote;
    for (qint64 i = from; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return i + 1;
        }
    }
    return text.size();
}

// The names of the elements still open at the end of `text`, outermost first.
QList<QStringView> openElements(QStringView text) {
    QList<QStringView> open;
    qint64 i = 0;
    while ((i = text.indexOf(u'<', i)) >= 0) {
        const QStringView rest = text.mid(i);
        if (rest.startsWith(u"<!--")) {
            i = skipPast(text, i + 4, u"-->");
        } else if (rest.startsWith(u"<![CDATA[")) {
            i = skipPast(text, i + 9, u"]]>");
        } else if (rest.startsWith(u"<?")) {
            i = skipPast(text, i + 2, u"?>");
        } else if (rest.startsWith(u"<!")) {
            i = tagEnd(text, i + 2);
        } else {
            const bool closing = rest.startsWith(u"</");
            const qint64 nameStart = i + (closing ? 2 : 1);
            qint64 nameEnd = nameStart;
            while (nameEnd < text.size() && isNameCharacter(text[nameEnd]))
                ++nameEnd;
            if (nameEnd == nameStart) { // "a < b": not a tag
                i = nameStart;
                continue;
            }
            const QStringView name = text.mid(nameStart, nameEnd - nameStart);
            const qint64 end = tagEnd(text, nameEnd);
            const bool complete = end > nameEnd && text[end - 1] == u'>';
            if (closing) {
                for (qsizetype k = open.size() - 1; k >= 0; --k) {
                    if (open[k] == name) {
                        open.erase(open.begin() + k, open.end());
                        break;
                    }
                }
            } else if (complete && text[end - 2] != u'/' && !isVoidElement(name)) {
                open.append(name);
            }
            i = end;
        }
    }
    return open;
}

} // namespace

std::optional<TextEdit> closeTag(QStringView region, Range selection) {
    const Range selected = TextRegions::clamped(selection, region.size());
    const qint64 start = selected.location;
    const QList<QStringView> open = openElements(region.left(start));
    if (open.isEmpty())
        return std::nullopt;
    const QString tag = QStringLiteral("</") + open.last().toString() + u'>';
    return TextEdit{{start, selected.length}, tag, {start + tag.size(), 0}};
}

std::optional<TextEdit> newTag(QStringView region, Range selection) {
    const Range selected = TextRegions::clamped(selection, region.size());
    const qint64 start = selected.location;
    const QString wrapped =
        QStringLiteral("<>") + region.mid(start, selected.length).toString() + QStringLiteral("</>");
    return TextEdit{{start, selected.length}, wrapped, {start + 1, 0}};
}

std::optional<TextEdit> prepareForXML(QStringView region, Range selection) {
    const Range selected = TextRegions::clamped(selection, region.size());
    if (selected.length == 0)
        return std::nullopt;
    QString escaped;
    for (QChar c : region.mid(selected.location, selected.length)) {
        switch (c.unicode()) {
        case u'&':
            escaped += QStringLiteral("&amp;");
            break;
        case u'<':
            escaped += QStringLiteral("&lt;");
            break;
        case u'>':
            escaped += QStringLiteral("&gt;");
            break;
        case u'"':
            escaped += QStringLiteral("&quot;");
            break;
        case u'\'':
            escaped += QStringLiteral("&apos;");
            break;
        default:
            escaped += c;
        }
    }
    if (escaped.size() == selected.length)
        return std::nullopt;
    return TextEdit{selected, escaped, {selected.location, escaped.size()}};
}

} // namespace TagCommands
