#pragma once

#include "vintrel/LineSnapshot.h"

#include <QStringList>

// A list of paragraphs read by the colouring's worker threads: the list is shared, never copied.
class ListSnapshot : public LineSnapshot {
public:
    explicit ListSnapshot(QStringList lines)
        : m_lines(std::move(lines)) {}

    int paragraphCount() const override { return int(m_lines.size()); }
    void forEachParagraph(int first, int end, const std::function<bool(QStringView)> &visit) const override {
        for (int i = first; i < end && i < m_lines.size(); ++i) {
            if (!visit(m_lines.at(i)))
                return;
        }
    }

private:
    QStringList m_lines;
};
