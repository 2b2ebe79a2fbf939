#include "vintrel/SyntaxProperties.h"

#include "vintrel/SyntaxRepository_p.h"

#include <QHash>

namespace {

struct FunctionSyntax {
    QString pattern;
    QString stripString;
};

// Patterns are ICU expressions matched with anchors at every line; the whole match, less the strip
// string and every "{", is the name shown. Each stays within one declaration (negated classes,
// no nested unbounded repeats), so a parse is linear in the text. Possessive repeats (*+) mark
// where giving characters back could never lead to a match: the matcher then does not retry
// every shorter run, which for C halves the parse of a large file.
const QHash<QString, FunctionSyntax> &functionSyntaxes() {
    static const QHash<QString, FunctionSyntax> table = [] {
        const QString cFunction = QStringLiteral(
            R"(^[\t ]*+(?!(?:if|for|while|switch|return|else|do|sizeof|case)\b)(?:[A-Za-z_][\w\t \*&,]*[\t \*&])?)"
            R"([A-Za-z_]\w*+[\t ]*+\([^;{}()]*+\)[\t ]*\r?\n?[\t ]*\{)");
        const QString cppFunction =
            QStringLiteral(R"(^[\t ]*+(?!(?:if|for|while|switch|return|else|do|catch|case|sizeof)\b))"
                           R"((?:[A-Za-z_][\w\t \*&:<>,~]*[\t \*&>])?[A-Za-z_~][\w:~]*+[\t ]*+\([^;{}()]*+\))"
                           R"([\w\t &]*(?:->[^;{}\r\n]*)?\r?\n?[\t ]*\{)");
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
        const QString scriptFunction = QStringLiteral(R"(\bfunction\*?[\t ]+[\w$]+[\t ]*\([^)]*\))");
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
        add("JavaScript", scriptFunction, function);
        add("JSX", scriptFunction, function);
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
        add("Python", QStringLiteral(R"(^[\t ]*(?:async[\t ]+)?def[\t ]+\w+)"), QStringLiteral("def "));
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
    }
    return properties;
}
