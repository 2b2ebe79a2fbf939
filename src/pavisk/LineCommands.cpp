#include "pavisk/LineCommands.h"

#include "pavisk/CollationKeys.h"
#include "pavisk/TextCollator.h"
#include "pavisk/TextLines.h"
#include "platform/core/ParallelParts.h"

#include <QVector>
#include <algorithm>
#include <bit>
#include <initializer_list>
#include <vector>

namespace LineCommands {

namespace {

// Joins `contents` (a subset or reordering of `lines`) so that the i-th line keeps the i-th
// original terminator and the last one keeps the original last terminator.
QString joined(QStringView text, const QVector<TextLine> &lines, const QVector<QStringView> &contents) {
    const auto terminator = [&](qsizetype i) {
        const TextLine &slot = i + 1 == contents.size() ? lines.last() : lines[i];
        return text.mid(slot.contentEnd(), slot.terminatorLength);
    };
    std::vector<qsizetype> starts(std::size_t(contents.size()) + 1, 0);
    for (qsizetype i = 0; i < contents.size(); ++i)
        starts[std::size_t(i) + 1] = starts[std::size_t(i)] + contents[i].size() + terminator(i).size();
    QString result(int(starts.back()), Qt::Uninitialized);
    QChar *out = result.data();
    // Reordered lines are read from all over the text: several threads copy them, each asking for
    // its next lines early.
    const auto count = std::size_t(contents.size());
    const std::size_t parts = ParallelParts::partsFor(count, 50'000);
    ParallelParts::run(parts, [&](std::size_t part) {
        const auto end = qsizetype(count * (part + 1) / parts);
        for (auto i = qsizetype(count * part / parts); i < end; ++i) {
            if (i + 16 < end)
                __builtin_prefetch(contents[i + 16].data());
            const QStringView ending = terminator(i);
            std::copy(ending.begin(), ending.end(),
                      std::copy(contents[i].begin(), contents[i].end(), out + starts[std::size_t(i)]));
        }
    });
    return result;
}

QVector<QStringView> contentsOf(QStringView text, const QVector<TextLine> &lines) {
    QVector<QStringView> contents;
    contents.reserve(lines.size());
    for (const TextLine &line : lines)
        contents.append(text.mid(line.start, line.contentLength));
    return contents;
}

// The first of each run of equal strings, in order. An open-addressing table of indices with their
// hashes (a slot of another string is passed without reading the text) takes one allocation for
// all of them.
QVector<QStringView> firstOccurrences(const QVector<QStringView> &strings) {
    struct First {
        uint hash;
        int index;
    };
    const int bits = std::max(1, int(std::bit_width(std::size_t(strings.size()) * 2)));
    const std::size_t mask = (std::size_t(1) << bits) - 1;
    std::vector<First> firsts(mask + 1, First{0, -1});
    std::vector<uint> hashes(std::size_t(strings.size()));
    for (int i = 0; i < strings.size(); ++i)
        hashes[std::size_t(i)] = qHash(strings[i]);
    const auto home = [&](int i) { return (hashes[std::size_t(i)] * 0x9e3779b97f4a7c15u) >> (64 - bits); };
    QVector<QStringView> kept;
    kept.reserve(strings.size());
    for (int i = 0; i < strings.size(); ++i) {
        // The table is far larger than the caches: ask for the slots of the next strings early.
        if (i + 16 < strings.size())
            __builtin_prefetch(&firsts[home(i + 16)]);
        const uint hash = hashes[std::size_t(i)];
        std::size_t slot = home(i);
        while (firsts[slot].index >= 0 &&
               (firsts[slot].hash != hash || strings[firsts[slot].index] != strings[i]))
            slot = (slot + 1) & mask;
        if (firsts[slot].index < 0) {
            firsts[slot] = {hash, i};
            kept.append(strings[i]);
        }
    }
    return kept;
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
    const QVector<TextLine> lines = TextLines::split(block);
    if (lines.isEmpty())
        return {};
    return block.mid(lines.last().contentEnd(), lines.last().terminatorLength);
}

} // namespace

std::optional<TextEdit> sort(QStringView region, Range selection, bool reverse, const QLocale &locale) {
    const QVector<TextLine> lines = TextLines::split(region);
    if (lines.size() < 2)
        return std::nullopt;
    const QVector<QStringView> contents = contentsOf(region, lines);
    QVector<QStringView> ordered;
    ordered.reserve(contents.size());
    for (qsizetype line : CollationKeys(contents, TextCollator::forLocale(locale)).stableOrder(reverse))
        ordered.append(contents[line]);
    const QString sorted = joined(region, lines, ordered);
    return TextEdits::between(region, sorted, selectionAfterRewrite(selection, sorted.size()));
}

std::optional<TextEdit> unique(QStringView region, Range selection) {
    const QVector<TextLine> lines = TextLines::split(region);
    const QVector<QStringView> contents = contentsOf(region, lines);
    const QVector<QStringView> kept = firstOccurrences(contents);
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
