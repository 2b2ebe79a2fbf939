#pragma once

#include "pavisk/StringTransform.h"

#include <QString>

class BasicTextView;

// The text commands of the menus, run on a view: each takes the part of the text its command
// needs (the selected lines, the selection, ...), and applies the result as one undo step with the
// selection the command chose. A command that would change nothing changes nothing and adds no
// step. Each costs in proportion to the region it reads, which is the whole text only where the
// rule below says so.
namespace Text {

// The selected lines, or every line without a selection, sorted by the locale's collation
// (numbers by value), descending with `reverse`; at the end of the text the last line keeps having
// no terminator.
void sort(BasicTextView *textView, bool reverse = false);
// Drops every line equal to an earlier one among the selected lines (all lines without a
// selection), keeping the first.
void unique(BasicTextView *textView);
// The caret's line copied below it (caret on the copy), or the selection copied behind itself and
// selected; a last line without terminator gets the text's own between the two.
void duplicateLine(BasicTextView *textView);
// The selected lines (the caret's line) swapped with the line above or below, the selection moving
// with them; nothing at the first or the last line.
void moveUp(BasicTextView *textView);
void moveDown(BasicTextView *textView);

// `indent` put at the start of every selected line (the caret's line); an empty indent does nothing.
void shiftRight(BasicTextView *textView, const QString &indent);
// One level (a tab, or up to `indentWidth` spaces) removed from the start of every selected line;
// with `select` the selection then covers the whole lines.
void shiftLeft(BasicTextView *textView, bool select = false, int indentWidth = 4);

// Trailing tabs and spaces removed from the selected lines, or from every line without a selection.
void removeNeedlessWhitespace(BasicTextView *textView);
// Leading blanks of the selected lines (every line without a selection) rewritten as tabs of the
// width of `replace`, or as spaces with tabToSpaces; an empty string does nothing.
void spacesToTab(BasicTextView *textView, const QString &replace);
void tabToSpaces(BasicTextView *textView, const QString &replacement);

// `comment` and a space put before every selected line with content (the caret's line), or taken
// away when all of them have it already; an empty comment string does nothing.
void commentOrUncomment(BasicTextView *textView, const QString &comment);

// The line terminators inside the selection removed, the joined text selected; nothing without a
// selection.
void removeLineEndingsInSelection(BasicTextView *textView);

// The closing tag of the innermost element open before the selection, put in place of it (at the
// caret); nothing when none is open.
void closeTag(BasicTextView *textView);
// The selection wrapped in "<>" and "</>", caret inside the opening tag; "<></>" at a caret.
void newTag(BasicTextView *textView);
// & < > " ' of the selection escaped as XML entities, the result selected; nothing without a
// selection.
void prepareForXML(BasicTextView *textView);

// The selection transformed and selected again; nothing without a selection.
void transform(StringTransform transform, BasicTextView *textView);

// `snippet` in place of the selection (at the caret), its line breaks continuing the indentation of
// the selection's line; the caret behind it.
void insertSnippet(const QString &snippet, BasicTextView *textView);

// Selects the whole lines the selection touches; repeated, the next line joins.
void selectLine(BasicTextView *textView);
// Grows the selection: a caret to its word (or line), a selection to its lines, whole lines to the
// whole text.
void selectMore(BasicTextView *textView);

} // namespace Text
