#include "platform/text/ParagraphHeightIndex.h"

#include <algorithm>
#include <cmath>

std::size_t ParagraphHeightIndex::chunkFor(qint64 *paragraph) const {
    std::size_t chunk = 0;
    while (chunk + 1 < m_chunks.size() && *paragraph >= qint64(m_chunks[chunk].values.size())) {
        *paragraph -= qint64(m_chunks[chunk].values.size());
        ++chunk;
    }
    return chunk;
}

void ParagraphHeightIndex::recount(std::size_t chunk) {
    double total = 0;
    for (float value : m_chunks[chunk].values)
        total += std::fabs(value);
    m_total += total - m_chunks[chunk].total;
    m_chunks[chunk].total = total;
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
    m_memoParagraph = -1;
    const std::size_t chunk = chunkFor(&paragraph);
    float &value = m_chunks[chunk].values[std::size_t(paragraph)];
    const double before = std::fabs(value);
    value = encode(entry);
    // One entry changed: adjust the sums instead of recounting the chunk.
    const double change = std::fabs(value) - before;
    m_chunks[chunk].total += change;
    m_total += change;
}

void ParagraphHeightIndex::replace(qint64 first, qint64 removed, const std::vector<Entry> &inserted) {
    m_memoParagraph = -1;
    first = std::clamp<qint64>(first, 0, m_count);
    removed = std::clamp<qint64>(removed, 0, m_count - first);
    if (m_chunks.empty())
        m_chunks.emplace_back();
    qint64 local = first;
    std::size_t chunk = chunkFor(&local);
    // Remove, possibly across chunks.
    qint64 toRemove = removed;
    std::size_t at = chunk;
    qint64 from = local;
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
        if (values.size() > 2 * chunkSize) {
            // Split the chunk that grew past twice its size in two.
            Chunk tail;
            tail.values.assign(values.begin() + qsizetype(chunkSize), values.end());
            values.resize(chunkSize);
            m_chunks.insert(m_chunks.begin() + qsizetype(chunk) + 1, std::move(tail));
            recount(chunk + 1);
        }
        recount(chunk);
    } else {
        // Many entries (a new text, a large paste): cut the chunk at the insertion point and put whole
        // chunks of the new entries between its halves.
        std::vector<Chunk> pieces;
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
        for (std::size_t i = at; i < at + pieces.size(); ++i)
            recount(i);
    }
    m_chunks.erase(
        std::remove_if(m_chunks.begin(), m_chunks.end(), [](const Chunk &c) { return c.values.empty(); }),
        m_chunks.end());
}

double ParagraphHeightIndex::yForParagraph(qint64 paragraph) const {
    paragraph = std::clamp<qint64>(paragraph, 0, m_count);
    if (paragraph == m_memoParagraph)
        return m_memoY;
    m_memoParagraph = paragraph;
    double &y = m_memoY;
    y = 0;
    for (const Chunk &chunk : m_chunks) {
        if (paragraph >= qint64(chunk.values.size())) {
            y += chunk.total;
            paragraph -= qint64(chunk.values.size());
            continue;
        }
        for (qint64 i = 0; i < paragraph; ++i)
            y += std::fabs(chunk.values[std::size_t(i)]);
        break;
    }
    return y;
}

qint64 ParagraphHeightIndex::paragraphAtY(double y, double *top) const {
    if (m_count == 0)
        return -1;
    double start = 0;
    qint64 base = 0;
    qint64 last = -1;
    double lastTop = 0;
    for (const Chunk &chunk : m_chunks) {
        if (y >= start + chunk.total && &chunk != &m_chunks.back()) {
            // Remember the chunk's last non-empty paragraph in case y lies past everything.
            start += chunk.total;
            base += qint64(chunk.values.size());
            continue;
        }
        double at = start;
        for (std::size_t i = 0; i < chunk.values.size(); ++i) {
            const double height = std::fabs(chunk.values[i]);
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
        break;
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
    from = std::max<qint64>(from, 0);
    qint64 base = 0;
    for (const Chunk &chunk : m_chunks) {
        const qint64 size = qint64(chunk.values.size());
        if (from < base + size) {
            for (qint64 i = std::max<qint64>(from - base, 0); i < size; ++i) {
                if (chunk.values[std::size_t(i)] < 0)
                    return base + i;
            }
        }
        base += size;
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
        for (float value : chunk.values)
            sum += std::fabs(value);
        if (std::fabs(sum - chunk.total) > 1e-3 * std::max(1.0, sum))
            qFatal("ParagraphHeightIndex: chunk total %f, entries sum to %f", chunk.total, sum);
        count += qint64(chunk.values.size());
        total += sum;
    }
    if (count != m_count)
        qFatal("ParagraphHeightIndex: count %lld, entries %lld", m_count, count);
    if (std::fabs(total - m_total) > 1e-3 * std::max(1.0, total))
        qFatal("ParagraphHeightIndex: total %f, chunks sum to %f", m_total, total);
}
