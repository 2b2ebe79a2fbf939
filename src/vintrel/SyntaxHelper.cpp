/*
 * Finds the syntax type for a file name or a first line, builds the menu's list of types, and
 * moves theme values into the settings. Type lookups end in an optional, so a name without a
 * matching type gives none instead of the plain type. A first line is cut at its terminator and
 * then sent by its prefix to one of the helpers. On the theme side, addToDefaults() supplies the
 * list and index that insertCurrentTheme() later reads back to refresh the separate font and
 * colour settings.
 */
#include "vintrel/SyntaxHelper.h"

#include "pavisk/BasicTextView.h"
#include "pavisk/Defaults.h"
#include "pavisk/Prefs.h"
#include "pavisk/PrefsForms.h"
#include "vintrel/SyntaxRepository_p.h"
#include "vintrel/SyntaxThemes.h"

#include <QHash>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <algorithm>

namespace {

// Only plain "*.ext" patterns name an extension; "Makefile", "*.cmake.in" or "*.[ch]" cannot
// match a single path extension and are left out.
QStringList plainExtensions(const KSyntaxHighlighting::Definition &definition) {
    static const QRegularExpression plainPattern(QStringLiteral("^\\*\\.([^*?\\[\\]./\\\\\\s]+)$"));
    QStringList extensions;
    for (const QString &pattern : definition.extensions()) {
        const QRegularExpressionMatch match = plainPattern.match(pattern);
        // A pattern listed twice by one definition counts once, so its extension is not repeated
        // in the menu entry.
        if (match.hasMatch() && !extensions.contains(match.captured(1)))
            extensions.append(match.captured(1));
    }
    return extensions;
}

// Menu order: the plain type, then by the library's section and by name within it. An extension
// several definitions claim goes to the one the library itself ranks first (its priority; the
// menu order breaks ties), so ".h" is C++ and ".m" Objective-C, and every extension names one type.
std::vector<SyntaxInfo> buildSyntaxInfoArray() {
    std::vector<SyntaxType> types = SyntaxType::allCases();
    // Sorting starts at the second element, so whatever allCases() puts first keeps index 0. The
    // list must not be empty, or begin() + 1 would be invalid.
    std::stable_sort(types.begin() + 1, types.end(), [](SyntaxType a, SyntaxType b) {
        if (const int bySection = QString::compare(a.section(), b.section(), Qt::CaseInsensitive))
            return bySection < 0;
        return QString::compare(a.rawValue(), b.rawValue(), Qt::CaseInsensitive) < 0;
    });
    std::vector<QStringList> claims;
    std::vector<int> priorities;
    // Maps an extension to the index of its present owner; the same index is used for types,
    // claims and priorities, which therefore have to grow in step.
    QHash<QString, size_t> owners;
    for (const SyntaxType type : types) {
        const KSyntaxHighlighting::Definition definition = SyntaxRepository::definition(type);
        claims.push_back(plainExtensions(definition));
        priorities.push_back(definition.priority());
        for (const QString &extension : claims.back()) {
            const auto owner = owners.constFind(extension);
            // The strict comparison leaves an extension with the earlier type on a tie. With
            // priorities 5, 5 and 7 in menu order, the first type takes it, the second does not,
            // and the third replaces the first.
            if (owner == owners.constEnd() || priorities[*owner] < priorities.back())
                owners.insert(extension, claims.size() - 1);
        }
    }
    // A second pass is needed because ownership can change until the last type has been seen.
    std::vector<SyntaxInfo> result;
    for (size_t i = 0; i < types.size(); ++i) {
        QStringList parts;
        for (const QString &extension : claims[i]) {
            if (owners.value(extension) == i)
                parts.append(QLatin1Char('.') + extension + QLatin1Char('.'));
        }
        result.push_back({int(i), types[i], parts.join(QLatin1Char(' '))});
    }
    return result;
}

std::optional<SyntaxType> typeNamed(const char *rawValue) {
    return SyntaxType::fromRawValue(QString::fromLatin1(rawValue));
}

// "python3.11" → "python", "perl5" → "perl": version digits never change the language.
QString withoutVersion(QString name) {
    // Anchored at the end, so digits inside a name stay: "lua-5.4" becomes "lua", while "k8s" is
    // unchanged.
    static const QRegularExpression version(QStringLiteral("[-0-9.]+$"));
    return name.remove(version);
}

std::optional<SyntaxType> typeForInterpreter(const QString &name) {
    struct Interpreter {
        const char *name;
        const char *rawValue;
    };
    static constexpr Interpreter interpreters[] = {
        {"sh", "Shell script"},   {"bash", "Shell script"}, {"ksh", "Shell script"},
        {"mksh", "Shell script"}, {"dash", "Shell script"}, {"ash", "Shell script"},
        {"zsh", "Zsh"},           {"fish", "Fish"},         {"csh", "Tcsh"},
        {"tcsh", "Tcsh"},         {"perl", "Perl"},         {"raku", "Raku"},
        {"ruby", "Ruby"},         {"php", "PHP"},           {"node", "JavaScript"},
        {"nodejs", "JavaScript"}, {"deno", "TypeScript"},   {"lua", "Lua"},
        {"luajit", "Lua"},        {"tclsh", "Tcl"},         {"wish", "Tcl"},
        {"expect", "Tcl"},        {"awk", "AWK"},           {"gawk", "AWK"},
        {"mawk", "AWK"},          {"nawk", "AWK"},          {"sed", "sed"},
        {"make", "Makefile"},     {"Rscript", "R"},         {"julia", "Julia"},
        {"groovy", "Groovy"},     {"scala", "Scala"},       {"elixir", "Elixir"},
        {"escript", "Erlang"},    {"guile", "Scheme"},      {"gnuplot", "Gnuplot"},
        {"octave", "Octave"},     {"pwsh", "PowerShell"},   {"crystal", "Crystal"},
        {"dart", "Dart"},         {"runghc", "Haskell"},    {"runhaskell", "Haskell"},
    };
    // The version goes first because the table is compared by exact, case-sensitive name:
    // "ruby2.7" is found as "ruby". Python alone is matched by prefix, so "pythonw" counts too.
    const QString base = withoutVersion(name);
    if (base.startsWith(QLatin1String("python")))
        return SyntaxType::python;
    for (const Interpreter &interpreter : interpreters) {
        if (base == QLatin1String(interpreter.name))
            return typeNamed(interpreter.rawValue);
    }
    return std::nullopt;
}

std::optional<SyntaxType> typeForShebang(const QString &line) {
    // Dropping "#!" before splitting makes "#!/bin/sh" and "#! /bin/sh" give the same words; a
    // bare "#!" gives none.
    const QStringList words =
        line.mid(2).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return std::nullopt;
    // Takes the part after the last slash, "/usr/bin/perl" giving "perl"; a word without a slash
    // is kept whole.
    QString program = words.first().section(QLatin1Char('/'), -1);
    if (program == QLatin1String("env")) {
        // "/usr/bin/env -S VAR=1 python3 -u": the first word that is neither an option nor an assignment.
        program.clear();
        // Starts after "env" itself and stops at the first non-empty program. In the example
        // above, "-S" and "VAR=1" are passed over and "python3" is taken. If no word qualifies,
        // program stays empty and matches no interpreter.
        for (qsizetype i = 1; i < words.size() && program.isEmpty(); ++i) {
            if (!words[i].startsWith(QLatin1Char('-')) && !words[i].contains(QLatin1Char('=')))
                program = words[i].section(QLatin1Char('/'), -1);
        }
    }
    return typeForInterpreter(program);
}

// "%" starts comments in Erlang, Matlab, PostScript and Prolog as well as in TeX, so only a line that
// shows TeX is taken for it: a control word ("% \iffalse"), a format line ("%&latex") or a magic
// comment ("% !TeX program = lualatex"); "% Copyright …" is not.
bool isTeXComment(const QString &line) {
    static const QRegularExpression tex(QStringLiteral(R"(^%(?:&|[\t ]*!TeX\b|.*\\[A-Za-z@]))"),
                                        QRegularExpression::CaseInsensitiveOption);
    return tex.match(line).hasMatch();
}

// Expects a line that begins with "<?", as determineSyntaxType() ensures; the size test below then
// makes at(2) valid. The two named targets must be tested first, since the letter test alone would
// reject them: "<?= $x" is PHP, "<?foo" gives none.
std::optional<SyntaxType> typeForProcessingInstruction(const QString &line) {
    if (line.startsWith(QLatin1String("<?xml"), Qt::CaseInsensitive))
        return typeNamed("XML");
    if (line.startsWith(QLatin1String("<?php"), Qt::CaseInsensitive))
        return SyntaxType::php;
    // The short open tags "<?", "<? " and "<?=" are PHP; any other target is an unknown instruction.
    if (line.size() == 2 || !line.at(2).isLetter())
        return SyntaxType::php;
    return std::nullopt;
}

} // namespace

const std::vector<SyntaxInfo> &SyntaxHelper::syntaxInfoArray() {
    static const std::vector<SyntaxInfo> list = buildSyntaxInfoArray();
    return list;
}

void SyntaxHelper::loadDefinitionsInBackground() {
    SyntaxRepository::loadInBackground();
}

std::optional<SyntaxType> SyntaxHelper::syntaxTypeForFileName(const QString &fileName) {
    if (fileName.isEmpty())
        return std::nullopt;
    const KSyntaxHighlighting::Repository &repository = SyntaxRepository::shared();
    if (const auto type = SyntaxType::fromDefinitionName(repository.definitionForFileName(fileName).name()))
        return type;
    // The platform's file-name patterns of its MIME types know names the definitions do not list.
    static const QMimeDatabase mimeTypes;
    // Only the name is examined, so the file need not exist. A name may have several MIME types;
    // the first whose definition has a syntax type decides.
    for (const QMimeType &mimeType : mimeTypes.mimeTypesForFileName(fileName)) {
        if (const auto type =
                SyntaxType::fromDefinitionName(repository.definitionForMimeType(mimeType.name()).name()))
            return type;
    }
    return std::nullopt;
}

std::optional<SyntaxType> SyntaxHelper::determineSyntaxType(const QString &fromFirstLine) {
    // The dot must match line breaks as well, so that everything after the first terminator goes:
    // "#!/bin/sh", a line break and "echo" leave "#!/bin/sh". Otherwise later lines could survive
    // and be read as part of the first.
    static const QRegularExpression terminator(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}\\x{85}].*$"),
                                               QRegularExpression::DotMatchesEverythingOption);
    const QString line = QString(fromFirstLine).remove(terminator);
    if (line.startsWith(QLatin1String("#!")))
        return typeForShebang(line);
    if (line.startsWith(QLatin1String("<?")))
        return typeForProcessingInstruction(line);
    // Has to come before the test for a single "%", which this prefix would also satisfy.
    if (line.startsWith(QLatin1String("%!")))
        return typeNamed("PostScript");
    if (line.startsWith(QLatin1Char('%')) && isTeXComment(line))
        return typeNamed("LaTeX");
    return std::nullopt;
}

std::unique_ptr<Syntax> SyntaxHelper::createClass(SyntaxType type, BasicTextView *textView) {
    if (!textView)
        return nullptr;
    return std::make_unique<Syntax>(type, textView);
}

void SyntaxHelper::addToDefaults(QVariantMap &defaults) {
    const QVariantList themes = SyntaxThemes::defaultThemes(Prefs::string(Prefs::defaultFont()));
    // The separate font and colour entries come from theme 0, the same index added as the current
    // theme, so list, index and entries agree when the table had none of them.
    const QVariantMap first = themes.value(0).toMap();
    const auto add = [&defaults](const QString &key, const QVariant &value) {
        if (!defaults.contains(key))
            defaults.insert(key, value);
    };
    add(Prefs::themes, themes);
    add(Prefs::currentTheme, 0);
    for (const QString &key : SyntaxThemes::themeKeys())
        add(key, first.value(key));
}

namespace {
// A theme's font is a font string, each colour an array of three or four numbers.
bool hasThemeShape(const QString &key, const QVariant &value) {
    if (key == Prefs::textFont)
        return value.userType() == QMetaType::QString;
    if (value.userType() != QMetaType::QVariantList)
        return false;
    const QVariantList components = value.toList();
    // Numbers may be stored as integers or doubles, so [1, 0.5, 0] passes; two components, or a
    // number held as a string, do not.
    return (components.size() == 3 || components.size() == 4) &&
           std::all_of(components.begin(), components.end(), [](const QVariant &component) {
               const int type = component.userType();
               return type == QMetaType::Double || type == QMetaType::LongLong || type == QMetaType::Int;
           });
}
} // namespace

void SyntaxHelper::insertCurrentTheme() {
    UserDefaults &defaults = Defaults();
    const qint64 index = defaults.integerForKey(Prefs::currentTheme);
    const QVariant list = defaults.objectForKey(Prefs::themes);
    if (list.userType() != QMetaType::QVariantList)
        return;
    const QVariantList themes = list.toList();
    // A single entry that is not a dictionary stops the copy, even when the current theme itself
    // is well formed. These checks all precede the first write, so an early return leaves the
    // settings as they were.
    for (const QVariant &theme : themes) {
        if (theme.userType() != QMetaType::QVariantMap)
            return;
    }
    // The range is checked on the 64-bit value, before it is narrowed to int. With three themes,
    // index 2 is the last accepted and 3 returns.
    if (index < 0 || index >= themes.size())
        return;
    const QVariantMap theme = themes.at(int(index)).toMap();
    // Walks the known keys, not the theme's own, so extra entries cannot reach the settings. A key
    // that is absent or has the wrong shape keeps its previous setting.
    for (const QString &key : SyntaxThemes::themeKeys()) {
        const auto found = theme.constFind(key);
        if (found != theme.constEnd() && hasThemeShape(key, found.value()))
            defaults.setObject(found.value(), key);
    }
}
