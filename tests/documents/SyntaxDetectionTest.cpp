#include "documents/SyntaxDetection.h"

#include "documents/Document.h"

#include <gtest/gtest.h>

namespace {

SyntaxType named(const char *rawValue) {
    return SyntaxType::fromRawValue(QString::fromUtf8(rawValue)).value();
}

// A syntax list of the user's: C claims .c and .h, CSS also claims the capitalised HTML.
std::vector<SyntaxInfo> syntaxList() {
    return {{1, named("C"), QStringLiteral(".c. .h.")}, {2, SyntaxType::css, QStringLiteral(".HTML.")}};
}

struct DetectionCase {
    const char *name;
    bool hasText;
    const char *file; // "" for an untitled document
    const char *firstLine;
    std::optional<QString> manual;
    SyntaxType expected;
};

SyntaxDetection::Input input(const DetectionCase &row) {
    SyntaxDetection::Input input;
    input.hasText = row.hasText;
    if (*row.file)
        input.fileURL = QUrl::fromLocalFile(QStringLiteral("/tmp/") + QString::fromUtf8(row.file));
    input.firstLine = QString::fromUtf8(row.firstLine);
    input.manuallySetSyntaxName = row.manual;
    return input;
}

} // namespace

TEST(SyntaxDetectionTest, EachStepInItsOrder) {
    const QString php = SyntaxType::php.rawValue();
    const DetectionCase cases[] = {
        {"no text is plain whatever the name", false, "page.html", "", std::nullopt, SyntaxType::plain},
        {"untitled shell script by its first line", true, "", "#!/bin/sh\n", std::nullopt,
         SyntaxType::shellScript},
        {"first line wins over the manual choice without extension", true, "script", "<?php\n",
         QStringLiteral("CSS"), SyntaxType::php},
        {"first line is ignored with an extension", true, "notes.txt", "#!/bin/sh\n", std::nullopt,
         SyntaxType::plain},
        {"name-only dot file has no extension", true, ".profile", "#!/bin/sh\n", std::nullopt,
         SyntaxType::shellScript},
        {"other first line falls to the manual choice", true, "README", "hello\n", QStringLiteral("CSS"),
         SyntaxType::css},
        {"manual choice wins over the extension", true, "style.css", "", php, SyntaxType::php},
        {"a manual name that is no type is plain", true, "style.css", "", QStringLiteral("Nope"),
         SyntaxType::plain},
        {"no extension and nothing else is plain", true, "README", "hello\n", std::nullopt,
         SyntaxType::plain},
        {"built-in table", true, "app.js", "", std::nullopt, SyntaxType::javaScript},
        {"built-in table before the syntax list", true, "page.html", "", std::nullopt, SyntaxType::html},
        {"built-in table is case-sensitive", true, "PAGE.HTML", "", std::nullopt, SyntaxType::css},
        {"syntax list", true, "main.h", "", std::nullopt, named("C")},
        {"unknown extension is plain", true, "data.zzz", "", std::nullopt, SyntaxType::plain},
    };
    for (const DetectionCase &row : cases) {
        SCOPED_TRACE(row.name);
        SyntaxDetection::Cache cache(Documents::Document::syntaxTypeCacheLimit);
        EXPECT_EQ(SyntaxDetection::detect(input(row), syntaxList(), cache).rawValue(),
                  row.expected.rawValue());
    }
}

TEST(SyntaxDetectionTest, TheCacheKeepsAListFindAfterTheListChanges) {
    SyntaxDetection::Cache cache(Documents::Document::syntaxTypeCacheLimit);
    const DetectionCase row{"", true, "lib.c", "", std::nullopt, SyntaxType::plain};
    EXPECT_EQ(SyntaxDetection::detect(input(row), syntaxList(), cache).rawValue(), QStringLiteral("C"));
    EXPECT_EQ(SyntaxDetection::detect(input(row), {}, cache).rawValue(), QStringLiteral("C"));

    SyntaxDetection::Cache fresh(Documents::Document::syntaxTypeCacheLimit);
    EXPECT_EQ(SyntaxDetection::detect(input(row), {}, fresh), SyntaxType::plain);
}

TEST(SyntaxDetectionTest, TheProcessCacheHoldsTwentyExtensions) {
    QCache<QString, QString> &cache = Documents::Document::syntaxTypeCache();
    std::vector<SyntaxInfo> list;
    QString extensions;
    for (int i = 0; i < 21; ++i)
        extensions += QStringLiteral(".x%1.").arg(i);
    list.push_back({1, named("C"), extensions});
    for (int i = 0; i < 21; ++i) {
        SyntaxDetection::Input each;
        each.hasText = true;
        each.fileURL = QUrl::fromLocalFile(QStringLiteral("/tmp/f.x%1").arg(i));
        SyntaxDetection::detect(each, list, cache);
    }
    EXPECT_EQ(cache.count(), 20);
    EXPECT_FALSE(cache.contains(QStringLiteral("x0")));
    EXPECT_TRUE(cache.contains(QStringLiteral("x20")));
}
