/*
 * Keeps paragraph heights in chunks of floats and answers both "where is this paragraph" and
 * "which paragraph is here". A lookup first picks a chunk, by binary search over m_chunkFirsts or
 * by descending m_chunkTree, and then scans the values inside it. A single new height adjusts the
 * sums in place, while replace recounts the chunks it touched and rebuilds both lookup tables.
 * Between a change to the chunk list and rebuildChunkStarts those tables are stale, so chunkFor,
 * heightBeforeChunk and chunkAtY must not be used in that gap.
 */
#include "platform/text/ParagraphHeightIndex.h"

#include <algorithm>
#include <cmath>

// Besides returning the chunk, turns *paragraph from an index in the text into one inside that
// chunk. With chunks starting at 0, 1024 and 2000, paragraph 1500 gives chunk 1 and leaves 476.
// The paragraph equal to m_count lands one past the last chunk's values, which suits appending but
// must not be read.
std::size_t ParagraphHeightIndex::chunkFor(qint64 *paragraph) const {
    if (m_chunkFirsts.empty())
        return 0;
    const auto after = std::upper_bound(m_chunkFirsts.begin(), m_chunkFirsts.end(), *paragraph);
    const std::size_t chunk =
        after == m_chunkFirsts.begin() ? 0 : std::size_t(after - m_chunkFirsts.begin()) - 1;
    *paragraph -= m_chunkFirsts[chunk];
    return chunk;
}

void ParagraphHeightIndex::rebuildChunkStarts() {
    m_chunkFirsts.resize(m_chunks.size());
    // Slot 0 stays unused: the index arithmetic strips or adds the lowest set bit, and 0 has none.
    m_chunkTree.assign(m_chunks.size() + 1, 0);
    qint64 first = 0;
    for (std::size_t i = 0; i < m_chunks.size(); ++i) {
        m_chunkFirsts[i] = first;
        first += qint64(m_chunks[i].values.size());
        // Builds the tree in one pass: by the time a node is reached its children have already
        // pushed their sums into it, so it adds its own chunk and passes the result on to its
        // parent. Totals 10, 20, 30, 40 give nodes 10, 30, 30, 100.
        m_chunkTree[i + 1] += m_chunks[i].total;
        const std::size_t parent = (i + 1) + ((i + 1) & -(i + 1));
        if (parent < m_chunkTree.size())
            m_chunkTree[parent] += m_chunkTree[i + 1];
    }
}

double ParagraphHeightIndex::heightBeforeChunk(std::size_t chunk) const {
    double height = 0;
    // Clearing the lowest set bit steps to the node covering the chunks just before this one's
    // span. For chunk 3 of totals 10, 20, 30, 40 it adds node 3 (30) and node 2 (30), giving 60.
    for (std::size_t i = std::min(chunk, m_chunkTree.size() - 1); i > 0; i -= i & -i)
        height += m_chunkTree[i];
    return height;
}

std::size_t ParagraphHeightIndex::chunkAtY(double y, double *start) const {
    // Descends the tree: the most chunks whose heights together do not pass y.
    const std::size_t count = m_chunks.size();
    std::size_t chunk = 0;
    double height = 0;
    std::size_t step = 1;
    while (step * 2 <= count)
        step *= 2;
    // Tries spans from the largest power of two down. With totals 10, 20, 30, 40 and y 35, span 4
    // (100) is too tall, span 2 (30) is taken, and one more chunk would reach 60, so the answer is
    // chunk 2 starting at 30. The <= sends a y exactly on a boundary to the later chunk.
    for (; step > 0; step /= 2) {
        if (chunk + step <= count && height + m_chunkTree[chunk + step] <= y) {
            chunk += step;
            height += m_chunkTree[chunk];
        }
    }
    // A y at or past the total has consumed all chunks; step back to the last one, and recompute
    // the height because the sum so far includes it.
    if (chunk >= count && count > 0) {
        chunk = count - 1;
        height = heightBeforeChunk(chunk);
    }
    *start = height;
    return chunk;
}

// Moves m_total by the difference from the chunk's previous total, so a newly inserted chunk,
// whose total is still 0, contributes its full sum. Leaves m_chunkTree alone; the caller has to
// rebuild it.
void ParagraphHeightIndex::recount(std::size_t chunk) {
    double total = 0;
    qint64 estimated = 0;
    for (float value : m_chunks[chunk].values) {
        total += std::fabs(value);
        estimated += value < 0;
    }
    m_total += total - m_chunks[chunk].total;
    m_chunks[chunk].total = total;
    m_chunks[chunk].estimated = estimated;
}

ParagraphHeightIndex::Entry ParagraphHeightIndex::entry(qint64 paragraph) const {
    if (paragraph < 0 || paragraph >= m_count)
        return {};
    const std::size_t chunk = chunkFor(&paragraph);
    return decode(m_chunks[chunk].values[std::size_t(paragraph)]);
}

void ParagraphHeightIndex::setEntry(qint64 paragraph, Entry entry) {
    if (paragraph < 0 || paragraph >= m_count)
        return;
    // The remembered position may lie after the changed paragraph. -1 matches no request, since
    // yForParagraph clamps to 0 or more first.
    m_memoParagraph = -1;
    const std::size_t chunk = chunkFor(&paragraph);
    float &value = m_chunks[chunk].values[std::size_t(paragraph)];
    const double before = std::fabs(value);
    // Takes the old value out of the count before the overwrite and adds the new one after it, so
    // all four changes between estimated and exact come out right.
    m_chunks[chunk].estimated -= value < 0;
    value = encode(entry);
    m_chunks[chunk].estimated += value < 0;
    // One entry changed: adjust the sums instead of recounting the chunk.
    const double change = std::fabs(value) - before;
    m_chunks[chunk].total += change;
    m_total += change;
    // Adding the lowest set bit visits just the nodes whose span includes this chunk. The starts
    // in m_chunkFirsts stay valid because no paragraph was added or removed.
    for (std::size_t i = chunk + 1; i < m_chunkTree.size(); i += i & -i)
        m_chunkTree[i] += change;
}

void ParagraphHeightIndex::replace(qint64 first, qint64 removed, const std::vector<Entry> &inserted) {
    m_memoParagraph = -1;
    first = std::clamp<qint64>(first, 0, m_count);
    // Clamped after first, so that the removal loop cannot run past the last chunk.
    removed = std::clamp<qint64>(removed, 0, m_count - first);
    // Gives the insertion a chunk to go into; if nothing is inserted, the erase at the end drops
    // it again.
    if (m_chunks.empty()) {
        m_chunks.emplace_back();
        rebuildChunkStarts();
    }
    qint64 local = first;
    std::size_t chunk = chunkFor(&local);
    // Remove, possibly across chunks.
    qint64 toRemove = removed;
    std::size_t at = chunk;
    qint64 from = local;
    // Only the first chunk is cut from the middle; later ones lose values from their front. Chunks
    // emptied here stay in the list for now, so that the index in chunk remains valid for the
    // insertion.
    while (toRemove > 0) {
        auto &values = m_chunks[at].values;
        const qint64 take = std::min<qint64>(toRemove, qint64(values.size()) - from);
        values.erase(values.begin() + from, values.begin() + from + take);
        recount(at);
        toRemove -= take;
        ++at;
        from = 0;
    }
    m_count += qint64(inserted.size()) - removed;
    if (inserted.size() <= chunkSize) {
        auto &values = m_chunks[chunk].values;
        std::vector<float> encoded;
        encoded.reserve(inserted.size());
        for (const Entry &entry : inserted)
            encoded.push_back(encode(entry));
        values.insert(values.begin() + local, encoded.begin(), encoded.end());
        // Chunks hold at most 2048 values, which bounds the scans inside them. The largest
        // possible here is 2048 + 1024 = 3072, which splits into 1024 and 2048.
        if (values.size() > 2 * chunkSize) {
            // Split the chunk that grew past twice its size in two.
            Chunk tail;
            tail.values.assign(values.begin() + qsizetype(chunkSize), values.end());
            values.resize(chunkSize);
            // May reallocate m_chunks and leave the values reference dangling, so the head is
            // shortened before this and values is not used after it.
            m_chunks.insert(m_chunks.begin() + qsizetype(chunk) + 1, std::move(tail));
            recount(chunk + 1);
        }
        recount(chunk);
    } else {
        // Many entries (a new text, a large paste): cut the chunk at the insertion point and put whole
        // chunks of the new entries between its halves.
        std::vector<Chunk> pieces;
        // Room for the full pieces, a partial one and the tail: 3000 entries make pieces of 1024,
        // 1024 and 952, plus the tail, which is 4 = 3000 / 1024 + 2.
        pieces.reserve(inserted.size() / chunkSize + 2);
        for (std::size_t start = 0; start < inserted.size(); start += chunkSize) {
            Chunk piece;
            const std::size_t end = std::min(inserted.size(), start + chunkSize);
            piece.values.reserve(end - start);
            for (std::size_t i = start; i < end; ++i)
                piece.values.push_back(encode(inserted[i]));
            pieces.push_back(std::move(piece));
        }
        Chunk tail;
        auto &values = m_chunks[chunk].values;
        tail.values.assign(values.begin() + local, values.end());
        values.resize(std::size_t(local));
        pieces.push_back(std::move(tail));
        recount(chunk);
        const std::size_t at = chunk + 1;
        m_chunks.insert(m_chunks.begin() + qsizetype(at), std::make_move_iterator(pieces.begin()),
                        std::make_move_iterator(pieces.end()));
        // Moving the elements out leaves the length of pieces unchanged, so it still tells how
        // many chunks went in.
        for (std::size_t i = at; i < at + pieces.size(); ++i)
            recount(i);
    }
    // Covers chunks emptied by the removal as well as an empty head or tail from a cut at a
    // chunk's edge. They were recounted to a total of 0, so m_total needs no correction.
    m_chunks.erase(
        std::remove_if(m_chunks.begin(), m_chunks.end(), [](const Chunk &c) { return c.values.empty(); }),
        m_chunks.end());
    rebuildChunkStarts();
}

double ParagraphHeightIndex::yForParagraph(qint64 paragraph) const {
    paragraph = std::clamp<qint64>(paragraph, 0, m_count);
    if (paragraph == m_memoParagraph)
        return m_memoY;
    // Stored before chunkFor turns paragraph into a local index. y refers to m_memoY, so the early
    // return and the loop both leave the memo filled.
    m_memoParagraph = paragraph;
    double &y = m_memoY;
    y = 0;
    if (m_chunks.empty())
        return y;
    const std::size_t chunk = chunkFor(&paragraph);
    y = heightBeforeChunk(chunk);
    const std::vector<float> &values = m_chunks[chunk].values;
    for (qint64 i = 0; i < paragraph; ++i)
        y += std::fabs(values[std::size_t(i)]);
    return y;
}

// With heights 10, 0, 20, a y of 10 is not below the first paragraph's end, the second is skipped,
// and the third is returned with top 10. If y lies past the last span, the loop ends with the last
// paragraph in the chunk that has a height, and that one is returned.
qint64 ParagraphHeightIndex::paragraphAtY(double y, double *top) const {
    if (m_count == 0)
        return -1;
    double at = 0;
    const std::size_t chunk = chunkAtY(y, &at);
    const std::vector<float> &values = m_chunks[chunk].values;
    const qint64 base = m_chunkFirsts[chunk];
    qint64 last = -1;
    double lastTop = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double height = std::fabs(values[i]);
        if (height <= 0)
            continue;
        last = base + qint64(i);
        lastTop = at;
        if (y < at + height || y < 0) {
            if (top)
                *top = at;
            return last;
        }
        at += height;
    }
    if (last < 0) {
        // Every remaining height is zero (or y lies in a trailing run of them): the last paragraph.
        last = m_count - 1;
        lastTop = m_total;
    }
    if (top)
        *top = lastTop;
    return last;
}

qint64 ParagraphHeightIndex::nextEstimated(qint64 from) const {
    qint64 local = std::clamp<qint64>(from, 0, m_count);
    // Only the first chunk is searched from the middle; local returns to 0 for those after it.
    // Starting at m_count finds nothing to scan and returns m_count.
    for (std::size_t chunk = chunkFor(&local); chunk < m_chunks.size(); ++chunk, local = 0) {
        if (m_chunks[chunk].estimated == 0)
            continue;
        const std::vector<float> &values = m_chunks[chunk].values;
        for (std::size_t i = std::size_t(local); i < values.size(); ++i) {
            if (values[i] < 0)
                return m_chunkFirsts[chunk] + qint64(i);
        }
    }
    return m_count;
}

void ParagraphHeightIndex::checkInvariants() const {
    qint64 count = 0;
    double total = 0;
    for (const Chunk &chunk : m_chunks) {
        if (chunk.values.empty())
            qFatal("ParagraphHeightIndex: empty chunk");
        double sum = 0;
        qint64 estimated = 0;
        for (float value : chunk.values) {
            sum += std::fabs(value);
            estimated += value < 0;
        }
        if (estimated != chunk.estimated)
            qFatal("ParagraphHeightIndex: chunk counts %lld estimates, holds %lld", chunk.estimated,
                   estimated);
        // The stored sums are adjusted step by step and so round differently from a fresh sum. The
        // tolerance is a thousandth of the sum but at least 0.001: a sum of 5000 may differ by 5.
        if (std::fabs(sum - chunk.total) > 1e-3 * std::max(1.0, sum))
            qFatal("ParagraphHeightIndex: chunk total %f, entries sum to %f", chunk.total, sum);
        count += qint64(chunk.values.size());
        total += sum;
    }
    if (count != m_count)
        qFatal("ParagraphHeightIndex: count %lld, entries %lld", m_count, count);
    qint64 first = 0;
    double before = 0;
    // Checks the lookup tables against running sums, which shows a missed rebuildChunkStarts or a
    // wrong tree update. The chunk totals used here were verified in the loop above.
    for (std::size_t i = 0; i < m_chunks.size(); ++i) {
        if (i >= m_chunkFirsts.size() || m_chunkFirsts[i] != first)
            qFatal("ParagraphHeightIndex: chunk %zu does not start at paragraph %lld", i, first);
        if (std::fabs(heightBeforeChunk(i) - before) > 1e-3 * std::max(1.0, before))
            qFatal("ParagraphHeightIndex: chunk %zu starts at %f, not %f", i, heightBeforeChunk(i), before);
        first += qint64(m_chunks[i].values.size());
        before += m_chunks[i].total;
    }
    if (std::fabs(total - m_total) > 1e-3 * std::max(1.0, total))
        qFatal("ParagraphHeightIndex: total %f, chunks sum to %f", m_total, total);
}
