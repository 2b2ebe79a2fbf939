#pragma once

#include "platform/core/Range.h"

#include <QLocale>
#include <QStringView>
#include <functional>
#include <memory>
#include <optional>

class TextSnapshot;

// Counts user-perceived characters (extended grapheme clusters) and words (ICU word breaking in
// the counter's locale: runs of letters, digits, kana or ideographs) exactly as ICU's break
// iterators do, but fast: the text is taken line by line (a line feed ends every character and
// word), and a line made only of characters whose breaking ICU's tables fix without context
// (Latin, Greek, Cyrillic and Armenian letters, digits, punctuation, spaces; no combining marks)
// is scanned by a small state machine; any other line goes to ICU. One counter per thread.
class TextCounter {
public:
    struct Counts {
        qint64 characters = 0;
        qint64 words = 0;

        friend bool operator==(const Counts &, const Counts &) = default;
    };
    // Asked between lines; true stops the count.
    using Cancelled = std::function<bool()>;

    explicit TextCounter(const QLocale &locale = QLocale());
    ~TextCounter();
    TextCounter(const TextCounter &) = delete;
    TextCounter &operator=(const TextCounter &) = delete;

    // With `words` false the word count stays 0 (and costs nothing).
    Counts count(QStringView text, bool words);
    // `range` of the snapshot (clamped to it), read piece by piece without a whole copy. None when
    // `cancelled` answered true.
    std::optional<Counts> count(const TextSnapshot &text, Range range, bool words,
                                const Cancelled &cancelled = {});

private:
    class Private;
    std::unique_ptr<Private> d;
};
