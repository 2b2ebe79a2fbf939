/*
 * Checks how an Exec line becomes an argument vector for a given file, and which ids
 * DesktopEntry::find accepts. The first test runs a table of Exec strings against one file; the
 * second writes a real entry and looks it up by a good id and several bad ones.
 */
#include "platform/ui/DesktopEntry.h"

#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(DesktopEntry, ExecBecomesAnArgumentVectorWithoutAShell) {
    // The space in the name tells the two forms apart: %U yields the encoded URL with a%20b, %f
    // and %F the plain path as one argument.
    const QUrl file = QUrl::fromLocalFile(QStringLiteral("/tmp/a b.txt"));
    const QString path = QStringLiteral("/tmp/a b.txt");
    const struct {
        const char *exec;
        QStringList arguments;
    } cases[] = {
        {"gedit %U", {"gedit", "file:///tmp/a%20b.txt"}},
        {"\"/opt/My App/app\" --open %f", {"/opt/My App/app", "--open", path}},
        {"app %F --flag", {"app", path, "--flag"}},
        {"app", {"app", path}},
        {"app --name=%c %i %k %f", {"app", "--name=Editor", "--icon", "ed", "/apps/ed.desktop", path}},
        {R"(app "say \"hi\" \$HOME \\" %f)", {"app", R"(say "hi" $HOME \)", path}},
        {"app 100%% %d %f", {"app", "100%", path}},
        {"app ; rm -rf ~ %f", {"app", ";", "rm", "-rf", "~", path}},
        {"app \"unterminated %f", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.exec);
        const DesktopEntry entry(QStringLiteral("Editor"), QString::fromUtf8(c.exec), QStringLiteral("ed"),
                                 QStringLiteral("/apps/ed.desktop"));
        // An Exec without a file code still gets the path at its end, while an unterminated quote
        // yields an empty vector.
        EXPECT_EQ(entry.execArguments({file}), c.arguments);
    }
}

TEST(DesktopEntry, OnlyPlainIdsAreLookedUpInTheApplicationsFolders) {
    const QString folder = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications");
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/org.example.Editor.desktop"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nName=Editor\nExec=editor %f\n[Desktop Action new]\nExec=editor --new\n");
    file.close();

    const auto found = DesktopEntry::find(QStringLiteral("org.example.Editor.desktop"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->exec(), QStringLiteral("editor %f")); // the action's Exec is not the entry's
    // The first id leads back to the very file just written, so a plain join of folder and id
    // would find it.
    for (const char *id : {"../applications/org.example.Editor.desktop", "sub/x.desktop",
                           "org.example.Editor", "missing.desktop"}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(DesktopEntry::find(QString::fromLatin1(id)));
    }
}

} // namespace
