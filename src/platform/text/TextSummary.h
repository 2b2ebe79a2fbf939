#pragma once

#include "platform/core/LineTerminator.h"

#include <QtGlobal>

// What a rope node knows about its span of UTF-16 units. Terminators are counted where they start,
// and an LF right after a CR is not counted, also when the CR ends the previous span (joined()).
struct TextSummary {
    qint64 length = 0;
    qint64 lineTerminators = 0;
    qint64 paragraphTerminators = 0;
    bool startsWithLineFeed = false;
    bool endsWithCarriageReturn = false;

    static TextSummary of(const char16_t *units, qint64 count) noexcept;

    // The summary of this span followed by next.
    TextSummary joined(const TextSummary &next) const noexcept;

    qint64 terminators(LineTerminator::Kind kind) const noexcept {
        return kind == LineTerminator::Kind::line ? lineTerminators : paragraphTerminators;
    }

    friend bool operator==(const TextSummary &, const TextSummary &) noexcept = default;
};
