/*
 * Puts a command's placeholders and home folder into shell text as references to environment
 * variables, quoted to suit the place where each stands. prepare() builds the variables and lets
 * Preparer walk the text once; scripts for other interpreters keep their text and only get the
 * environment. Preparer keeps a stack of frames, one for each quote, substitution or here-document
 * it is inside, and the innermost decides how the next character is read. A value that cannot be
 * placed sets a refusal, which ends the walk. scriptArguments reads the "#!" line, for prepare()
 * and for whoever starts the script.
 */
#include "tools/CommandText.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <vector>

namespace CommandText {

namespace {

QStringList words(const QString &line) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return line.split(blanks, Qt::SkipEmptyParts);
}

// Whether the script's interpreter reads shell syntax, so that references can stand in its text.
bool runsInAShell(const QStringList &interpreter) {
    static const QStringList shells = {"sh", "bash", "dash", "ksh", "mksh", "zsh", "ash", "yash", "posh"};
    // "/usr/bin/env -S LANG=C bash" passes over "-S" and "LANG=C" and settles on "bash".
    QString program = interpreter.value(0);
    // "/usr/bin/env [-opts] [VAR=value…] name": the named program.
    if (QFileInfo(program).fileName() == QStringLiteral("env"))
        for (const QString &word : interpreter.mid(1))
            if (!word.startsWith(u'-') && !word.contains(u'=')) {
                program = word;
                break;
            }
    // Compared by file name, so "/usr/local/bin/zsh" counts as "zsh".
    return shells.contains(QFileInfo(program).fileName());
}

struct HereDocument {
    // The delimiter word without its quotes and backslashes, as the closing line spells it.
    QString delimiter;
    // Set when some part of the delimiter was quoted; the shell then expands nothing in the body.
    bool quoted = false;
    bool stripsTabs = false;
};

// Where a place in a shell text stands, innermost last.
struct Frame {
    enum Kind {
        top,
        command,      // $( … )
        backquote,    // ` … `
        braceInPlain, // ${ … } outside double quotes
        arithmetic,   // $(( … )) and (( … ))
        doubleQuote,
        braceInDouble,
        singleQuote,
        dollarQuote, // $' … '
        hereDocument
    };

    explicit Frame(Kind kind)
        : kind(kind) {}

    Kind kind;
    // Plain parentheses still open inside a command substitution or arithmetic, so that their ")"
    // is not taken for the end of the frame.
    int parentheses = 0;
    // Here-documents begun on this frame's current line; their bodies follow its end.
    std::vector<HereDocument> pending;
    // A here-document body: its delimiter.
    HereDocument body;
};

class Preparer {
public:
    Preparer(const QString &text, const QList<QPair<QString, QString>> &environment)
        : m_text(text)
        , m_environment(environment) {}

    PreparedCommand run() {
        m_stack.emplace_back(Frame::top);
        // Each step moves m_at forward by at least one character, so the walk ends. After a
        // refusal the text is incomplete and must not be run.
        for (m_at = 0; m_at < m_text.size() && m_result.refusal.isEmpty();)
            step();
        // Moves the result out, so run() is good for one call.
        return std::move(m_result);
    }

private:
    // Past the end this gives a null character, so looking ahead needs no check of the length.
    QChar at(int offset = 0) const {
        const int index = m_at + offset;
        return index < m_text.size() ? m_text[index] : QChar();
    }
    bool startsWith(const char *what) const {
        return QStringView(m_text).mid(m_at).startsWith(QLatin1String(what));
    }
    void copy(int count = 1) {
        // A lone backslash at the very end asks for two characters and gets one.
        count = std::min(count, int(m_text.size()) - m_at);
        m_result.text += QStringView(m_text).mid(m_at, count);
        m_at += count;
    }
    void push(Frame::Kind kind, int length) {
        copy(length);
        // Adding a frame can move the whole stack in memory, so a reference to a frame must not be
        // used after a push.
        m_stack.emplace_back(kind);
    }
    void pop(int length) {
        copy(length);
        m_stack.pop_back();
    }
    // Whether a word starts here: after a blank, an operator or the start.
    bool atWordStart() const {
        // Tells a comment from a "#" within a word: "a #b" has one, "a#b" has not.
        if (m_at == 0)
            return true;
        static const QString before = QStringLiteral(" \t\n;&|()<>");
        return before.contains(m_text[m_at - 1]);
    }
    bool atLineStart() const { return m_at == 0 || m_text[m_at - 1] == u'\n'; }
    int lineEnd() const {
        const int end = int(m_text.indexOf(u'\n', m_at));
        return end < 0 ? int(m_text.size()) : end;
    }

    // The variable and value of a placeholder at this place, if there is one that is replaced.
    std::optional<QPair<QString, QString>> placeholder() const {
        if (at() != u'%' || at(1) != u'%')
            return std::nullopt;
        static const QHash<QChar, QString> variables = {{u'p', fileVariable},
                                                        {u'd', folderVariable},
                                                        {u't', temporaryVariable},
                                                        {u's', selectionVariable}};
        // An unknown letter gives an empty name, and a variable missing from the environment finds
        // no entry. Either way the text stays: "%%s" without a selection is left as written.
        const QString variable = variables.value(at(2));
        for (const auto &one : m_environment)
            if (!variable.isEmpty() && one.first == variable)
                return one;
        return std::nullopt;
    }

    // The braces end the name, so a letter right after the placeholder does not become part of it.
    static QString bare(const QString &variable) { return QStringLiteral("${") + variable + u'}'; }
    // The double quotes keep the value one word, whatever blanks or wildcards it holds.
    static QString quoted(const QString &variable) { return u'"' + bare(variable) + u'"'; }

    void replace(int length, const QString &reference) {
        // The reference goes straight to the result and is not read again as shell text.
        m_result.text += reference;
        m_at += length;
    }

    void step() {
        Frame &frame = m_stack.back();
        switch (frame.kind) {
        case Frame::hereDocument:
            return hereDocumentStep();
        case Frame::singleQuote:
        case Frame::dollarQuote:
            return singleQuoteStep(frame.kind == Frame::dollarQuote);
        case Frame::doubleQuote:
        case Frame::braceInDouble:
            return doubleQuoteStep(frame.kind);
        default:
            return plainStep();
        }
    }

    // Opens the quotes and substitutions that may start anywhere outside single quotes.
    bool opensSubstitution() {
        // Tested before "$(", which is the beginning of it and would match as well.
        if (startsWith("$((")) {
            push(Frame::arithmetic, 3);
            return true;
        }
        if (startsWith("$(")) {
            push(Frame::command, 2);
            return true;
        }
        if (startsWith("${")) {
            // The braces inherit the quoting around them: inside double quotes or a here-document
            // a single quote is an ordinary character, outside it opens a quotation.
            push(m_stack.back().kind == Frame::doubleQuote || m_stack.back().kind == Frame::braceInDouble ||
                         m_stack.back().kind == Frame::hereDocument
                     ? Frame::braceInDouble
                     : Frame::braceInPlain,
                 2);
            return true;
        }
        if (at() == u'`') {
            push(Frame::backquote, 1);
            return true;
        }
        return false;
    }

    void plainStep() {
        Frame &frame = m_stack.back();
        const QChar c = at();
        // The escaped character goes along unread, so an escaped quote opens nothing, and "\%%p"
        // is no placeholder because its first "%" is used up.
        if (c == u'\\')
            return copy(2);
        if (const auto value = placeholder()) {
            if (frame.kind != Frame::arithmetic)
                return replace(3, quoted(value->first));
            // In arithmetic the shell evaluates a variable's value as an expression, so only a
            // plain whole number may stand there: "-7" passes, while "x+1" and an empty value are
            // refused. "\z" also rejects a number followed by a line break.
            static const QRegularExpression integer(QStringLiteral("\\A[+-]?[0-9]+\\z"));
            if (!integer.match(value->second).hasMatch())
                m_result.refusal = QStringLiteral("a value that is not a number stands in arithmetic");
            return replace(3, bare(value->first));
        }
        const bool commandLevel =
            frame.kind == Frame::top || frame.kind == Frame::command || frame.kind == Frame::backquote;
        // The shell expands no "~" inside quotes, so the home folder comes in as a quoted
        // reference: " ~/bin" becomes a space, the reference and "/bin". A "~" after anything but
        // a space is left to the shell.
        if (commandLevel && c == u' ' && at(1) == u'~')
            return replace(2, u' ' + quoted(homeVariable));
        // Has to come before opensSubstitution, which would take the closing backquote for a new
        // opening one.
        if (frame.kind == Frame::backquote && c == u'`')
            return pop(1);
        if (opensSubstitution())
            return;
        if (c == u'\'')
            return push(Frame::singleQuote, 1);
        if (startsWith("$'"))
            return push(Frame::dollarQuote, 2);
        if (c == u'"')
            return push(Frame::doubleQuote, 1);
        if (frame.kind == Frame::braceInPlain && c == u'}')
            return pop(1);
        // In "$(( (1+2)*3 ))" the inner parenthesis takes the count to 1 and back to 0; only at 0
        // does "))" close the frame.
        if (frame.kind == Frame::arithmetic) {
            if (c == u'(')
                ++frame.parentheses;
            else if (c == u')' && frame.parentheses > 0)
                --frame.parentheses;
            else if (startsWith("))"))
                return pop(2);
            return copy();
        }
        // A ")" met with the count at 0 ends the substitution; otherwise it lowers the count and
        // is copied below like other characters.
        if (frame.kind == Frame::command) {
            if (c == u'(')
                ++frame.parentheses;
            else if (c == u')' && frame.parentheses-- == 0)
                return pop(1);
        }
        // Copied whole, so an apostrophe in a comment opens no quotation and a placeholder there
        // stays. The "#!" line of a script also passes here unchanged, and CommandJob can read it
        // again. The line break is left for the next step, which may begin a here-document body.
        if (commandLevel && c == u'#' && atWordStart())
            return copy(lineEnd() - m_at);
        if (commandLevel && startsWith("((") && atWordStart())
            return push(Frame::arithmetic, 2);
        if (commandLevel && startsWith("<<") && !startsWith("<<<"))
            return hereDocumentOperator();
        // The line break is copied first, so that the body starts at the beginning of a line,
        // where its delimiter is looked for.
        if (c == u'\n' && !frame.pending.empty()) {
            copy();
            return beginBody();
        }
        copy();
    }

    void singleQuoteStep(bool dollar) {
        // Only the $'…' form has escapes; in plain single quotes a backslash is an ordinary
        // character and the next quote closes.
        if (dollar && at() == u'\\')
            return copy(2);
        if (at() == u'\'')
            return pop(1);
        if (const auto value = placeholder()) {
            // Nothing expands inside single quotes, so they are closed, the quoted reference is
            // set in and they are opened again: 'a %%p b' becomes 'a ', the reference in double
            // quotes, then ' b'.
            return replace(3, u'\'' + quoted(value->first) +
                                  (dollar ? QStringLiteral("$'") : QStringLiteral("'")));
        }
        copy();
    }

    void doubleQuoteStep(Frame::Kind kind) {
        const QChar c = at();
        if (c == u'\\')
            return copy(2);
        if (const auto value = placeholder()) {
            // The surrounding double quotes already protect the value; another pair would end
            // them.
            return replace(3, bare(value->first));
        }
        if (opensSubstitution())
            return;
        if (kind == Frame::doubleQuote && c == u'"')
            return pop(1);
        // Inside "${…}" a double quote starts a quotation of its own, so a "}" within it does not
        // close the braces.
        if (kind == Frame::braceInDouble && c == u'"')
            return push(Frame::doubleQuote, 1);
        if (kind == Frame::braceInDouble && c == u'}')
            return pop(1);
        copy();
    }

    // "<<" or "<<-" and the delimiter word, copied as they stand; the body starts after the line.
    void hereDocumentOperator() {
        copy(2);
        HereDocument document;
        if (at() == u'-') {
            document.stripsTabs = true;
            copy();
        }
        while (at() == u' ' || at() == u'\t')
            copy();
        static const QString ends = QStringLiteral(" \t\n;&|<>()");
        // The word may mix quoted and plain parts: E\OF, 'EOF' and "EOF" all give the delimiter
        // EOF and mark the document as quoted.
        while (m_at < m_text.size() && !ends.contains(at())) {
            const QChar c = at();
            if (c == u'\\') {
                document.quoted = true;
                document.delimiter += at(1);
                copy(2);
            } else if (c == u'\'' || c == u'"') {
                document.quoted = true;
                const int close = int(m_text.indexOf(c, m_at + 1));
                // A quote that is never closed takes the rest of the text.
                const int end = close < 0 ? int(m_text.size()) : close;
                document.delimiter += QStringView(m_text).mid(m_at + 1, end - m_at - 1);
                copy(end + 1 - m_at);
            } else {
                document.delimiter += c;
                copy();
            }
        }
        // Queued, because one line may begin several here-documents; their bodies follow in the
        // same order.
        m_stack.back().pending.push_back(document);
    }

    void beginBody() {
        Frame &frame = m_stack.back();
        Frame body(Frame::hereDocument);
        // Everything needed from the outer frame is taken before the push, which may move it.
        body.body = frame.pending.front();
        frame.pending.erase(frame.pending.begin());
        m_stack.push_back(body);
    }

    void hereDocumentStep() {
        const HereDocument &document = m_stack.back().body;
        if (atLineStart()) {
            QStringView line = QStringView(m_text).mid(m_at, lineEnd() - m_at);
            // Tabs are passed over only for the comparison; the copied text keeps them.
            while (document.stripsTabs && line.startsWith(u'\t'))
                line = line.mid(1);
            // The whole line has to match, so "EOF " with a trailing blank is still part of the
            // body.
            if (line == document.delimiter) {
                pop(lineEnd() + 1 - m_at);
                // The next here-document of the same line follows at once.
                if (!m_stack.back().pending.empty())
                    beginBody();
                return;
            }
        }
        // A reference would stay unexpanded in a quoted body, so the value itself is written
        // there.
        if (document.quoted) {
            if (const auto value = placeholder()) {
                // Only a line of its own can end the document early: a value without a line break
                // cannot, and one without the delimiter cannot either.
                if ((value->second.contains(u'\n') || value->second.contains(u'\r')) &&
                    value->second.contains(document.delimiter))
                    m_result.refusal =
                        QStringLiteral("a value that could end its quoted here-document stands in it");
                return replace(3, value->second);
            }
            return copy();
        }
        if (at() == u'\\')
            return copy(2);
        if (const auto value = placeholder()) {
            // Quotes are ordinary characters in a body and would show up in the text, so the
            // reference goes in without them.
            return replace(3, bare(value->first));
        }
        if (!opensSubstitution())
            copy();
    }

    // Text and environment are held by reference, so the caller's objects must outlive the
    // Preparer.
    const QString &m_text;
    const QList<QPair<QString, QString>> &m_environment;
    // Not empty during the walk: the top frame has no closing mark. Frames still open at the end
    // are simply dropped, and their text stays as copied.
    std::vector<Frame> m_stack;
    int m_at = 0;
    PreparedCommand m_result;
};

} // namespace

// Without a document path the temporary file and its folder take the place of the document and its
// folder.
PreparedCommand prepare(const QString &text, const CommandContext &context, const QString &runText) {
    // Every value is there for the process, whether the text names it or not.
    QList<QPair<QString, QString>> environment = {
        {fileVariable, context.documentPath.value_or(context.temporaryFilePath)},
        {folderVariable,
         context.documentPath ? QFileInfo(*context.documentPath).path() : context.temporaryDirectory},
        {temporaryVariable, context.temporaryDirectory},
        {homeVariable, context.homeDirectory}};
    // No entry is made without a selection, which is what leaves its placeholder alone.
    if (context.selection)
        environment.append({selectionVariable, *context.selection});
    PreparedCommand prepared;
    const std::optional<QStringList> interpreter = scriptArguments(text, runText, QString());
    if (interpreter && !runsInAShell(*interpreter))
        prepared.text = text;
    else
        prepared = Preparer(text, environment).run();
    // Set last, since either branch fills in only the text or replaces the whole result.
    prepared.environment = environment;
    return prepared;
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
    // For "#!/bin/sh -e" and a line break, end is 12 and the ten characters from place 2 give
    // "/bin/sh -e"; without a line break, -1 takes all the rest.
    const QString line = prepared.mid(2, end < 0 ? -1 : end - 2).trimmed();
    // Only an absolute path counts as an interpreter; otherwise runText supplies the command. Both
    // are split at blanks, with no regard for quotes.
    QStringList arguments = line.startsWith(u'/') ? words(line) : words(runText);
    if (arguments.isEmpty())
        return std::nullopt;
    // The script comes last, after the interpreter's own options.
    arguments << scriptPath;
    return arguments;
}

} // namespace CommandText
