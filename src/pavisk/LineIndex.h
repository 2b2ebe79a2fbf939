#pragma once

#include <QStringView>
#include <vector>

// The line starts of a string, for answering many line-number questions about one text (the
// results of a search, say): building is one pass over the text, each question a binary search.
class LineIndex {
public:
    explicit LineIndex(QStringView text);

    // The 1-based line holding `location`, lines ending as TextLines says; a location between CR
    // and LF still belongs to the CR's line, a location past the end to the last line, one before the start
    // to the first.
    qint64 lineNumber(qint64 location) const noexcept;
    // Lines of the text, the empty one after a final terminator included.
    qint64 lineCount() const noexcept { return qint64(m_starts.size()); }

private:
    std::vector<qint64> m_starts;
};
