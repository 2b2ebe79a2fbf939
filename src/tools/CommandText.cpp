#include "tools/CommandText.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace CommandText {

namespace {

bool isPlain(const QString &value) {
    if (value.isEmpty())
        return false;
    static const QString allowed = QStringLiteral("/._-+,:");
    for (const QChar c : value)
        if (!c.isLetterOrNumber() && !allowed.contains(c))
            return false;
    return true;
}

enum class Quoting { none, single, double_ };

// The value of the placeholder at `at`, none when there is none there or it keeps its text.
std::optional<QString> placeholderValue(const QString &text, int at, const CommandContext &context) {
    if (at + 2 >= text.size() || text[at] != u'%' || text[at + 1] != u'%')
        return std::nullopt;
    switch (text[at + 2].unicode()) {
    case u'p':
        return context.documentPath ? *context.documentPath : context.temporaryFilePath;
    case u'd':
        return context.documentPath ? QFileInfo(*context.documentPath).path() : context.temporaryDirectory;
    case u't':
        return context.temporaryDirectory;
    case u's':
        return context.selection;
    default:
        return std::nullopt;
    }
}

QStringList words(const QString &line) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return line.split(blanks, Qt::SkipEmptyParts);
}

} // namespace

QString shellWord(const QString &value) {
    if (isPlain(value))
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString prepare(const QString &text, const CommandContext &context) {
    QString out;
    out.reserve(text.size());
    Quoting quoting = Quoting::none;
    bool escaped = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (escaped) {
            out += c;
            escaped = false;
            continue;
        }
        if (const std::optional<QString> value = placeholderValue(text, i, context)) {
            const QString word = shellWord(*value);
            // Inside quotes the word stands between a closing and a reopening quote, so the
            // shell joins the three into one word.
            const bool close = word != *value && quoting != Quoting::none;
            const QString mark = quoting == Quoting::single ? QStringLiteral("'") : QStringLiteral("\"");
            out += close ? mark + word + mark : word;
            i += 2;
            continue;
        }
        if (c == u' ' && i + 1 < text.size() && text[i + 1] == u'~' && quoting == Quoting::none) {
            out += QLatin1Char(' ') + shellWord(context.homeDirectory);
            ++i;
            continue;
        }
        out += c;
        switch (quoting) {
        case Quoting::none:
            if (c == u'\\')
                escaped = true;
            else if (c == u'\'')
                quoting = Quoting::single;
            else if (c == u'"')
                quoting = Quoting::double_;
            break;
        case Quoting::single:
            if (c == u'\'')
                quoting = Quoting::none;
            break;
        case Quoting::double_:
            if (c == u'\\')
                escaped = true;
            else if (c == u'"')
                quoting = Quoting::none;
            break;
        }
    }
    return out;
}

bool isScript(const QString &prepared) {
    return prepared.startsWith(QStringLiteral("#!"));
}

std::optional<QStringList> scriptArguments(const QString &prepared, const QString &runText,
                                           const QString &scriptPath) {
    if (!isScript(prepared))
        return std::nullopt;
    static const QRegularExpression lineEnd(QStringLiteral("[\\n\\r\\x{2028}\\x{2029}\\x{85}]"));
    const int end = int(prepared.indexOf(lineEnd));
    const QString line = prepared.mid(2, end < 0 ? -1 : end - 2).trimmed();
    QStringList arguments = line.startsWith(u'/') ? words(line) : words(runText);
    if (arguments.isEmpty())
        return std::nullopt;
    arguments << scriptPath;
    return arguments;
}

} // namespace CommandText
