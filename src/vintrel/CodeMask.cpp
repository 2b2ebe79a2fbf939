/*
 * Blanks out what a syntax's rules say is not code, then drops the lines left blank, so that a
 * search walks less text and can still map a hit back to its line. masked() copies the snapshot
 * into a string and a Masker overwrites that copy from left to right, one space for one character,
 * which keeps length and offsets. compacted() works on that result and notes where each kept line
 * came from, which originalLine() looks up. Tests that look backwards therefore read text that is
 * already masked.
 */
#include "vintrel/CodeMask.h"

#include "platform/core/LineTerminator.h"

#include <algorithm>
#include <array>

namespace {

// An empty marker matches nowhere; otherwise rules without block comments would find one at every
// character. The length is tested before the view is made, so the view never reaches past the
// text.
bool startsAt(const QChar *text, qsizetype length, qsizetype at, const QString &marker) {
    return !marker.isEmpty() && at + marker.size() <= length &&
           QStringView(text + at, marker.size()) == QStringView(marker);
}

bool isWordBoundary(QChar before) {
    return before.isSpace() || before == QLatin1Char(';') || before == QLatin1Char('|') ||
           before == QLatin1Char('&') || before == QLatin1Char('(') || before == QLatin1Char(')');
}

// The characters after which "/" starts a regular expression rather than dividing.
bool opensExpression(QChar before) {
    return QStringView(u"(,=:[!&|?{};+-*%<>~^").contains(before);
}

class Masker {
public:
    Masker(QString &text, const CodeMaskRules &rules)
        : m_rules(rules)
        , m_text(text.data())
        , m_length(text.size()) {
        // Characters from 128 up have no entry in the table; run() sends each of them through
        // step().
        const auto mark = [this](QChar c) {
            if (c.unicode() < 128)
                m_starts[c.unicode()] = true;
        };
        // Every marker in the list must hold at least one character, because front() needs one.
        for (const QString &marker : rules.lineComments)
            mark(marker.front());
        if (!rules.blockCommentStart.isEmpty())
            mark(rules.blockCommentStart.front());
        for (const QChar c : rules.quotes + rules.rawQuotes)
            mark(c);
        if (rules.preprocessorLines)
            mark(QLatin1Char('#'));
        if (rules.regexLiterals)
            mark(QLatin1Char('/'));
        if (rules.hereDocuments)
            mark(QLatin1Char('<'));
        if (rules.topLevelOnly) {
            mark(QLatin1Char('{'));
            mark(QLatin1Char('}'));
        }
    }

    // Most characters start nothing: they are passed over (or hidden inside braces) by one lookup.
    void run() {
        qsizetype i = 0;
        while (i < m_length) {
            const char16_t unit = m_text[i].unicode();
            if (unit < 128 && !m_starts[unit]) {
                if (m_depth > 0 && unit != u'\n' && unit != u'\r')
                    m_text[i] = QLatin1Char(' ');
                ++i;
                continue;
            }
            i = step(i);
        }
    }

private:
    bool isLineEnd(qsizetype at) const { return LineTerminator::isLineTerminator(m_text[at].unicode()); }
    void hide(qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i)
            if (!isLineEnd(i))
                m_text[i] = QLatin1Char(' ');
    }
    // The end of the line holding `at`, before its terminator.
    qsizetype lineEnd(qsizetype at) const {
        while (at < m_length && !isLineEnd(at))
            ++at;
        return at;
    }
    QChar previousCode(qsizetype at) const {
        while (at > 0) {
            const QChar c = m_text[--at];
            if (!c.isSpace())
                return c;
        }
        return QLatin1Char(';');
    }
    // Indentation by spaces and tabs is allowed. A block comment before the "#" has already become
    // spaces and does not stop a directive either.
    bool atLineStart(qsizetype at) const {
        while (at > 0) {
            const QChar c = m_text[--at];
            if (isLineEnd(at))
                return true;
            if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
                return false;
        }
        return true;
    }

    qsizetype step(qsizetype i) {
        const QChar c = m_text[i];
        // The outermost braces stay, to end a declaration; nested ones are inside.
        if (c == QLatin1Char('{') && m_rules.topLevelOnly) {
            // The depth is tested before it is raised, and on closing after it is lowered, so both
            // braces of the outermost pair stay: "a{b{c}d}e" becomes "a{     }e".
            if (m_depth++ > 0)
                m_text[i] = QLatin1Char(' ');
            return i + 1;
        }
        if (c == QLatin1Char('}') && m_rules.topLevelOnly) {
            // An unmatched closing brace leaves the depth at 0, so the code after it stays visible
            // and the next opening brace counts as an outermost one again.
            m_depth = std::max(0, m_depth - 1);
            if (m_depth > 0)
                m_text[i] = QLatin1Char(' ');
            return i + 1;
        }
        // The whole stretch is passed in one jump, so braces and quotes inside a comment, string
        // or directive are never counted.
        const qsizetype next = skipNonCode(i);
        if (next != i) {
            hide(i, next);
            return next;
        }
        if (m_depth > 0 && !isLineEnd(i))
            m_text[i] = QLatin1Char(' ');
        return i + 1;
    }

    // Where the comment, string or directive starting at `i` ends; `i` when none starts there.
    qsizetype skipNonCode(qsizetype i) const {
        const QChar c = m_text[i];
        if (m_rules.preprocessorLines && c == QLatin1Char('#') && atLineStart(i))
            return directiveEnd(i);
        if (startsAt(m_text, m_length, i, m_rules.blockCommentStart)) {
            const qsizetype from = i + m_rules.blockCommentStart.size();
            for (qsizetype j = from; j < m_length; ++j)
                if (startsAt(m_text, m_length, j, m_rules.blockCommentEnd))
                    return j + m_rules.blockCommentEnd.size();
            return m_length;
        }
        // Tried before expressions, so where "//" is a line marker it starts a comment and not an
        // empty expression.
        for (const QString &marker : m_rules.lineComments)
            if (startsAt(m_text, m_length, i, marker) &&
                (!m_rules.lineCommentAtWordStart || i == 0 || isWordBoundary(m_text[i - 1])))
                return lineEnd(i);
        if (m_rules.quotes.contains(c) || m_rules.rawQuotes.contains(c))
            return stringEnd(i);
        if (m_rules.regexLiterals && c == QLatin1Char('/') && opensExpression(previousCode(i)))
            return regexEnd(i);
        if (m_rules.hereDocuments && c == QLatin1Char('<') &&
            startsAt(m_text, m_length, i, QStringLiteral("<<")))
            return hereDocumentEnd(i);
        return i;
    }

    // From "<<" to the end of the line holding only the word after it (the rest of the "<<" line
    // goes with it); `i` when no word follows ("<<<", or a shift in arithmetic).
    qsizetype hereDocumentEnd(qsizetype i) const {
        qsizetype j = i + 2;
        const bool tabs = j < m_length && m_text[j] == QLatin1Char('-');
        if (tabs)
            ++j;
        while (j < m_length && (m_text[j] == QLatin1Char(' ') || m_text[j] == QLatin1Char('\t')))
            ++j;
        // The opening quote or backslash is stepped over and a closing quote ends the word, so
        // <<'EOF' and <<EOF look for the same closing line.
        const bool quoted = j < m_length && (m_text[j] == QLatin1Char('\'') ||
                                             m_text[j] == QLatin1Char('"') || m_text[j] == QLatin1Char('\\'));
        if (quoted)
            ++j;
        const qsizetype wordStart = j;
        // A shift in arithmetic ("1 << 2") is followed by a number, a here-document by a word.
        if (j < m_length && m_text[j].isDigit())
            return i;
        while (j < m_length && (m_text[j].isLetterOrNumber() || m_text[j] == QLatin1Char('_')))
            ++j;
        if (j == wordStart)
            return i;
        const QStringView word(m_text + wordStart, j - wordStart);
        // Each pass starts at a line end and steps over it. In "cat <<EOF\nx\nEOF\n" the word ends
        // at 9, the line "x" (10 to 11) does not match, "EOF" (12 to 15) does, and 15 is returned.
        // "\r\n" is stepped over in two passes with an empty line between, which cannot match
        // because the word is not empty.
        for (qsizetype line = lineEnd(j); line < m_length;) {
            line += LineTerminator::isLineTerminator(m_text[line].unicode()) ? 1 : 0;
            qsizetype start = line;
            while (tabs && start < m_length && m_text[start] == QLatin1Char('\t'))
                ++start;
            const qsizetype end = lineEnd(line);
            if (QStringView(m_text + start, end - start) == word)
                return end;
            if (end == line && end == m_length)
                break;
            line = end;
        }
        return m_length;
    }

    qsizetype directiveEnd(qsizetype i) const {
        for (;;) {
            const qsizetype end = lineEnd(i);
            if (end == m_length || end == i || m_text[end - 1] != QLatin1Char('\\'))
                return end;
            i = end + 1;
        }
    }

    // Returns the offset after the closing quote. An empty string such as "" followed by another
    // character fails the triple test and closes in the plain loop.
    qsizetype stringEnd(qsizetype i) const {
        const QChar quote = m_text[i];
        const bool escapes = !m_rules.rawQuotes.contains(quote);
        if (m_rules.tripleQuotes && i + 2 < m_length && m_text[i + 1] == quote && m_text[i + 2] == quote) {
            for (qsizetype j = i + 3; j < m_length; ++j) {
                if (m_text[j] == QLatin1Char('\\'))
                    ++j;
                else if (j + 2 < m_length && m_text[j] == quote && m_text[j + 1] == quote &&
                         m_text[j + 2] == quote)
                    return j + 3;
            }
            return m_length;
        }
        for (qsizetype j = i + 1; j < m_length; ++j) {
            // Stepping over the escaped character keeps \" from closing the string, and also lets
            // a backslash before a line feed carry the string on to the next line.
            if (escapes && m_text[j] == QLatin1Char('\\'))
                ++j;
            else if (m_text[j] == quote)
                return j + 1;
            else if (!m_rules.multilineStrings && isLineEnd(j))
                return j;
        }
        return m_length;
    }

    // A slash inside a character class does not close the expression, so "/[/]/" is hidden whole.
    // Flags after the closing slash stay as code.
    qsizetype regexEnd(qsizetype i) const {
        bool inClass = false;
        for (qsizetype j = i + 1; j < m_length && !isLineEnd(j); ++j) {
            const QChar c = m_text[j];
            if (c == QLatin1Char('\\'))
                ++j;
            else if (c == QLatin1Char('['))
                inClass = true;
            else if (c == QLatin1Char(']'))
                inClass = false;
            else if (c == QLatin1Char('/') && !inClass)
                return j + 1;
        }
        // No closing slash on the line: a division after all.
        return i;
    }

    const CodeMaskRules &m_rules;
    // The ASCII characters that may start a comment, a string, a directive or a brace pair.
    std::array<bool, 128> m_starts{};
    // Points into the string given to the constructor, which must outlive the Masker and keep its
    // size while it runs.
    QChar *m_text;
    qsizetype m_length;
    // Open brace pairs around the current character; stays 0 unless topLevelOnly is set.
    int m_depth = 0;
};

} // namespace

QString CodeMask::masked(const TextSnapshot &text, const CodeMaskRules &rules) {
    QString result = text.toString();
    if (!rules.isEmpty())
        Masker(result, rules).run();
    return result;
}

CompactCode CodeMask::compacted(const QString &masked) {
    CompactCode code;
    code.text.reserve(masked.size() / 2);
    const QChar *text = masked.constData();
    const qsizetype length = masked.size();
    qint64 lineIndex = 0;
    for (qsizetype start = 0; start < length; ++lineIndex) {
        qsizetype end = start;
        bool blank = true;
        while (end < length && !LineTerminator::isLineTerminator(text[end].unicode())) {
            blank = blank && (text[end] == QLatin1Char(' ') || text[end] == QLatin1Char('\t'));
            ++end;
        }
        // "\r\n" counts as one line end here; taken as two, it would add a line and shift every
        // later index.
        if (end < length)
            end += text[end] == QLatin1Char('\r') && end + 1 < length && text[end + 1] == QLatin1Char('\n')
                       ? 2
                       : 1;
        // Blank lines are dropped but still counted: "a\n\n  \nb" gives the text "a\nb",
        // compactStarts {0, 2} and originalLines {0, 3}.
        if (!blank) {
            code.compactStarts.push_back(code.text.size());
            code.originalLines.push_back(lineIndex);
            code.text.append(QStringView(text + start, end - start));
        }
        start = end;
    }
    return code;
}

qint64 CompactCode::originalLine(qint64 compactOffset) const {
    const auto line = std::upper_bound(compactStarts.begin(), compactStarts.end(), compactOffset);
    return line == compactStarts.begin() ? 0 : originalLines[size_t(line - compactStarts.begin()) - 1];
}
