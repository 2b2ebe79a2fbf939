#pragma once

#include <QStringView>
#include <functional>

// A text that no longer changes, read paragraph by paragraph from any thread: what the colouring
// hands to its worker threads.
class LineSnapshot {
public:
    virtual ~LineSnapshot() = default;
    virtual int paragraphCount() const = 0;
    // Hands paragraphs [first, end) to `visit` in order, each without its terminator, until it
    // returns false. Reading on in order costs each paragraph's own length only.
    virtual void forEachParagraph(int first, int end,
                                  const std::function<bool(QStringView)> &visit) const = 0;
};
