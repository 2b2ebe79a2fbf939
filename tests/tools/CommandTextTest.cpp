#include "tools/CommandText.h"

#include "pavisk/Task.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// What a process got: each argument in brackets, as printf prints them.
QString arguments(const QString &prepared) {
    return Task::run(prepared);
}

CommandContext context(std::optional<QString> path, std::optional<QString> selection) {
    CommandContext made;
    made.documentPath = std::move(path);
    made.temporaryFilePath = QStringLiteral("/tmp/private/tmp-1");
    made.temporaryDirectory = QStringLiteral("/tmp/private");
    made.selection = std::move(selection);
    made.homeDirectory = QStringLiteral("/home/it's me");
    return made;
}

TEST(CommandTextTest, EachValueReachesTheProcessAsOneLiteralArgument) {
    const struct {
        std::optional<QString> path;
        std::optional<QString> selection;
        QString command;
        QString received;
    } cases[] = {
        {"/docs/plain-name_1.txt", "word", "printf '[%s]' %%p %%d %%s",
         "[/docs/plain-name_1.txt][/docs][word]"},
        {"/my docs/a b.txt", std::nullopt, "printf '[%s]' %%p %%d", "[/my docs/a b.txt][/my docs]"},
        {"/q/it's \"x\" $HOME `id` \\.txt", std::nullopt, "printf '[%s]' %%p",
         "[/q/it's \"x\" $HOME `id` \\.txt]"},
        // Inserted text is never scanned again.
        {"/a ~/%%s/x.txt", "sel", "printf '[%s]' %%p %%s", "[/a ~/%%s/x.txt][sel]"},
        {"/a/b", "%%p and ~ and ~/x", "printf '[%s]' %%s", "[%%p and ~ and ~/x]"},
        {"/line\nbreak.txt", "two\nlines\n", "printf '[%s]' %%p %%s", "[/line\nbreak.txt][two\nlines\n]"},
        // Document text never runs.
        {"/a/b", "$(touch /tmp/owned) `id` ; rm -rf / ' \" \\", "printf '[%s]' %%s",
         "[$(touch /tmp/owned) `id` ; rm -rf / ' \" \\]"},
        // Inside quotes of the command the value is still one literal piece of that word.
        {"/a/b", "it's $x", "printf '[%s]' \"pre-%%s-post\" 'in-%%s-single'",
         "[pre-it's $x-post][in-it's $x-single]"},
        // No document path: a fresh temporary file and the temporary folder.
        {std::nullopt, std::nullopt, "printf '[%s]' %%p %%d %%t",
         "[/tmp/private/tmp-1][/tmp/private][/tmp/private]"},
        // No selection: the placeholder stays.
        {"/a/b", std::nullopt, "printf '[%s]' %%s", "[%%s]"},
        // " ~" at an unquoted word start becomes the home folder; inside a word or quotes it stays.
        {"/a/b", std::nullopt, "printf '[%s]' ~ ~/bin a~b ' ~' \" ~\"",
         "[/home/it's me][/home/it's me/bin][a~b][ ~][ ~]"},
        {"/a/b", std::nullopt, "printf '[%s]' \\ ~", "[ ~]"},
    };
    for (const auto &one : cases) {
        SCOPED_TRACE(one.command.toStdString() + " / " + one.path.value_or("-").toStdString() + " / " +
                     one.selection.value_or("-").toStdString());
        const QString prepared = CommandText::prepare(one.command, context(one.path, one.selection));
        EXPECT_EQ(arguments(prepared), one.received) << prepared.toStdString();
    }
}

TEST(CommandTextTest, ShellWordsAreBareOnlyForPlainText) {
    EXPECT_EQ(CommandText::shellWord(QStringLiteral("/ä/b-1_2.c,d:e+f")), QStringLiteral("/ä/b-1_2.c,d:e+f"));
    EXPECT_EQ(CommandText::shellWord(QStringLiteral("a b")), QStringLiteral("'a b'"));
    EXPECT_EQ(CommandText::shellWord(QStringLiteral("it's")), QStringLiteral("'it'\\''s'"));
    EXPECT_EQ(CommandText::shellWord(QString()), QStringLiteral("''"));
}

TEST(CommandTextTest, AScriptRunsItsInterpreterWithTheFileAsLastArgument) {
    const struct {
        QString text;
        QString runText;
        std::optional<QStringList> arguments;
    } cases[] = {
        {"#!/usr/bin/python3\nprint(1)", "/bin/sh", QStringList{"/usr/bin/python3", "/s"}},
        {"#! /usr/bin/python3 -u\r\nprint(1)", "/bin/sh", QStringList{"/usr/bin/python3", "-u", "/s"}},
        {"#!/usr/bin/env python3", "/bin/sh", QStringList{"/usr/bin/env", "python3", "/s"}},
        {"#!sh\necho", "/bin/sh", QStringList{"/bin/sh", "/s"}},
        {"#!\necho", "/bin/dash -e", QStringList{"/bin/dash", "-e", "/s"}},
        {"#!sh\necho", "", std::nullopt},
        {" #!/bin/sh", "/bin/sh", std::nullopt},
    };
    for (const auto &one : cases) {
        SCOPED_TRACE(one.text.toStdString());
        EXPECT_EQ(CommandText::scriptArguments(one.text, one.runText, QStringLiteral("/s")), one.arguments);
    }
}

} // namespace
