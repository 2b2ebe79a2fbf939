#include "vintrel/SyntaxType.h"

#include <QHash>
#include <array>

namespace {

struct Case {
    const char *rawValue;
    const char *definitionName;
};

// Menu order: the plain type, then the rest alphabetically (ignoring case). The ordinals of
// CSS (25), HTML (47), JavaScript (51), PHP (80), Python (86) and shell script (96) are fixed:
// documents choose types by them, so an insertion must keep them where they are.
constexpr std::array cases{
    Case{"Plain text", ""},
    Case{"ABAP", "ABAP"},
    Case{"ActionScript", "ActionScript 2.0"},
    Case{"Ada", "Ada"},
    Case{"Agda", "Agda"},
    Case{"Apache", "Apache Configuration"},
    Case{"AsciiDoc", "AsciiDoc"},
    Case{"Assembly", "GNU Assembler"},
    Case{"AutoHotkey", "AutoHotKey"},
    Case{"AWK", "AWK"},
    Case{"Batch", "MS-DOS Batch"},
    Case{"BibTeX", "BibTeX"},
    Case{"C", "C"},
    Case{"C#", "C#"},
    Case{"C++", "C++"},
    Case{"Cabal", "Cabal"},
    Case{"ChangeLog", "ChangeLog"},
    Case{"Clojure", "Clojure"},
    Case{"CMake", "CMake"},
    Case{"COBOL", "COBOL"},
    Case{"CoffeeScript", "CoffeeScript"},
    Case{"ColdFusion", "ColdFusion"},
    Case{"Common Lisp", "Common Lisp"},
    Case{"ConTeXt", "ConTeXt"},
    Case{"Crystal", "Crystal"},
    Case{"CSS", "CSS"},
    Case{"CSV", "CSV"},
    Case{"Cucumber", "Cucumber Gherkin feature"},
    Case{"D", "D"},
    Case{"Dart", "Dart"},
    Case{"Diff", "Diff"},
    Case{"Django", "Django HTML Template"},
    Case{"Dockerfile", "Dockerfile"},
    Case{"Doxyfile", "Doxyfile"},
    Case{"DTD", "DTD"},
    Case{"Eiffel", "Eiffel"},
    Case{"Elixir", "Elixir"},
    Case{"Elm", "Elm"},
    Case{"Erlang", "Erlang"},
    Case{"F#", "FSharp"},
    Case{"Fish", "Fish"},
    Case{"Fortran", "Fortran (Free Format)"},
    Case{"GLSL", "GLSL"},
    Case{"Go", "Go"},
    Case{"GraphQL", "GraphQL"},
    Case{"Groovy", "Groovy"},
    Case{"Haskell", "Haskell"},
    Case{"HTML", "HTML"},
    Case{"INI", "INI Files"},
    Case{"Java", "Java"},
    Case{"Java Properties", "Java Properties"},
    Case{"JavaScript", "JavaScript"},
    Case{"JSON", "JSON"},
    Case{"JSX", "JavaScript React (JSX)"},
    Case{"Julia", "Julia"},
    Case{"Kotlin", "Kotlin"},
    Case{"LaTeX", "LaTeX"},
    Case{"Less", "LESSCSS"},
    Case{"Lex", "Lex/Flex"},
    Case{"LLVM", "LLVM"},
    Case{"Log file", "Log File (simplified)"},
    Case{"Lua", "Lua"},
    Case{"Makefile", "Makefile"},
    Case{"Markdown", "Markdown"},
    Case{"Mathematica", "Mathematica"},
    Case{"Matlab", "Matlab"},
    Case{"MediaWiki", "MediaWiki"},
    Case{"Meson", "Meson"},
    Case{"Modula-2", "Modula-2"},
    Case{"Nim", "Nim"},
    Case{"Ninja", "Ninja"},
    Case{"Nix", "Nix"},
    Case{"Objective-C", "Objective-C"},
    Case{"Objective-C++", "Objective-C++"},
    Case{"OCaml", "Objective Caml"},
    Case{"Octave", "Octave"},
    Case{"OpenCL", "OpenCL"},
    Case{"Org Mode", "Org Mode"},
    Case{"Pascal", "Pascal"},
    Case{"Perl", "Perl"},
    Case{"PHP", "PHP (HTML)"},
    Case{"PostScript", "PostScript"},
    Case{"PowerShell", "PowerShell"},
    Case{"Prolog", "Prolog"},
    Case{"Protobuf", "Protobuf"},
    Case{"Puppet", "Puppet"},
    Case{"Python", "Python"},
    Case{"QML", "QML"},
    Case{"R", "R Script"},
    Case{"reStructuredText", "reStructuredText"},
    Case{"Ruby", "Ruby"},
    Case{"Rust", "Rust"},
    Case{"SASS", "SASS"},
    Case{"Scala", "Scala"},
    Case{"SCSS", "SCSS"},
    Case{"sed", "sed"},
    Case{"Shell script", "Bash"},
    Case{"SQL", "SQL"},
    Case{"Swift", "Swift"},
    Case{"Tcl", "Tcl/Tk"},
    Case{"TOML", "TOML"},
    Case{"TypeScript", "TypeScript"},
    Case{"Vala", "Vala"},
    Case{"Verilog", "Verilog"},
    Case{"VHDL", "VHDL"},
    Case{"XML", "XML"},
    Case{"XSLT", "xslt"},
    Case{"YAML", "YAML"},
    Case{"Zig", "Zig"},
};

const QHash<QString, int> &ordinalsByRawValue() {
    static const QHash<QString, int> table = [] {
        QHash<QString, int> result;
        for (int i = 0; i < int(cases.size()); ++i)
            result.insert(QString::fromLatin1(cases[i].rawValue), i);
        return result;
    }();
    return table;
}

} // namespace

std::optional<SyntaxType> SyntaxType::fromRawValue(const QString &rawValue) {
    const auto &table = ordinalsByRawValue();
    const auto found = table.constFind(rawValue);
    if (found == table.constEnd())
        return std::nullopt;
    return SyntaxType(found.value());
}

std::optional<SyntaxType> SyntaxType::fromOrdinal(int ordinal) {
    if (ordinal < 0 || ordinal >= count())
        return std::nullopt;
    return SyntaxType(ordinal);
}

int SyntaxType::count() {
    return int(cases.size());
}

std::vector<SyntaxType> SyntaxType::allCases() {
    std::vector<SyntaxType> result;
    result.reserve(count());
    for (int i = 0; i < count(); ++i)
        result.push_back(SyntaxType(i));
    return result;
}

QString SyntaxType::rawValue() const {
    return QString::fromLatin1(cases[m_ordinal].rawValue);
}

QString SyntaxType::definitionName() const {
    return QString::fromLatin1(cases[m_ordinal].definitionName);
}
