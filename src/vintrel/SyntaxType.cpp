/*
 * Lists the syntaxes once from the library's definitions and answers lookups from that list. A
 * type carries no more than its ordinal, an index into the table's cases; two hashes lead from a
 * menu name or a definition name back to that index. The first lookup to need the table builds it,
 * loading the shared repository if that has not happened yet.
 */
#include "vintrel/SyntaxType.h"

#include "vintrel/SyntaxRepository_p.h"
#include "vintrel/VintrelLog_p.h"

#include <QHash>
#include <algorithm>
#include <array>

namespace {

struct Case {
    QString rawValue;
    QString definitionName;
    QString section;
};

// Names the menu used before it listed every definition; settings ("SyntaxExtensions") and restored
// windows store raw values, so these stay. Every other definition is listed under its own name.
constexpr std::pair<const char *, const char *> keptNames[] = {
    {"ActionScript", "ActionScript 2.0"},
    {"Apache", "Apache Configuration"},
    {"Assembly", "GNU Assembler"},
    {"AutoHotkey", "AutoHotKey"},
    {"Batch", "MS-DOS Batch"},
    {"Cucumber", "Cucumber Gherkin feature"},
    {"Django", "Django HTML Template"},
    {"F#", "FSharp"},
    {"Fortran", "Fortran (Free Format)"},
    {"INI", "INI Files"},
    {"JSX", "JavaScript React (JSX)"},
    {"Less", "LESSCSS"},
    {"Lex", "Lex/Flex"},
    {"Log file", "Log File (simplified)"},
    {"OCaml", "Objective Caml"},
    {"PHP", "PHP (HTML)"},
    {"R", "R Script"},
    {"Shell script", "Bash"},
    {"Tcl", "Tcl/Tk"},
    {"XSLT", "xslt"},
};

// The library's own name for its plain text, which the plain type stands for.
const QString noneDefinition = QStringLiteral("None");

struct Table {
    std::vector<Case> cases;
    QHash<QString, int> ordinalsByRawValue;
    QHash<QString, int> ordinalsByDefinition;
};

// The plain type, then every definition the library does not hide, by name (ignoring case). The
// ordinals of CSS (25), HTML (47), JavaScript (51), PHP (80), Python (86) and shell script (96)
// are fixed because documents choose types by them; they are put there and the rest fills around
// them. Built once from the library, so a definition it adds appears by itself.
Table buildTable() {
    // Turned round, from definition name to menu name, because the loop below starts from
    // definitions.
    QHash<QString, QString> renamed;
    for (const auto &[rawValue, definition] : keptNames)
        renamed.insert(QString::fromLatin1(definition), QString::fromLatin1(rawValue));
    std::vector<Case> listed;
    for (const KSyntaxHighlighting::Definition &definition : SyntaxRepository::shared().definitions()) {
        if (definition.isHidden() || definition.name() == noneDefinition)
            continue;
        listed.push_back(
            {renamed.value(definition.name(), definition.name()), definition.name(), definition.section()});
    }
    // Sorted by the name shown, not the definition's: Bash is listed as "Shell script" and so
    // stands among the S names.
    std::sort(listed.begin(), listed.end(), [](const Case &a, const Case &b) {
        return QString::compare(a.rawValue, b.rawValue, Qt::CaseInsensitive) < 0;
    });
    // Keep these in ascending ordinal order, since the merge below looks at the next one alone.
    // The names are menu names, as renaming has already taken place.
    const std::array<std::pair<int, QString>, 6> fixed{
        {{SyntaxType::css.ordinal(), QStringLiteral("CSS")},
         {SyntaxType::html.ordinal(), QStringLiteral("HTML")},
         {SyntaxType::javaScript.ordinal(), QStringLiteral("JavaScript")},
         {SyntaxType::php.ordinal(), QStringLiteral("PHP")},
         {SyntaxType::python.ordinal(), QStringLiteral("Python")},
         {SyntaxType::shellScript.ordinal(), QStringLiteral("Shell script")}}};
    std::vector<Case> pinned;
    for (const auto &[ordinal, rawValue] : fixed) {
        const auto found = std::find_if(listed.begin(), listed.end(),
                                        [&rawValue](const Case &c) { return c.rawValue == rawValue; });
        if (found == listed.end()) {
            qCWarning(lcVintrel) << "No syntax definition for" << rawValue;
            // The place is filled even without a definition, so the ordinals after it do not
            // shift; the empty definition name makes the type resolve to an invalid definition, as
            // plain text does.
            pinned.push_back({rawValue, QString(), QString()});
        } else {
            pinned.push_back(*found);
            listed.erase(found);
        }
    }
    Table table;
    table.cases.push_back({QStringLiteral("Plain text"), QString(), QString()});
    auto next = listed.begin();
    size_t nextPinned = 0;
    // Plain text holds 0, so the first 24 listed entries take 1 to 24, CSS lands on 25 and the
    // next listed entry on 26. Shell script reaches 96 when at least 90 entries are listed: 96
    // places before it, less plain text and the five other pinned types. With fewer, the last
    // branch appends what is still pinned.
    while (next != listed.end() || nextPinned < pinned.size()) {
        if (nextPinned < pinned.size() && int(table.cases.size()) == fixed[nextPinned].first)
            table.cases.push_back(pinned[nextPinned++]);
        else if (next != listed.end())
            table.cases.push_back(*next++);
        else
            table.cases.push_back(pinned[nextPinned++]);
    }
    for (int i = 0; i < int(table.cases.size()); ++i) {
        const Case &c = table.cases[size_t(i)];
        if (table.ordinalsByRawValue.contains(c.rawValue))
            qCWarning(lcVintrel) << "Two syntaxes named" << c.rawValue;
        // insert replaces, so of two equal names the later ordinal is the one found by name,
        // though both stay in the list.
        table.ordinalsByRawValue.insert(c.rawValue, i);
        if (!c.definitionName.isEmpty())
            table.ordinalsByDefinition.insert(c.definitionName, i);
    }
    return table;
}

const Table &table() {
    // Built on the first call and constant from then on, so an ordinal means the same syntax for
    // the whole run.
    static const Table built = buildTable();
    return built;
}

} // namespace

std::optional<SyntaxType> SyntaxType::fromRawValue(const QString &rawValue) {
    const auto &ordinals = table().ordinalsByRawValue;
    const auto found = ordinals.constFind(rawValue);
    if (found == ordinals.constEnd())
        return std::nullopt;
    return SyntaxType(found.value());
}

// Takes the library's name where fromRawValue takes the menu's: "Bash" here and "Shell script"
// there give the same type. An empty name finds nothing, as cases without a definition are left
// out of this hash.
std::optional<SyntaxType> SyntaxType::fromDefinitionName(const QString &name) {
    const auto &ordinals = table().ordinalsByDefinition;
    const auto found = ordinals.constFind(name);
    if (found == ordinals.constEnd())
        return std::nullopt;
    return SyntaxType(found.value());
}

std::optional<SyntaxType> SyntaxType::fromOrdinal(int ordinal) {
    if (ordinal < 0 || ordinal >= count())
        return std::nullopt;
    return SyntaxType(ordinal);
}

int SyntaxType::count() {
    return int(table().cases.size());
}

std::vector<SyntaxType> SyntaxType::allCases() {
    std::vector<SyntaxType> result;
    result.reserve(size_t(count()));
    for (int i = 0; i < count(); ++i)
        result.push_back(SyntaxType(i));
    return result;
}

QString SyntaxType::rawValue() const {
    // The index is not checked: ordinals come from the table itself or from the header's
    // constants, which count on the table reaching them.
    return table().cases[size_t(m_ordinal)].rawValue;
}

QString SyntaxType::definitionName() const {
    return table().cases[size_t(m_ordinal)].definitionName;
}

QString SyntaxType::section() const {
    return table().cases[size_t(m_ordinal)].section;
}
