#include "vintrel/SyntaxHelper.h"

#include "pavisk/BasicTextView.h"
#include "pavisk/Defaults.h"
#include "pavisk/Prefs.h"
#include "pavisk/PrefsForms.h"
#include "vintrel/SyntaxRepository_p.h"
#include "vintrel/SyntaxThemes.h"

#include <QHash>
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
        if (match.hasMatch() && !extensions.contains(match.captured(1)))
            extensions.append(match.captured(1));
    }
    return extensions;
}

// An extension several definitions claim goes to the one the library itself ranks first (its
// priority; the menu order breaks ties), so ".h" is C++ and ".m" Objective-C, and every extension
// names one type.
std::vector<SyntaxInfo> buildSyntaxInfoArray() {
    const std::vector<SyntaxType> types = SyntaxType::allCases();
    std::vector<QStringList> claims;
    std::vector<int> priorities;
    QHash<QString, int> owners;
    for (const SyntaxType type : types) {
        const KSyntaxHighlighting::Definition definition = SyntaxRepository::definition(type);
        claims.push_back(plainExtensions(definition));
        priorities.push_back(definition.priority());
        for (const QString &extension : claims.back()) {
            const auto owner = owners.constFind(extension);
            if (owner == owners.constEnd() || priorities[size_t(*owner)] < priorities.back())
                owners.insert(extension, type.ordinal());
        }
    }
    std::vector<SyntaxInfo> result;
    for (const SyntaxType type : types) {
        QStringList parts;
        for (const QString &extension : claims[size_t(type.ordinal())]) {
            if (owners.value(extension) == type.ordinal())
                parts.append(QLatin1Char('.') + extension + QLatin1Char('.'));
        }
        result.push_back({type.ordinal(), type, parts.join(QLatin1Char(' '))});
    }
    return result;
}

std::optional<SyntaxType> typeNamed(const char *rawValue) {
    return SyntaxType::fromRawValue(QString::fromLatin1(rawValue));
}

// "python3.11" → "python", "perl5" → "perl": version digits never change the language.
QString withoutVersion(QString name) {
    static const QRegularExpression version(QStringLiteral("[-0-9.]+$"));
    return name.remove(version);
}

std::optional<SyntaxType> typeForInterpreter(const QString &name) {
    struct Interpreter {
        const char *name;
        const char *rawValue;
    };
    static constexpr Interpreter interpreters[] = {
        {"sh", "Shell script"},   {"bash", "Shell script"}, {"zsh", "Shell script"}, {"ksh", "Shell script"},
        {"dash", "Shell script"}, {"perl", "Perl"},         {"ruby", "Ruby"},        {"php", "PHP"},
        {"node", "JavaScript"},   {"nodejs", "JavaScript"}, {"lua", "Lua"},          {"tclsh", "Tcl"},
        {"wish", "Tcl"},          {"awk", "AWK"},           {"gawk", "AWK"},         {"mawk", "AWK"},
        {"nawk", "AWK"},
    };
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
    const QStringList words =
        line.mid(2).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return std::nullopt;
    QString program = words.first().section(QLatin1Char('/'), -1);
    if (program == QLatin1String("env")) {
        // "/usr/bin/env -S VAR=1 python3 -u": the first word that is neither an option nor an assignment.
        program.clear();
        for (qsizetype i = 1; i < words.size() && program.isEmpty(); ++i) {
            if (!words[i].startsWith(QLatin1Char('-')) && !words[i].contains(QLatin1Char('=')))
                program = words[i].section(QLatin1Char('/'), -1);
        }
    }
    return typeForInterpreter(program);
}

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

std::optional<SyntaxType> SyntaxHelper::determineSyntaxType(const QString &fromFirstLine) {
    static const QRegularExpression terminator(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}\\x{85}].*$"),
                                               QRegularExpression::DotMatchesEverythingOption);
    const QString line = QString(fromFirstLine).remove(terminator);
    if (line.startsWith(QLatin1String("#!")))
        return typeForShebang(line);
    if (line.startsWith(QLatin1String("<?")))
        return typeForProcessingInstruction(line);
    if (line.startsWith(QLatin1String("%!")))
        return typeNamed("PostScript");
    if (line.startsWith(QLatin1Char('%')))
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
    for (const QVariant &theme : themes) {
        if (theme.userType() != QMetaType::QVariantMap)
            return;
    }
    if (index < 0 || index >= themes.size())
        return;
    const QVariantMap theme = themes.at(int(index)).toMap();
    for (const QString &key : SyntaxThemes::themeKeys()) {
        const auto found = theme.constFind(key);
        if (found != theme.constEnd() && hasThemeShape(key, found.value()))
            defaults.setObject(found.value(), key);
    }
}
