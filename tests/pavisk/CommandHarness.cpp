/*
 * Turns marked strings into text and selection, runs an editing command on a region of that text,
 * and marks the result up again for comparison. Commands see only region-relative offsets, so
 * runCommand subtracts the region's start before the call and adds it back to both ranges of the
 * edit.
 */
#include "CommandHarness.h"

#include <gtest/gtest.h>

MarkedText parseMarked(const QString &marked) {
    MarkedText result;
    qint64 start = -1;
    for (QChar c : marked) {
        if (c == u'|') {
            // The marks are not copied, so the size of the text so far is the offset of the mark.
            result.selection = {result.text.size(), 0};
        } else if (c == u'[') {
            start = result.text.size();
        } else if (c == u']') {
            result.selection = {start, result.text.size() - start};
        } else {
            result.text += c;
        }
    }
    return result;
}

QString withMarks(const QString &text, Range selection) {
    QString result = text;
    if (selection.length == 0)
        return result.insert(int(selection.location), u'|');
    // The closing mark goes in first, as inserting at the start would shift the end: range (1, 1)
    // in "abc" gives "ab]c", then "a[b]c".
    result.insert(int(selection.end()), u']');
    return result.insert(int(selection.location), u'[');
}

QString runCommand(const QString &marked, TextRegion region, const Command &command) {
    const MarkedText input = parseMarked(marked);
    const Range extracted = TextRegions::regionRange(region, input.selection, input.text);
    const QStringView regionText = QStringView(input.text).mid(extracted.location, extracted.length);
    const std::optional<TextEdit> edit =
        command(regionText, {input.selection.location - extracted.location, input.selection.length});
    // A null string compares equal to "", and withMarks always adds a mark, so an edit that
    // empties the text ("|") stays distinct.
    if (!edit)
        return QString();
    EXPECT_GE(edit->range.location, 0);
    EXPECT_LE(edit->range.end(), extracted.length);
    QString text = input.text;
    text.replace(int(extracted.location + edit->range.location), int(edit->range.length), edit->replacement);
    // The edit's selection counts in the text after the replacement.
    const Range selection(extracted.location + edit->selection.location, edit->selection.length);
    EXPECT_LE(selection.end(), text.size());
    return withMarks(text, selection);
}

void expectCases(TextRegion region, const Command &command, std::initializer_list<CommandCase> cases) {
    for (const CommandCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runCommand(c.before, region, command), c.after);
    }
}
