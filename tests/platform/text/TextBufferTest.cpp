/*
 * Checks the text rope and the attribute runs against simple models, a QString and a vector with
 * one dictionary index per unit. Random edits go to both sides, and helpers then compare lengths,
 * lines, paragraphs and runs at random places. Smaller tests fix what chance may miss: CRLF pairs
 * across chunk boundaries, each kind of terminator, and snapshots that keep their text while the
 * buffer changes, also when read on other threads.
 */
#include "platform/text/TextBuffer.h"

#include "platform/text/AttributeRuns.h"

#include <QRandomGenerator>
#include <QtConcurrent>
#include <gtest/gtest.h>

namespace {

// Gives a value from 0 up to but not including bound, which is narrowed to 32 bits and so has to
// fit in them. A bound of 1 gives 0.
qint64 pick(QRandomGenerator &random, qint64 bound) {
    return qint64(random.bounded(quint32(bound)));
}

// Plain-string reference for the line rules: the start of every line, the text's length last.
std::vector<qint64> lineStartsOf(const QString &text, bool paragraphs) {
    // Offset 0 starts a line even in an empty text, and a terminator at the very end adds a start
    // equal to the length: "a\n" gives 0 and 2.
    std::vector<qint64> starts{0};
    for (qint64 i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(int(i)).unicode();
        const bool terminator =
            paragraphs ? LineTerminator::isParagraphTerminator(unit) : LineTerminator::isLineTerminator(unit);
        if (!terminator)
            continue;
        // Stepping over the LF makes CRLF one terminator, so "a\r\nb" has starts 0 and 3, with
        // none between CR and LF.
        if (unit == u'\r' && i + 1 < text.size() && text.at(int(i + 1)) == u'\n')
            ++i;
        starts.push_back(i + 1);
    }
    return starts;
}

// Checks every reader of buffer against the plain string model.
void expectSameAsModel(const TextSnapshot &buffer, const QString &model, QRandomGenerator &random) {
    buffer.checkInvariants();
    // A wrong length ends the helper here, because the probes below pick offsets by the model's
    // size.
    ASSERT_EQ(buffer.length(), model.size());
    EXPECT_EQ(buffer.toString(), model);
    const std::vector<qint64> starts = lineStartsOf(model, false);
    const std::vector<qint64> paragraphStarts = lineStartsOf(model, true);
    ASSERT_EQ(buffer.lineCount(), qint64(starts.size()));
    for (int probe = 0; probe < 8; ++probe) {
        const qint64 line = pick(random, qint64(starts.size()));
        EXPECT_EQ(buffer.offsetForLineIndex(line), starts[std::size_t(line)]);
        // Walking lines in order: the first terminator from a line's start ends its contents.
        qint64 terminator = starts[std::size_t(line)];
        while (terminator < model.size() &&
               !LineTerminator::isLineTerminator(model.at(int(terminator)).unicode()))
            ++terminator;
        EXPECT_EQ(buffer.nextLineTerminator(starts[std::size_t(line)]), terminator);
        // The offset may equal the length, since a caret at the end of the text also has a line
        // and a paragraph.
        const qint64 offset = pick(random, model.size() + 1);
        // The last line starting at or before the offset (a CRLF's line starts after its LF).
        const qint64 expected = std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin() - 1;
        EXPECT_EQ(buffer.lineIndexForOffset(offset), expected) << "offset " << offset;
        const std::size_t paragraph =
            std::size_t(std::upper_bound(paragraphStarts.begin(), paragraphStarts.end(), offset) -
                        paragraphStarts.begin() - 1);
        // A paragraph's range takes in its terminator and so runs to the next start; the last
        // paragraph runs to the end of the text.
        const qint64 paragraphEnd =
            paragraph + 1 < paragraphStarts.size() ? paragraphStarts[paragraph + 1] : qint64(model.size());
        EXPECT_EQ(buffer.paragraphRangeForRange(Range(offset, 0)),
                  Range(paragraphStarts[paragraph], paragraphEnd - paragraphStarts[paragraph]))
            << "offset " << offset;
        if (offset < model.size()) {
            EXPECT_EQ(buffer.at(offset), model.at(int(offset)).unicode());
        }
    }
}

} // namespace

// The attributes of each unit in the model: one of a few dictionaries, by index.
void expectRunsMatchModel(const AttributeRuns &runs, const std::vector<int> &model,
                          const std::vector<AttributeDictionary> &dictionaries, QRandomGenerator &random) {
    runs.checkInvariants();
    ASSERT_EQ(runs.length(), qint64(model.size()));
    // An empty model has no unit to ask about, so the loop is skipped.
    for (int probe = 0; probe < 8 && !model.empty(); ++probe) {
        const qint64 index = pick(random, qint64(model.size()));
        Range run;
        EXPECT_EQ(runs.attributesAt(index, &run), dictionaries[std::size_t(model[std::size_t(index)])]);
        // Runs are maximal: the model changes right outside the effective range.
        for (qint64 i = run.location; i < run.end(); ++i)
            ASSERT_EQ(model[std::size_t(i)], model[std::size_t(index)]);
        // Comparing indexes is enough because no two entries in the dictionary list are equal;
        // with a duplicate there, two neighbouring indexes could rightly share one run.
        if (run.location > 0) {
            EXPECT_NE(model[std::size_t(run.location - 1)], model[std::size_t(index)]);
        }
        if (run.end() < qint64(model.size())) {
            EXPECT_NE(model[std::size_t(run.end())], model[std::size_t(index)]);
        }
    }
}

// Random edits applied to the rope and the runs and to a QString model must read back alike,
// snapshots included.
TEST(TextBufferTest, RandomEditsMatchStringModel) {
    // Index 0 has to stay the empty dictionary, since the model gives that index to text typed
    // into an empty buffer.
    const std::vector<AttributeDictionary> dictionaries{
        AttributeDictionary(), AttributeDictionary({{QStringLiteral("A"), 1}}),
        AttributeDictionary({{QStringLiteral("A"), 2}}), AttributeDictionary({{QStringLiteral("B"), true}})};
    AttributeRuns runs;
    std::vector<int> attributeModel;
    // The fixed seed makes a failing step come out the same on each run.
    QRandomGenerator random(20261226);
    // Terminators and surrogate halves are frequent so that CRLF and pairs get split by edits and
    // by chunk boundaries.
    const QString alphabet = QStringLiteral("ab\r\n\r\n\u0085\u2028\u2029 .\U0001F600");
    const auto randomText = [&](int length) {
        QString text;
        for (int i = 0; i < length; ++i)
            text.append(alphabet.at(int(pick(random, alphabet.size()))));
        return text;
    };
    TextBuffer buffer;
    QString model;
    TextSnapshot snapshot;
    QString snapshotModel;
    for (int step = 0; step < 3000; ++step) {
        SCOPED_TRACE(step);
        const qint64 location = pick(random, model.size() + 1);
        // Deletions are mostly under 8 units, but every 50th step may take up to 4999. The clamp
        // keeps the range inside the text.
        const qint64 length =
            std::min<qint64>(pick(random, step % 50 == 0 ? 5000 : 8), model.size() - location);
        // Every third step draws from a bound of 1 and so inserts nothing, which leaves a pure
        // deletion or an empty edit. Every 97th step inserts 6000 units instead.
        const int insertLength = step % 97 == 0 ? 6000 : int(pick(random, step % 3 == 0 ? 1 : 12));
        const QString inserted = randomText(insertLength);
        if (step % 4 == 3) {
            // An attribute change instead of a text edit.
            const int dictionary = int(pick(random, qint64(dictionaries.size())));
            runs.setAttributes(dictionaries[std::size_t(dictionary)], Range(location, length));
            // The model needs no bounds check here, as length was already clamped to the units
            // after location.
            std::fill_n(attributeModel.begin() + location, length, dictionary);
        } else {
            const quint64 version = buffer.version();
            buffer.replace(Range(location, length), inserted);
            // Readers keep offsets while the version stands: every change gives a new one.
            EXPECT_EQ(buffer.version() == version, length == 0 && inserted.isEmpty());
            model.replace(int(location), int(length), inserted);
            // New units take the attributes of the first replaced one, or of the one before.
            const int inherited = attributeModel.empty() ? 0
                                  : length > 0           ? attributeModel[std::size_t(location)]
                                  : location > 0         ? attributeModel[std::size_t(location - 1)]
                                                         : attributeModel.front();
            runs.replaceCharacters(Range(location, length), inserted.size());
            // The inherited index was read before this erase, which may remove the very unit it
            // came from.
            attributeModel.erase(attributeModel.begin() + location,
                                 attributeModel.begin() + location + length);
            attributeModel.insert(attributeModel.begin() + location, std::size_t(inserted.size()), inherited);
        }
        // A snapshot is held for 200 steps and compared every 50, so it is read again after many
        // later edits of the buffer it came from.
        if (step % 200 == 0) {
            snapshot = buffer.snapshot();
            snapshotModel = model;
        }
        if (step % 50 == 0) {
            EXPECT_EQ(snapshot.toString(), snapshotModel);
        }
        expectSameAsModel(buffer, model, random);
        expectRunsMatchModel(runs, attributeModel, dictionaries, random);
        // An ASSERT in a helper leaves only that helper. Without this check the loop would go on
        // with a buffer and model that no longer match and bury the first failure.
        if (HasFatalFailure())
            return;
    }
    // The last snapshot dates from step 2800, so it has outlived 199 more steps.
    expectSameAsModel(snapshot, snapshotModel, random);
}

TEST(TextBufferTest, SnapshotKeepsOldTextAfterEdit) {
    TextBuffer buffer(QStringLiteral("one\ntwo\n"));
    const TextSnapshot before = buffer.snapshot();
    // Replaces "two" and keeps the LF after it. CRLF counts once, so the lines are "one", "2",
    // "three" and the empty one at the end: four.
    buffer.replace(Range(4, 3), QStringLiteral("2\r\nthree"));
    EXPECT_EQ(before.toString(), QStringLiteral("one\ntwo\n"));
    EXPECT_EQ(before.lineCount(), 3);
    EXPECT_EQ(buffer.toString(), QStringLiteral("one\n2\r\nthree\n"));
    EXPECT_EQ(buffer.lineCount(), 4);
}

TEST(TextBufferTest, SnapshotIsReadOnAnotherThreadWhileTheBufferIsEdited) {
    QString original;
    for (int i = 0; i < 20000; ++i)
        original += QStringLiteral("line %1\n").arg(i);
    TextBuffer buffer(original);
    const TextSnapshot snapshot = buffer.snapshot();
    // The lambda captures the snapshot by value, so the task holds its own handle whatever happens
    // to the buffer.
    QFuture<QString> copy = QtConcurrent::run([snapshot] { return snapshot.toString(); });
    // The text has 20000 terminators, so its end lies on the empty line with index 20000.
    QFuture<qint64> lines =
        QtConcurrent::run([snapshot] { return snapshot.lineIndexForOffset(snapshot.length()); });
    // Each edit puts 6 units in place of 3. The last starts at 1999 * 37 = 73963, well inside a
    // text of more than 200000 units.
    for (int i = 0; i < 2000; ++i)
        buffer.replace(Range(i * 37, 3), QStringLiteral("edit\r\n"));
    // Asking for the result waits for the task, so both reads are finished before the test ends.
    EXPECT_EQ(copy.result(), original);
    EXPECT_EQ(lines.result(), 20000);
    EXPECT_NE(buffer.toString(), original);
}

// The head and tail are appended separately to put a chunk boundary at the head's length; range
// and text then describe the one replacement made there.
struct BoundaryCase {
    const char *name;
    QString head;
    QString tail;
    Range range;
    QString text;
};

// Edits next to a chunk boundary (appended pieces keep theirs) that make or break a CRLF across it.
TEST(TextBufferTest, EditsAtAChunkBoundaryJoinAndPartCrlf) {
    // With a CR added the head has 1001 units: the CR is at 1000 and the boundary at 1001. The
    // case that types a CR replaces the last x, at 999, so the new CR meets the LF at 1000.
    const QString x(1000, u'x');
    const QString y(999, u'y');
    const BoundaryCase cases[] = {
        {"LF typed after a CR that ends the chunk", x + u'\r', y, {1001, 0}, QStringLiteral("\n")},
        {"CR typed before a LF that starts the chunk", x, u'\n' + y, {999, 1}, QStringLiteral("\r")},
        {"LF of a split CRLF deleted", x + u'\r', u'\n' + y, {1001, 1}, QString()},
        {"CR of a split CRLF replaced", x + u'\r', u'\n' + y, {1000, 1}, QStringLiteral("a")},
        {"text typed inside a split CRLF", x + u'\r', u'\n' + y, {1001, 0}, QStringLiteral("z")},
    };
    QRandomGenerator random(1);
    for (const BoundaryCase &c : cases) {
        SCOPED_TRACE(c.name);
        TextBuffer text;
        text.append(c.head);
        text.append(c.tail);
        text.replace(c.range, c.text);
        QString model = c.head + c.tail;
        model.replace(int(c.range.location), int(c.range.length), c.text);
        expectSameAsModel(text, model, random);
    }
}

// The line and paragraph ranges include their terminators, while lineContentsEnd stops before the
// line's own.
struct LineCase {
    Range range;
    Range line;
    qint64 lineContentsEnd;
    Range paragraph;
};

// Terminators of every kind; positions: a0 b1 CR2 LF3 c4 d5 LS6 e7 f8 PS9 g10 h11 CR12 i13 j14
// NEL15 k16 LF17, length 18.
TEST(TextBufferTest, LineAndParagraphRangesFollowTheTerminators) {
    const TextBuffer text(QStringView(u"ab\r\ncd\u2028ef\u2029gh\rij\u0085k\n"));
    // A range that ends where the next line starts does not take that line in: {0, 4} stays on the
    // first line, while {0, 5} reaches c and extends to 7. LS and NEL end a line but not a
    // paragraph, so the line at 13 has length 3 and its paragraph length 5.
    const LineCase cases[] = {
        {{0, 0}, {0, 4}, 2, {0, 4}},     {{3, 0}, {0, 4}, 2, {0, 4}},     {{4, 0}, {4, 3}, 6, {4, 6}},
        {{5, 3}, {4, 6}, 9, {4, 6}},     {{7, 0}, {7, 3}, 9, {4, 6}},     {{0, 4}, {0, 4}, 2, {0, 4}},
        {{0, 5}, {0, 7}, 6, {0, 10}},    {{12, 1}, {10, 3}, 12, {10, 3}}, {{13, 0}, {13, 3}, 15, {13, 5}},
        {{16, 2}, {16, 2}, 17, {13, 5}}, {{18, 0}, {18, 0}, 18, {18, 0}},
    };
    for (const LineCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "range " << c.range.location << "," << c.range.length);
        qint64 start = -1, end = -1, contentsEnd = -1;
        text.getLineStart(&start, &end, &contentsEnd, c.range);
        EXPECT_EQ(Range(start, end - start), c.line);
        EXPECT_EQ(contentsEnd, c.lineContentsEnd);
        EXPECT_EQ(text.lineRangeForRange(c.range), c.line);
        EXPECT_EQ(text.paragraphRangeForRange(c.range), c.paragraph);
    }
    // The lines start at 0, 4, 7, 10, 13, 16 and 18; the last is empty and follows the final LF.
    EXPECT_EQ(text.lineCount(), 7);
    EXPECT_EQ(text.offsetForLineIndex(1), 4);
    EXPECT_EQ(text.offsetForLineIndex(6), 18);
    EXPECT_EQ(text.lineIndexForOffset(3), 0);
    EXPECT_EQ(text.lineIndexForOffset(16), 5);
}

TEST(TextBufferTest, CarriageReturnAndLineFeedInSeparateChunksAreOneTerminator) {
    // Pieces appended one by one, as a reader that decodes in pieces does.
    TextBuffer text;
    const QString line = QString(3000, u'x');
    for (int i = 0; i < 4; ++i) {
        text.append(line + QStringLiteral("\r"));
        text.append(QStringLiteral("\n"));
    }
    text.checkInvariants();
    EXPECT_EQ(text.lineCount(), 5);
    // The first line has 3000 letters, a CR and a LF, so the second starts at 3002. Counting CR
    // and LF apart would give nine lines, not five.
    EXPECT_EQ(text.offsetForLineIndex(1), 3002);
    EXPECT_EQ(text.lineRangeForRange(Range(3001, 0)), Range(0, 3002));
    // Takes away only the LF. The CR left behind still ends the line, so the count stays and the
    // next start moves back by one.
    text.remove(Range(3001, 1));
    EXPECT_EQ(text.lineCount(), 5);
    EXPECT_EQ(text.offsetForLineIndex(1), 3001);
}
