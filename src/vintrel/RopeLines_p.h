#pragma once

#include "platform/text/TextSnapshot.h"
#include "vintrel/LineSnapshot.h"

// The paragraphs of a rope snapshot, split as the text storage's layout manager splits them.
class RopeLines final : public LineSnapshot {
public:
    struct Paragraph {
        qint64 start = 0;
        qint64 contentsEnd = 0; // where its terminator starts
        qint64 end = 0;         // where the next paragraph starts
    };

    explicit RopeLines(TextSnapshot text);

    // The paragraph that starts at `start`.
    static Paragraph paragraphFrom(const TextSnapshot &text, qint64 start);

    int paragraphCount() const override;
    void forEachParagraph(int first, int end, const std::function<bool(QStringView)> &visit) const override;

private:
    TextSnapshot m_text;
};
