#include "pavisk/TextCommands.h"

#include "pavisk/BasicTextView.h"
#include "pavisk/CommentCommands.h"
#include "pavisk/IndentCommands.h"
#include "pavisk/LineCommands.h"
#include "pavisk/LineEndingCommands.h"
#include "pavisk/SelectionCommands.h"
#include "pavisk/SnippetCommands.h"
#include "pavisk/TagCommands.h"
#include "pavisk/TextEdit.h"
#include "pavisk/WhitespaceCommands.h"
#include "platform/text/TextStorageBase.h"

#include <functional>
#include <optional>

namespace {

// The text a command reads, where it lies, and the view's selection relative to it.
struct Region {
    Range range;
    QString text;
    Range selection;
};

std::optional<Region> regionOf(BasicTextView *view, TextRegion kind) {
    const TextStorageBase *storage = view ? view->textStorage() : nullptr;
    if (!storage)
        return std::nullopt;
    const TextSnapshot &text = storage->string();
    const Range selection = TextRegions::clamped(view->selectedRange(), text.length());
    const Range range = TextRegions::regionRange(kind, selection, text.length(), [&text](qint64 index) {
        return text.lineRangeForRange(Range(index, 0));
    });
    return Region{range, text.substring(range), Range(selection.location - range.location, selection.length)};
}

using Command = std::function<std::optional<TextEdit>(QStringView region, Range selection)>;

void run(BasicTextView *view, TextRegion kind, const Command &command) {
    const std::optional<Region> region = regionOf(view, kind);
    if (!region)
        return;
    const std::optional<TextEdit> edit = command(region->text, region->selection);
    if (!edit)
        return;
    const qint64 offset = region->range.location;
    view->replaceWithUndo(edit->replacement, Range(offset + edit->range.location, edit->range.length),
                          Range(offset + edit->selection.location, edit->selection.length));
}

void select(BasicTextView *view, const Region &region, Range selection) {
    const Range range(region.range.location + selection.location, selection.length);
    view->setSelectedRange(range);
    view->scrollRangeToVisible(range);
}

} // namespace

namespace Text {

void sort(BasicTextView *textView, bool reverse) {
    run(textView, LineCommands::sortRegion, [reverse](QStringView region, Range selection) {
        return LineCommands::sort(region, selection, reverse);
    });
}

void unique(BasicTextView *textView) {
    run(textView, LineCommands::uniqueRegion, LineCommands::unique);
}

void duplicateLine(BasicTextView *textView) {
    run(textView, LineCommands::duplicateLineRegion, LineCommands::duplicateLine);
}

void moveUp(BasicTextView *textView) {
    run(textView, LineCommands::moveUpRegion, LineCommands::moveUp);
}

void moveDown(BasicTextView *textView) {
    run(textView, LineCommands::moveDownRegion, LineCommands::moveDown);
}

void shiftRight(BasicTextView *textView, const QString &indent) {
    run(textView, IndentCommands::shiftRightRegion, [&indent](QStringView region, Range selection) {
        return IndentCommands::shiftRight(region, selection, indent);
    });
}

void shiftLeft(BasicTextView *textView, bool select, int indentWidth) {
    run(textView, IndentCommands::shiftLeftRegion,
        [select, indentWidth](QStringView region, Range selection) {
            return IndentCommands::shiftLeft(region, selection, select, indentWidth);
        });
}

void removeNeedlessWhitespace(BasicTextView *textView) {
    run(textView, WhitespaceCommands::removeNeedlessWhitespaceRegion,
        WhitespaceCommands::removeNeedlessWhitespace);
}

void spacesToTab(BasicTextView *textView, const QString &replace) {
    run(textView, WhitespaceCommands::spacesToTabRegion, [&replace](QStringView region, Range selection) {
        return WhitespaceCommands::spacesToTab(region, selection, replace);
    });
}

void tabToSpaces(BasicTextView *textView, const QString &replacement) {
    run(textView, WhitespaceCommands::tabToSpacesRegion, [&replacement](QStringView region, Range selection) {
        return WhitespaceCommands::tabToSpaces(region, selection, replacement);
    });
}

void commentOrUncomment(BasicTextView *textView, const QString &comment) {
    run(textView, CommentCommands::commentOrUncommentRegion, [&comment](QStringView region, Range selection) {
        return CommentCommands::commentOrUncomment(region, selection, comment);
    });
}

void removeLineEndingsInSelection(BasicTextView *textView) {
    run(textView, LineEndingCommands::removeLineEndingsInSelectionRegion,
        LineEndingCommands::removeLineEndingsInSelection);
}

void closeTag(BasicTextView *textView) {
    run(textView, TagCommands::closeTagRegion, TagCommands::closeTag);
}

void newTag(BasicTextView *textView) {
    run(textView, TagCommands::newTagRegion, TagCommands::newTag);
}

void prepareForXML(BasicTextView *textView) {
    run(textView, TagCommands::prepareForXMLRegion, TagCommands::prepareForXML);
}

void transform(StringTransform transform, BasicTextView *textView) {
    run(textView, StringTransforms::transformRegion, [transform](QStringView region, Range selection) {
        return StringTransforms::transform(region, selection, transform);
    });
}

void insertSnippet(const QString &snippet, BasicTextView *textView) {
    run(textView, SnippetCommands::insertSnippetRegion, [&snippet](QStringView region, Range selection) {
        return SnippetCommands::insertSnippet(region, selection, snippet);
    });
}

void selectLine(BasicTextView *textView) {
    if (const std::optional<Region> region = regionOf(textView, SelectionCommands::selectLineRegion))
        select(textView, *region, SelectionCommands::selectLine(region->text, region->selection));
}

void selectMore(BasicTextView *textView) {
    const std::optional<Region> region = regionOf(textView, SelectionCommands::selectMoreRegion);
    if (!region)
        return;
    if (const std::optional<Range> more = SelectionCommands::selectMore(region->text, region->selection))
        select(textView, *region, *more);
    else
        textView->selectAll();
}

} // namespace Text
