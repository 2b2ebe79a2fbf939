#include "vintrel/SyntaxType.h"

#include "vintrel/SyntaxRepository_p.h"

#include <gtest/gtest.h>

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

TEST(SyntaxType, ListIsPlainThenAlphabeticalWithUniqueNames) {
    const auto all = SyntaxType::allCases();
    ASSERT_GE(all.size(), 101u);
    EXPECT_EQ(all.front(), SyntaxType::plain);
    for (size_t i = 2; i < all.size(); ++i) {
        SCOPED_TRACE(all[i].rawValue().toStdString());
        EXPECT_LT(QString::compare(all[i - 1].rawValue(), all[i].rawValue(), Qt::CaseInsensitive), 0);
    }
    for (const SyntaxType type : all) {
        EXPECT_EQ(SyntaxType::fromRawValue(type.rawValue()), type);
        EXPECT_EQ(SyntaxType::fromOrdinal(type.ordinal()), type);
        EXPECT_NE(type.rawValue().compare(QLatin1String("Tervane"), Qt::CaseInsensitive), 0);
    }
}

TEST(SyntaxType, UnknownNamesAndOrdinalsGiveNone) {
    for (const char *name : {"", "Tervane", "css", "Python ", "Bash"})
        EXPECT_EQ(SyntaxType::fromRawValue(QString::fromLatin1(name)), std::nullopt) << name;
    EXPECT_EQ(SyntaxType::fromOrdinal(-1), std::nullopt);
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
