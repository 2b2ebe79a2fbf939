#include "vintrel/SyntaxProperties.h"

#include "vintrel/SyntaxRepository_p.h"

#include <QHash>
#include <algorithm>
#include <initializer_list>

namespace {

struct FunctionSyntax {
    QString pattern;
    QString stripString;
};

// Patterns are ICU expressions matched with anchors at every line on the text less its comments and
// strings; the first capture group that took part (else the whole match), less the strip string and
// every "{", is the name shown. Each stays within one declaration (negated classes,
// no nested unbounded repeats), so a parse is linear in the text. Possessive repeats (*+) mark
// where giving characters back could never lead to a match: the matcher then does not retry
// every shorter run, which for C halves the parse of a large file.
const QHash<QString, FunctionSyntax> &functionSyntaxes() {
    static const QHash<QString, FunctionSyntax> table = [] {
        // C is matched on its top level only (the mask hides the insides of braces), so a block
        // such as "vmcase(OP_MOVE) {" in a function body is never one. The name, the first group,
        // may be parenthesised ("int (lua_gettop) (lua_State *L)"); parameters may span lines and
        // hold function pointers; attributes may stand before the name or after the parameters,
        // and K&R declarations, blank lines and comments between ")" and "{".
        const QString attribute = QStringLiteral(R"(__attribute__[\t ]*\(\((?:[^()]|\([^()]*\))*\)\))");
        const QString parameters = QStringLiteral(R"(\((?:[^;{}()]|\((?:[^;{}()]|\([^;{}()]*\))*\))*+\))");
        const QString cFunction =
            // A definition's first line holds the name's "(": the look-ahead drops every other line
            // with one scan, a fifth of the time of a parse.
            QStringLiteral(
                R"(^(?=[^\r\n(]*+\()[\t ]*+(?!(?:if|for|while|switch|return|else|do|sizeof|case|typedef)\b))") +
            QStringLiteral(R"((?:(?:%1|[A-Za-z_]\w*+|[\*&])[\t ]*+)*?)").arg(attribute) +
            QStringLiteral(R"((\(?[A-Za-z_]\w*+\)?[\t ]*+%1))").arg(parameters) +
            QStringLiteral(R"((?:\s*+%1)*(?:\s*+[A-Za-z_][^;{}()]*+(?:%2[^;{}()]*+)*;)*\s*+\{)")
                .arg(attribute, parameters);
        const QString cppFunction =
            QStringLiteral(R"(^[\t ]*+(?!(?:if|for|while|switch|return|else|do|catch|case|sizeof)\b))"
                           R"((?:[A-Za-z_][\w\t \*&:<>,~]*[\t \*&>])?[A-Za-z_~][\w:~]*+[\t ]*+)") +
            parameters + QStringLiteral(R"([\w\t &]*(?:->[^;{}\r\n]*)?\s*+\{)");
        const QString javaMethod = QStringLiteral(
            R"(^[\t ]*(?:(?:public|protected|private|static|final|abstract|synchronized|native|default|strictfp))"
            R"([\t ]+)*(?:<[^>\r\n]*>[\t ]*)?(?!(?:if|for|while|switch|return|else|do|catch|new|throw|try)\b))"
            R"([\w<>\[\]\.,\?]+[\t ]+\w+[\t ]*\([^;{}()]*\)[^;{}\r\n]*\r?\n?[\t ]*\{)");
        const QString cSharpMethod = QStringLiteral(
            R"(^[\t ]*(?:(?:public|private|protected|internal|static|virtual|override|abstract|async|sealed|)"
            R"(extern|unsafe|new|partial|readonly)[\t ]+)*(?!(?:if|for|foreach|while|switch|return|else|do|)"
            R"(catch|using|lock|throw|try)\b)[\w<>\[\]\.,\?]+[\t ]+\w+[\t ]*(?:<[^>\r\n]*>)?[\t ]*)"
            R"(\([^;{}()]*\)[^;{}\r\n]*\r?\n?[\t ]*\{)");
        const QString objectiveCMethod = QStringLiteral(R"(^[-+][\t ]*\([^)\r\n]*\)[\t ]*\w[^;{\r\n]*)");
        const QString function = QStringLiteral("function ");
        // Declarations ("function draw(a)"), functions stored under a name ("name: function",
        // "obj.name = function", "var name = function", "const name = (a) =>") and methods ("draw(a) {"
        // in a class or object); the first group that took part is the name.
        const QString scriptFunction = QStringLiteral(
            R"(\bfunction\*?[\t ]+([\w$]+[\t ]*\([^)]*\)))"
            R"(|^[\t ]*([\w$]+)[\t ]*:[\t ]*(?:async[\t ]+)?function\b)"
            R"(|^[\t ]*(?:export[\t ]+)?(?:(?:var|let|const)[\t ]+)?([\w$.]+)[\t ]*=[\t ]*(?:async[\t ]+)?)"
            R"((?:function\b|(?:\([^()]*\)|[\w$]+)[\t ]*=>))"
            R"(|^[\t ]*(?:(?:static|async|get|set)[\t ]+)*\*?(?!(?:if|for|while|switch|catch|function|return|with)\b))"
            R"(([\w$]+[\t ]*\([^()]*\))[\t ]*\{)");
        const QString styleRule = QStringLiteral(R"(^[\t ]*[^\s@{}/;][^{};\r\n]*\{)");
        const QString rubyMethod = QStringLiteral(R"(^[\t ]*def[\t ]+(?:self\.)?[\w\.]+[!?=]?)");
        const QString fnItem = QStringLiteral(R"(\bfn[\t ]+\w+)");

        QHash<QString, FunctionSyntax> result;
        auto add = [&result](const char *rawValue, const QString &pattern, const QString &strip = QString()) {
            result.insert(QString::fromLatin1(rawValue), {pattern, strip});
        };
        add("AWK", QStringLiteral(R"(^[\t ]*func(?:tion)?[\t ]+\w+)"));
        add("C", cFunction);
        add("C#", cSharpMethod);
        add("C++", cppFunction);
        add("Clojure", QStringLiteral(R"(\(defn-?[\t ]+[^\s()\[\]]+)"));
        add("CoffeeScript",
            QStringLiteral(R"(^[\t ]*[\w$\.]+[\t ]*[:=][\t ]*(?:\([^)\r\n]*\)[\t ]*)?[-=]>)"));
        add("Common Lisp", QStringLiteral(R"(\(defun[\t ]+[^\s()]+)"), QStringLiteral("(defun "));
        add("Crystal", rubyMethod, QStringLiteral("def "));
        add("CSS", styleRule);
        add("D", cppFunction);
        add("Elixir", QStringLiteral(R"(^[\t ]*defp?[\t ]+\w+[!?]?)"));
        add("Fish", QStringLiteral(R"(^[\t ]*function[\t ]+\S+)"), function);
        add("GLSL", cFunction);
        add("Go",
            QStringLiteral(
                R"(^func[\t ]+(?:\([^)\r\n]*\)[\t ]*)?\w+[\t ]*(?:\[[^\]\r\n]*\])?[\t ]*\([^)]*\))"),
            QStringLiteral("func "));
        add("Groovy", QStringLiteral(R"(^[\t ]*def[\t ]+\w+[\t ]*\([^)]*\))"), QStringLiteral("def "));
        add("HTML", QStringLiteral(R"(\bid[\t ]*=[\t ]*"[^"\r\n]+")"), QStringLiteral("id="));
        add("Java", javaMethod);
        add("JavaScript", scriptFunction);
        add("JSX", scriptFunction);
        add("Julia", QStringLiteral(R"(^[\t ]*function[\t ]+[\w\.!]+)"), function);
        add("Kotlin", QStringLiteral(R"(\bfun[\t ]+(?:<[^>\r\n]*>[\t ]*)?[\w\.]+[\t ]*\([^)]*\))"),
            QStringLiteral("fun "));
        add("Less", styleRule);
        add("Lua", QStringLiteral(R"(^[\t ]*(?:local[\t ]+)?function[\t ]+[\w\.:]+[\t ]*\([^)]*\))"),
            function);
        add("Makefile", QStringLiteral(R"(^[\w\.\-/]+[\t ]*:(?![:=]))"));
        add("Markdown", QStringLiteral(R"(^#{1,6}[\t ]+\S.*$)"));
        add("Matlab", QStringLiteral(R"(^[\t ]*function\b[^\r\n]*)"), function);
        add("Nim", QStringLiteral(R"(^[\t ]*(?:proc|func|method|iterator|template|macro)[\t ]+\w+)"));
        add("Objective-C", objectiveCMethod);
        add("Objective-C++", objectiveCMethod);
        add("Octave", QStringLiteral(R"(^[\t ]*function\b[^\r\n]*)"), function);
        add("OpenCL", cFunction);
        add("Pascal",
            QStringLiteral(R"((?i)^[\t ]*(?:procedure|function|constructor|destructor)[\t ]+[\w\.]+)"));
        add("Perl", QStringLiteral(R"(^[\t ]*sub[\t ]+[\w:]+)"), QStringLiteral("sub "));
        add("PHP", QStringLiteral(R"(\bfunction[\t ]+&?\w+[\t ]*\([^)]*\))"), function);
        add("PowerShell", QStringLiteral(R"((?i)^[\t ]*function[\t ]+[\w-]+)"), function);
        add("Python",
            QStringLiteral(R"(^[\t ]*((?:async[\t ]+)?def[\t ]+\w+)|^[\t ]*(\w+)[\t ]*=[\t ]*lambda\b)"),
            QStringLiteral("def "));
        add("R", QStringLiteral(R"(^[\t ]*[\w\.]+[\t ]*(?:<-|=)[\t ]*function\b)"));
        add("Ruby", rubyMethod, QStringLiteral("def "));
        add("Rust", fnItem, QStringLiteral("fn "));
        add("Scala", QStringLiteral(R"(\bdef[\t ]+[\w$]+)"), QStringLiteral("def "));
        add("SCSS", styleRule);
        add("Shell script",
            QStringLiteral(R"(^[\t ]*(?:function[\t ]+[\w\.:-]+(?:[\t ]*\(\))?|[\w\.:-]+[\t ]*\(\)))"),
            function);
        add("SQL",
            QStringLiteral(
                R"((?i)\bcreate[\t ]+(?:or[\t ]+replace[\t ]+)?(?:function|procedure)[\t ]+[\w\."]+)"));
        add("Swift", QStringLiteral(R"(\bfunc[\t ]+[^\s\(<]+[\t ]*(?:<[^>\r\n]*>)?[\t ]*\([^)]*\))"),
            QStringLiteral("func "));
        add("Tcl", QStringLiteral(R"(^[\t ]*proc[\t ]+\S+)"), QStringLiteral("proc "));
        add("TypeScript", QStringLiteral(R"(\bfunction\*?[\t ]+[\w$]+[\t ]*(?:<[^>\r\n]*>)?[\t ]*\([^)]*\))"),
            function);
        add("Vala", cSharpMethod);
        add("Verilog", QStringLiteral(R"(\bmodule[\t ]+\w+)"), QStringLiteral("module "));
        add("Zig", fnItem, QStringLiteral("fn "));
        return result;
    }();
    return table;
}

bool isOneOf(const QString &rawValue, std::initializer_list<const char *> names) {
    return std::any_of(names.begin(), names.end(),
                       [&rawValue](const char *name) { return rawValue == QLatin1String(name); });
}

// Comments as the definition marks them, and strings as each family of languages writes them.
CodeMaskRules codeMaskRulesFor(const QString &rawValue, const KSyntaxHighlighting::Definition &definition) {
    CodeMaskRules rules;
    if (const QString line = definition.singleLineCommentMarker(); !line.isEmpty())
        rules.lineComments.append(line);
    const QPair<QString, QString> block = definition.multiLineCommentMarker();
    if (!block.first.isEmpty() && !block.second.isEmpty()) {
        rules.blockCommentStart = block.first;
        rules.blockCommentEnd = block.second;
    }
    if (isOneOf(rawValue, {"C", "C++", "Objective-C", "Objective-C++", "GLSL", "OpenCL"}))
        rules.preprocessorLines = true;
    if (rawValue == QLatin1String("C"))
        rules.topLevelOnly = true;
    if (isOneOf(rawValue, {"C", "C++", "Objective-C", "Objective-C++", "GLSL", "OpenCL", "C#", "D", "Java",
                           "Vala", "Go", "Swift", "Kotlin", "Scala", "Groovy", "Dart", "PHP"}))
        rules.quotes = QStringLiteral("\"'");
    if (isOneOf(rawValue, {"Rust", "Zig"}))
        rules.quotes = QStringLiteral("\"");
    if (isOneOf(rawValue, {"JavaScript", "JSX", "TypeScript", "TypeScript React (TSX)"})) {
        rules.quotes = QStringLiteral("\"'`");
        rules.regexLiterals = true;
    }
    if (rawValue == QLatin1String("Python")) {
        rules.quotes = QStringLiteral("\"'");
        rules.tripleQuotes = true;
    }
    if (isOneOf(rawValue, {"Shell script", "Zsh", "Fish"})) {
        rules.quotes = QStringLiteral("\"");
        rules.rawQuotes = QStringLiteral("'");
        rules.multilineStrings = true;
        rules.lineCommentAtWordStart = true;
        rules.hereDocuments = true;
    }
    return rules;
}

} // namespace

SyntaxProperties SyntaxProperties::forType(SyntaxType type) {
    SyntaxProperties properties;
    properties.m_commentString = SyntaxRepository::definition(type).singleLineCommentMarker();
    // The PHP definition is the HTML one with PHP blocks inside, so it names no marker of its own.
    if (type == SyntaxType::php)
        properties.m_commentString = QStringLiteral("//");
    const auto found = functionSyntaxes().constFind(type.rawValue());
    if (found != functionSyntaxes().constEnd()) {
        properties.m_functionPattern = found->pattern;
        properties.m_functionStripString = found->stripString;
        properties.m_codeMaskRules = codeMaskRulesFor(type.rawValue(), SyntaxRepository::definition(type));
    }
    return properties;
}
