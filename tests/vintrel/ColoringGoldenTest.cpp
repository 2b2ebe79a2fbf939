/*
 * Runs small sample sources through ColoringEngine and checks the roles it gives, written out as
 * text. describe() hands a source's lines to the engine through a LineProvider, colours to the end
 * and joins the runs into one string, which the tests compare with a stored file or search for
 * expected runs. Samples and golden files lie under the directory named by the environment
 * variable TERVANE_FIXTURES, so it has to be set before either test can find its input.
 */
#include "vintrel/ColoringEngine.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <gtest/gtest.h>

// The role of every coloured run of a small source in each language users open most, against a
// golden file beside it. TERVANE_REGENERATE_GOLDEN=1 (scripts/regenerate-coloring-golden) writes the
// golden files from the current colouring instead; review their diff before committing them.

namespace {

class Lines : public LineProvider {
public:
    explicit Lines(QStringList lines)
        : m_lines(std::move(lines)) {}
    int paragraphCount() const override { return int(m_lines.size()); }
    QString paragraphText(int index) const override { return m_lines.at(index); }

private:
    QStringList m_lines;
};

// These words are part of the golden file format: renaming one changes the golden lines that hold
// it. The switch has no default, so a compiler can warn when a new role lacks a name here.
const char *roleName(ColorRole role) {
    switch (role) {
    case ColorRole::text:
        return "text";
    case ColorRole::keyword:
        return "keyword";
    case ColorRole::command:
        return "command";
    case ColorRole::instruction:
        return "instruction";
    case ColorRole::api:
        return "api";
    case ColorRole::variable:
        return "variable";
    case ColorRole::attribute:
        return "attribute";
    case ColorRole::string:
        return "string";
    case ColorRole::comment:
        return "comment";
    }
    return "?";
}

QString fixture(const QString &name) {
    return qEnvironmentVariable("TERVANE_FIXTURES") + QStringLiteral("/coloring/") + name;
}

// A file that cannot be opened reads as empty, so a missing golden file shows up as a mismatch
// with the whole description.
QString readAll(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// One line per source line that has runs: "line: role[text] role[text] …".
QString describe(SyntaxType type, const QString &source) {
    QStringList lines = source.split(QLatin1Char('\n'));
    // A final newline leaves an empty last piece: "a\nb\n" splits into "a", "b" and "", and only
    // two lines should count. The size check keeps an empty source as one empty line.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    Lines provider(lines);
    ColoringEngine engine(type, provider);
    engine.colorUntil(INT_MAX);
    QString out;
    for (int i = 0; i < lines.size(); ++i) {
        const ColorRuns &runs = engine.runs(i);
        if (runs.isEmpty())
            continue;
        out += QString::number(i + 1) + QLatin1Char(':');
        // Both values go into one arg() call because it fills the places in a single pass; with
        // chained calls a "%2" in the source text could be taken for a place.
        for (const ColorRun &run : runs)
            out += QStringLiteral(" %1[%2]").arg(QLatin1String(roleName(run.role)),
                                                 lines.at(i).mid(run.start, run.length));
        out += QLatin1Char('\n');
    }
    return out;
}

} // namespace

TEST(ColoringGolden, EachLanguageColorsItsSampleAsItsGoldenFileSays) {
    const struct {
        const char *syntax;
        const char *file;
    } cases[] = {
        {"C", "sample.c"},           {"C++", "sample.cpp"},
        {"Python", "sample.py"},     {"Shell script", "sample.sh"},
        {"JavaScript", "sample.js"}, {"HTML", "sample.html"},
        {"CSS", "sample.css"},       {"PHP", "sample.php"},
        {"Markdown", "sample.md"},   {"JSON", "sample.json"},
    };
    const bool regenerate = qEnvironmentVariableIsSet("TERVANE_REGENERATE_GOLDEN");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QString source = readAll(fixture(QLatin1String(c.file)));
        ASSERT_FALSE(source.isEmpty());
        const QString roles = describe(SyntaxType::fromRawValue(QLatin1String(c.syntax)).value(), source);
        const QString golden = fixture(QLatin1String(c.file) + QStringLiteral(".roles"));
        // A regenerating run writes the file and skips the comparison, so its passing says nothing
        // about the colours.
        if (regenerate) {
            QFile file(golden);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(roles.toUtf8());
            continue;
        }
        EXPECT_EQ(roles.toStdString(), readAll(golden).toStdString());
    }
}

// The faults users see first: control flow and numbers in the text colour.
TEST(ColoringGolden, ControlFlowAndNumbersOfCAreColored) {
    const QString roles = describe(SyntaxType::fromRawValue(QStringLiteral("C")).value(),
                                   readAll(fixture(QStringLiteral("sample.c"))));
    // The brackets make the match exact: "keyword[if]" is found only when a run covers just that
    // word. Numbers are expected in the variable role.
    for (const char *expected : {"keyword[return]", "keyword[break]", "keyword[while]", "keyword[if]",
                                 "variable[0x10]", "variable[0]", "variable[2.5]"})
        EXPECT_TRUE(roles.contains(QLatin1String(expected))) << expected << "\n" << roles.toStdString();
}
