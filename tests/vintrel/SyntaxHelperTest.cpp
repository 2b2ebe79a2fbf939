/*
 * Checks the list of syntax types that SyntaxHelper offers, the file extensions it gives them and
 * the type it finds from a file's first line. The list tests read the shared info array and look
 * for gaps, duplicates and wrong order, while the first-line test goes through a table of inputs
 * with the expected type or none.
 */
#include "vintrel/SyntaxHelper.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// An unknown name gives an empty optional, which callers either unwrap with value(), throwing, or
// check themselves.
std::optional<SyntaxType> named(const char *rawValue) {
    return SyntaxType::fromRawValue(QString::fromLatin1(rawValue));
}

} // namespace

// Menu order: the plain type, then by section and by name within each section.
TEST(SyntaxHelper, InfoArrayNumbersEveryTypeInMenuOrder) {
    const auto &list = SyntaxHelper::syntaxInfoArray();
    ASSERT_EQ(int(list.size()), SyntaxType::count());
    EXPECT_EQ(list.front().type, SyntaxType::plain);
    // An extension has a dot on both sides and a single space parts it from the next, as in ".h.
    // .hpp."; an empty string is also accepted. The closing dot lets a search for ".h." pass over
    // ".hpp.".
    const QRegularExpression shape(QStringLiteral("^(\\.[^. ]+\\.( \\.[^. ]+\\.)*)?$"));
    QSet<int> ordinals;
    for (int i = 0; i < int(list.size()); ++i) {
        SCOPED_TRACE(list[i].type.rawValue().toStdString());
        EXPECT_EQ(list[i].number, i);
        // A type listed twice would add nothing to the set, so the size check after the loop finds
        // duplicates that the list's own length would hide.
        ordinals.insert(list[i].type.ordinal());
        EXPECT_TRUE(shape.match(list[i].extensions).hasMatch()) << list[i].extensions.toStdString();
        // Index 0 holds the plain type, which stands outside the sorting, so the first pair
        // compared is 1 and 2.
        if (i < 2)
            continue;
        const SyntaxType before = list[i - 1].type, type = list[i].type;
        // Case is ignored in both comparisons, and names within a section must strictly rise, so
        // two names that differ only in case would fail.
        const int bySection = QString::compare(before.section(), type.section(), Qt::CaseInsensitive);
        EXPECT_TRUE(bySection < 0 || (bySection == 0 && QString::compare(before.rawValue(), type.rawValue(),
                                                                         Qt::CaseInsensitive) < 0));
    }
    EXPECT_EQ(ordinals.size(), SyntaxType::count());
}

TEST(SyntaxHelper, ExtensionsComeFromTheDefinitionsPatterns) {
    const auto &list = SyntaxHelper::syntaxInfoArray();
    const auto extensions = [&list](const char *rawValue) {
        const SyntaxType type = named(rawValue).value();
        return std::find_if(list.begin(), list.end(),
                            [type](const SyntaxInfo &info) { return info.type == type; })
            ->extensions;
    };
    EXPECT_EQ(list[0].extensions, QString());
    EXPECT_EQ(extensions("CSS"), QStringLiteral(".css."));
    // "CMakeLists.txt" and "*.cmake.in" name no single extension.
    EXPECT_EQ(extensions("CMake"), QStringLiteral(".cmake."));
    // Shared extensions go to the definition the library ranks first.
    EXPECT_EQ(extensions("C"), QStringLiteral(".c."));
    // These look for one extension among possibly several, so further patterns in a definition do
    // not break the test.
    EXPECT_TRUE(extensions("C++").contains(QLatin1String(".h.")));
    EXPECT_TRUE(extensions("Objective-C").contains(QLatin1String(".m.")));
    EXPECT_FALSE(extensions("Matlab").contains(QLatin1String(".m.")));
    EXPECT_TRUE(extensions("Python").contains(QLatin1String(".py.")));
    EXPECT_TRUE(extensions("Shell script").contains(QLatin1String(".sh.")));

    // Remembers which type claimed an extension first, so that a second claim fails with both
    // names in the message.
    QHash<QString, QString> owners;
    for (const SyntaxInfo &info : list) {
        for (const QString &extension : info.extensions.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            EXPECT_FALSE(owners.contains(extension))
                << extension.toStdString() << " in " << owners.value(extension).toStdString() << " and "
                << info.type.rawValue().toStdString();
            owners.insert(extension, info.type.rawValue());
        }
    }
}

TEST(SyntaxHelper, FirstLineNamesTheType) {
    // The interpreter lines vary in spaces, line endings, version numbers and options. In
    // "#!/usr/bin/env -S PYTHONPATH=. python3.11 -u" the option and the assignment have to be
    // passed over and the "3.11" dropped to arrive at Python. A line starting with "%" needs a
    // further sign before it counts as LaTeX or PostScript, hence the plain comments that expect
    // none.
    const struct {
        const char *line;
        const char *rawValue; // nullptr: none
    } cases[] = {
        {"#!/bin/sh", "Shell script"},
        {"#!/bin/bash\n", "Shell script"},
        {"#! /usr/bin/zsh -f\r\n", "Zsh"},
        {"#!/usr/bin/make -f", "Makefile"},
        {"#!/usr/bin/env Rscript", "R"},
        {"#!/bin/ksh", "Shell script"},
        {"#!/bin/dash", "Shell script"},
        {"#!/usr/bin/env python3", "Python"},
        {"#!/usr/bin/python2.7 -u", "Python"},
        {"#!/usr/bin/env -S PYTHONPATH=. python3.11 -u", "Python"},
        {"#!/usr/bin/perl -w", "Perl"},
        {"#!/usr/bin/env ruby", "Ruby"},
        {"#!/usr/bin/php", "PHP"},
        {"#!/usr/bin/env node", "JavaScript"},
        {"#!/usr/bin/lua5.4", "Lua"},
        {"#!/usr/bin/tclsh", "Tcl"},
        {"#!/usr/bin/awk -f", "AWK"},
        {"#!/usr/bin/env", nullptr},
        {"#!/usr/bin/unknown", nullptr},
        {"#!", nullptr},
        {"<?php echo 1; ?>", "PHP"},
        {"<?", "PHP"},
        {"<?= $x ?>", "PHP"},
        {"<?xml version=\"1.0\"?>", "XML"},
        {"<?foo bar?>", nullptr},
        {"%!PS-Adobe-3.0", "PostScript"},
        {"%!", "PostScript"},
        {"% a comment", nullptr},
        {"% Copyright 2024 The Authors", nullptr},
        {"%", nullptr},
        {"%% Erlang module", nullptr},
        {"% \\iffalse meta-comment", "LaTeX"},
        {"%\\documentclass{article}", "LaTeX"},
        {"%&latex", "LaTeX"},
        {"% !TeX program = lualatex", "LaTeX"},
        {"int main()", nullptr},
        {"", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        const auto expected = c.rawValue ? named(c.rawValue) : std::nullopt;
        if (c.rawValue) {
            // A misspelt name in the table would give an empty optional, and the row would then
            // pass whenever no type is found. This check stops that.
            ASSERT_NE(expected, std::nullopt);
        }
        EXPECT_EQ(SyntaxHelper::determineSyntaxType(QString::fromUtf8(c.line)), expected);
    }
}
