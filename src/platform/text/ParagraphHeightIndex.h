#pragma once

#include <QtGlobal>
#include <cmath>
#include <vector>

// The heights of a text's stored paragraphs in order, each exact (laid out) or estimated, with the
// positions they sum to. Chunked: an edit that adds or removes paragraphs costs O(chunk + chunks), a
// new height O(log chunks), a position lookup O(log chunks + chunk); 4 bytes per paragraph.
class ParagraphHeightIndex {
public:
    struct Entry {
        qreal height = 0;
        bool exact = false;
    };

    qint64 count() const noexcept { return m_count; }
    double totalHeight() const noexcept { return m_total; }

    Entry entry(qint64 paragraph) const;
    void setEntry(qint64 paragraph, Entry entry);
    // Replaces removed entries from first by inserted (an edit that changed those paragraphs).
    void replace(qint64 first, qint64 removed, const std::vector<Entry> &inserted);

    // The sum of the heights before paragraph (the total for count()).
    double yForParagraph(qint64 paragraph) const;
    // The paragraph whose span holds y (zero heights are never hit), with its top in *top; the first
    // paragraph above the text, the last one below it; -1 when empty.
    qint64 paragraphAtY(double y, double *top) const;
    // The first paragraph from `from` on whose height is an estimate, or count().
    qint64 nextEstimated(qint64 from) const;

    // Aborts when a chunk's total or the counts disagree with the entries; for tests.
    void checkInvariants() const;

private:
    static constexpr std::size_t chunkSize = 1024;

    // Estimates are stored negated, so one float carries height and exactness.
    struct Chunk {
        std::vector<float> values;
        double total = 0;
        // How many values are below zero: a search for the next estimate skips chunks without one,
        // so that laying out page after page is not quadratic in the paragraphs laid out.
        qint64 estimated = 0;
    };

    static float encode(Entry entry) noexcept {
        return entry.exact ? float(entry.height) : -float(entry.height);
    }
    static Entry decode(float value) noexcept { return {qreal(std::fabs(value)), !std::signbit(value)}; }
    std::size_t chunkFor(qint64 *paragraph) const;
    void recount(std::size_t chunk);
    // Where chunks start, by paragraph and by height, after the chunks changed.
    void rebuildChunkStarts();
    double heightBeforeChunk(std::size_t chunk) const;
    // The first chunk whose end lies below y (the last one if none does), and the height before it.
    std::size_t chunkAtY(double y, double *start) const;

    std::vector<Chunk> m_chunks;
    // The first paragraph of each chunk.
    std::vector<qint64> m_chunkFirsts;
    // The chunks' totals as a Fenwick tree (1-based), so that a new height and a position lookup
    // cost O(log chunks): millions of paragraphs make thousands of chunks.
    std::vector<double> m_chunkTree;
    qint64 m_count = 0;
    double m_total = 0;
    // The last position asked for: drawing asks for one paragraph's position per glyph.
    mutable qint64 m_memoParagraph = -1;
    mutable double m_memoY = 0;
};
