/*
 * Checks how SyntaxType ties together an ordinal, a raw name and a KSyntaxHighlighting definition.
 * The raw name and the definition's name can differ, as with "Shell script" and "Bash", so the
 * lookups by raw name and by definition name are tested separately. The tests go both ways: from
 * the types to the library, and from the library's definitions back to the types.
 */
#include "vintrel/SyntaxType.h"

#include "vintrel/SyntaxRepository_p.h"

#include <QSet>
#include <gtest/gtest.h>

// The ordinals are written out as numbers, so a type that moves in the order fails here even if
// its name still resolves.
TEST(SyntaxType, FixedOrdinalsNameTheirSyntax) {
    const struct {
        SyntaxType type;
        int ordinal;
        const char *rawValue;
    } cases[] = {
        {SyntaxType::plain, 0, "Plain text"},
        {SyntaxType::css, 25, "CSS"},
        {SyntaxType::html, 47, "HTML"},
        {SyntaxType::javaScript, 51, "JavaScript"},
        {SyntaxType::php, 80, "PHP"},
        {SyntaxType::python, 86, "Python"},
        {SyntaxType::shellScript, 96, "Shell script"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rawValue);
        EXPECT_EQ(c.type.ordinal(), c.ordinal);
        EXPECT_EQ(c.type.rawValue(), QString::fromLatin1(c.rawValue));
        EXPECT_EQ(SyntaxType::fromRawValue(c.type.rawValue()), c.type);
    }
}

// Every definition the library does not hide is a type, once, under a name no other type has.
TEST(SyntaxType, EveryListedDefinitionIsOneTypeWithAUniqueName) {
    const auto all = SyntaxType::allCases();
    EXPECT_EQ(all.front(), SyntaxType::plain);
    QSet<QString> names;
    for (const SyntaxType type : all) {
        SCOPED_TRACE(type.rawValue().toStdString());
        // Names are compared in lower case, so two that differ only in case count as a clash,
        // although fromRawValue itself does tell case apart.
        EXPECT_FALSE(names.contains(type.rawValue().toLower()));
        names.insert(type.rawValue().toLower());
        EXPECT_EQ(SyntaxType::fromRawValue(type.rawValue()), type);
        EXPECT_EQ(SyntaxType::fromOrdinal(type.ordinal()), type);
        EXPECT_NE(type.rawValue().compare(QLatin1String("Tervane"), Qt::CaseInsensitive), 0);
    }
    int listed = 0;
    for (const KSyntaxHighlighting::Definition &definition : SyntaxRepository::shared().definitions()) {
        SCOPED_TRACE(definition.name().toStdString());
        const std::optional<SyntaxType> type = SyntaxType::fromDefinitionName(definition.name());
        // "None" is treated like a hidden definition: it gets no type, and plain text has a type
        // without a definition instead.
        if (definition.isHidden() || definition.name() == QLatin1String("None")) {
            EXPECT_EQ(type, std::nullopt);
            continue;
        }
        ++listed;
        // The optional is dereferenced next, so the test has to stop here when it is empty.
        ASSERT_NE(type, std::nullopt);
        EXPECT_EQ(type->section(), definition.section());
    }
    // The one extra type is plain, which the loop never counts: 340 listed definitions would make
    // 341 types.
    EXPECT_EQ(listed + 1, SyntaxType::count());
    EXPECT_GE(listed, 340);
    // Names stored by earlier versions still name their syntax.
    EXPECT_EQ(SyntaxType::fromRawValue(QStringLiteral("Shell script"))->definitionName(),
              QStringLiteral("Bash"));
    EXPECT_EQ(SyntaxType::fromRawValue(QStringLiteral("Zsh"))->definitionName(), QStringLiteral("Zsh"));
}

TEST(SyntaxType, UnknownNamesAndOrdinalsGiveNone) {
    // Raw names must match exactly: "css" fails on case, "Python " on its trailing space, and
    // "Bash" because it is a definition name whose raw name is "Shell script".
    for (const char *name : {"", "Tervane", "css", "Python ", "Bash", "None", "GCCExtensions"})
        EXPECT_EQ(SyntaxType::fromRawValue(QString::fromLatin1(name)), std::nullopt) << name;
    EXPECT_EQ(SyntaxType::fromOrdinal(-1), std::nullopt);
    // Ordinals start at 0, so count() is the first one past the end.
    EXPECT_EQ(SyntaxType::fromOrdinal(SyntaxType::count()), std::nullopt);
}

TEST(SyntaxType, EveryTypeButPlainHasAnInstalledDefinition) {
    EXPECT_FALSE(SyntaxRepository::definition(SyntaxType::plain).isValid());
    for (const SyntaxType type : SyntaxType::allCases()) {
        if (type == SyntaxType::plain)
            continue;
        SCOPED_TRACE(type.rawValue().toStdString());
        const auto definition = SyntaxRepository::definition(type);
        ASSERT_TRUE(definition.isValid());
        EXPECT_EQ(definition.name(), type.definitionName());
    }
}
