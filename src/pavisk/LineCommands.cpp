#include "pavisk/LineCommands.h"

#include "pavisk/TextCollator.h"
#include "pavisk/TextLines.h"

#include <QList>
#include <QSet>
#include <algorithm>
#include <initializer_list>

namespace LineCommands {

namespace {

// Joins `contents` (a subset or reordering of `lines`) so that the i-th line keeps the i-th
// original terminator and the last one keeps the original last terminator.
QString joined(QStringView text, const QList<TextLine> &lines, const QList<QStringView> &contents) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < contents.size(); ++i) {
        const TextLine &slot = i + 1 == contents.size() ? lines.last() : lines[i];
        result += contents[i];
        result += text.mid(slot.contentEnd(), slot.terminatorLength);
    }
    return result;
}

QList<QStringView> contentsOf(QStringView text, const QList<TextLine> &lines) {
    QList<QStringView> contents;
    contents.reserve(lines.size());
    for (const TextLine &line : lines)
        contents.append(text.mid(line.start, line.contentLength));
    return contents;
}

// After a rewrite of the whole region: a selection covers the result, a caret stays put.
Range selectionAfterRewrite(Range selection, qint64 length) {
    return selection.length > 0 ? Range(0, length)
                                : TextRegions::clamped(Range(selection.location, 0), length);
}

QString concatenated(std::initializer_list<QStringView> parts) {
    QString result;
    for (QStringView part : parts)
        result += part;
    return result;
}

QStringView lastTerminator(QStringView block) {
    const QList<TextLine> lines = TextLines::split(block);
    if (lines.isEmpty())
        return {};
    return block.mid(lines.last().contentEnd(), lines.last().terminatorLength);
}

} // namespace

std::optional<TextEdit> sort(QStringView region, Range selection, bool reverse, const QLocale &locale) {
    const QList<TextLine> lines = TextLines::split(region);
    if (lines.size() < 2)
        return std::nullopt;
    const QCollator collator = TextCollator::forLocale(locale);
    QList<QStringView> contents = contentsOf(region, lines);
    std::stable_sort(contents.begin(), contents.end(), [&](QStringView a, QStringView b) {
        return reverse ? collator.compare(b, a) < 0 : collator.compare(a, b) < 0;
    });
    const QString sorted = joined(region, lines, contents);
    return TextEdits::between(region, sorted, selectionAfterRewrite(selection, sorted.size()));
}

std::optional<TextEdit> unique(QStringView region, Range selection) {
    const QList<TextLine> lines = TextLines::split(region);
    QList<QStringView> kept;
    QSet<QStringView> seen;
    for (QStringView content : contentsOf(region, lines)) {
        if (seen.contains(content))
            continue;
        seen.insert(content);
        kept.append(content);
    }
    if (kept.size() == lines.size())
        return std::nullopt;
    const QString result = joined(region, lines, kept);
    return TextEdits::between(region, result, selectionAfterRewrite(selection, result.size()));
}

std::optional<TextEdit> duplicateLine(QStringView region, Range selection) {
    selection = TextRegions::clamped(selection, region.size());
    if (selection.length > 0) {
        const QString copy = region.mid(selection.location, selection.length).toString();
        return TextEdit{{selection.end(), 0}, copy, {selection.end(), selection.length}};
    }
    const Range line = TextLines::lineRangeAt(region, selection.location);
    const QStringView terminator = lastTerminator(region.mid(line.location, line.length));
    const qint64 column = selection.location - line.location;
    if (!terminator.isEmpty()) {
        const QString copy = region.mid(line.location, line.length).toString();
        return TextEdit{{line.end(), 0}, copy, {line.end() + column, 0}};
    }
    const QString newLine = TextLines::firstTerminator(region, QStringLiteral("\n"));
    QString copy = newLine;
    copy += region.mid(line.location, line.length);
    return TextEdit{{line.end(), 0}, copy, {line.end() + newLine.size() + column, 0}};
}

std::optional<TextEdit> moveUp(QStringView region, Range selection) {
    selection = TextRegions::clamped(selection, region.size());
    const Range block = TextLines::lineRange(region, selection);
    if (block.location == 0)
        return std::nullopt;
    const Range previous = TextLines::lineRangeAt(region, block.location - 1);
    const QStringView blockText = region.mid(block.location, block.length);
    const QStringView previousText = region.mid(previous.location, previous.length);
    QString moved;
    if (!lastTerminator(blockText).isEmpty()) {
        moved = concatenated({blockText, previousText});
    } else {
        const QStringView terminator = lastTerminator(previousText);
        moved = concatenated({blockText, terminator, previousText.chopped(terminator.size())});
    }
    const qint64 shift = previous.location - block.location;
    const Range moveSelection(selection.location + shift, selection.length);
    return TextEdit{{previous.location, previous.length + block.length}, moved, moveSelection};
}

std::optional<TextEdit> moveDown(QStringView region, Range selection) {
    selection = TextRegions::clamped(selection, region.size());
    const Range block = TextLines::lineRange(region, selection);
    if (block.end() >= region.size())
        return std::nullopt;
    const Range next = TextLines::lineRangeAt(region, block.end());
    const QStringView blockText = region.mid(block.location, block.length);
    const QStringView nextText = region.mid(next.location, next.length);
    QString moved;
    qint64 blockStart;
    if (!lastTerminator(nextText).isEmpty()) {
        moved = concatenated({nextText, blockText});
        blockStart = next.length;
    } else {
        const QStringView terminator = lastTerminator(blockText);
        moved = concatenated({nextText, terminator, blockText.chopped(terminator.size())});
        blockStart = next.length + terminator.size();
    }
    const qint64 start = block.location + blockStart + (selection.location - block.location);
    const qint64 end = std::min<qint64>(start + selection.length, block.location + moved.size());
    return TextEdit{{block.location, block.length + next.length}, moved, {start, end - start}};
}

} // namespace LineCommands
