/*
 * Checks how a save gets its file name: which extension fileNameExtension settles on, and what
 * preparePanel then puts into a save panel. Both tests walk a table of rows and trace the row's
 * name, so a failure says which case broke. The tables treat an untitled document (an empty URL)
 * and a titled one separately, because a titled document keeps its own name.
 */
#include "documents/SaveNaming.h"

#include "platform/ui/SavePanel.h"

#include <gtest/gtest.h>

namespace {

const QUrl untitled;
const QUrl source = QUrl::fromLocalFile(QStringLiteral("/home/u/main.cpp"));

TEST(SaveNamingTest, FileNameExtension) {
    const auto forced = [](QVariant value) { return SaveNaming::Settings{true, std::move(value)}; };
    const SaveNaming::Settings off{false, QStringLiteral("txt")};
    const std::optional<QString> none;
    const struct {
        const char *name;
        std::optional<QString> fromBase;
        QUrl fileURL;
        SaveNaming::Settings settings;
        // An empty string and nullopt are different answers: an untitled row with no usable
        // setting expects an empty string, while Makefile and .profile expect nullopt.
        std::optional<QString> expected;
    } cases[] = {
        {"forced, dots and spaces removed", none, untitled, forced(QStringLiteral(". t x t")),
         QStringLiteral("txt")},
        {"forced over an empty answer", QString(), untitled, forced(QStringLiteral(".md")),
         QStringLiteral("md")},
        {"base answer wins", QStringLiteral("html"), untitled, forced(QStringLiteral("txt")),
         QStringLiteral("html")},
        {"only dots and spaces", none, untitled, forced(QStringLiteral(" . .")), QString()},
        {"not a string", none, untitled, forced(42), QString()},
        {"setting off", none, untitled, off, QString()},
        {"titled keeps its extension", none, source, forced(QStringLiteral("txt")), QStringLiteral("cpp")},
        {"titled without extension", none, QUrl::fromLocalFile(QStringLiteral("/home/u/Makefile")), off,
         none},
        {"hidden file", none, QUrl::fromLocalFile(QStringLiteral("/home/u/.profile")), off, none},
        {"titled, base answer", QStringLiteral("h"), source, off, QStringLiteral("h")},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SaveNaming::fileNameExtension(row.fromBase, row.fileURL, row.settings), row.expected);
    }
}

TEST(SaveNamingTest, PreparedPanel) {
    const QString name = QStringLiteral("Untitled 2");
    const struct {
        const char *name;
        QUrl fileURL;
        std::optional<QString> extension;
        bool always;
        QString expected;
    } cases[] = {
        {"setting off keeps the name", untitled, QStringLiteral("txt"), false, QStringLiteral("preset")},
        {"titled", source, QStringLiteral("txt"), true, QStringLiteral("main.cpp")},
        {"with the type's extension", untitled, QStringLiteral("txt"), true,
         QStringLiteral("Untitled 2.txt")},
        {"empty extension", untitled, QString(), true, name},
        {"no type", untitled, std::nullopt, true, name},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        SavePanel panel;
        // The panel starts out opposite to what is expected below, so the checks pass only if
        // preparePanel really changes it. The name "preset" has to survive in the one row where
        // the setting is off, yet the file type limits are lifted in that row too.
        panel.setNameFieldStringValue(QStringLiteral("preset"));
        panel.setAllowsOtherFileTypes(false);
        panel.setAllowedFileTypes({QStringLiteral("txt")});
        SaveNaming::preparePanel(panel, row.fileURL, name, row.extension, row.always);
        EXPECT_EQ(panel.nameFieldStringValue(), row.expected);
        EXPECT_TRUE(panel.allowsOtherFileTypes());
        EXPECT_EQ(panel.allowedFileTypes(), QStringList());
    }
}

} // namespace
