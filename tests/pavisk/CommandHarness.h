#pragma once

#include "pavisk/TextEdit.h"

#include <QString>
#include <QStringView>
#include <functional>
#include <initializer_list>
#include <optional>

// Texts with their selection written inline: "|" is a caret, "[" and "]" enclose a selection.
struct MarkedText {
    QString text;
    Range selection;
};

MarkedText parseMarked(const QString &marked);
QString withMarks(const QString &text, Range selection);

using Command = std::function<std::optional<TextEdit>(QStringView region, Range selection)>;

// Runs `command` as the view does: extracts the region from the marked text, calls the command
// with the selection relative to it and applies the edit. Answers the marked result, or "" when
// the command changes nothing. Fails the test when the edit leaves its region.
QString runCommand(const QString &marked, TextRegion region, const Command &command);

struct CommandCase {
    const char *name;
    QString before;
    QString after; // "" when nothing changes
};

// Runs every case through runCommand, each under its name.
void expectCases(TextRegion region, const Command &command, std::initializer_list<CommandCase> cases);
