#pragma once

#include "platform/text/TextSnapshot.h"

#include <unicode/utext.h>

// An ICU UText over a snapshot of a text, so that regular expressions and break iterators run on the
// rope without a contiguous copy. The UText holds its own snapshot: it stays valid and unchanged
// while the buffer is edited. Chunks are the rope's leaves (copied only where a leaf boundary splits
// a surrogate pair). Read-only; close it with utext_close (or hold it in icu::LocalUTextPointer).
class TextUText {
public:
    // As utext_openUChars: fills ut, or a new UText when ut is null.
    static UText *open(UText *ut, const TextSnapshot &text, UErrorCode *status);
};
