#pragma once

#include <QtGlobal>

#include <algorithm>
#include <limits>

// A span of UTF-16 code units (or of any other index space the caller names): the platform's range.
struct Range {
    // The "not found" location of a range that does not exist.
    static constexpr qint64 notFound = std::numeric_limits<qint64>::max();

    qint64 location = 0;
    qint64 length = 0;

    constexpr Range() noexcept = default;
    constexpr Range(qint64 location, qint64 length) noexcept : location(location), length(length) {}

    static constexpr Range zero() noexcept { return {}; }

    constexpr qint64 end() const noexcept { return location + length; }
    constexpr bool isNotFound() const noexcept { return location == notFound; }
    constexpr bool contains(qint64 index) const noexcept { return index >= location && index < end(); }
    // True for an index inside the range or at its end (a caret at the end belongs to it).
    constexpr bool touches(qint64 index) const noexcept { return index >= location && index <= end(); }

    constexpr Range intersection(Range other) const noexcept
    {
        const qint64 start = std::max(location, other.location);
        const qint64 stop = std::min(end(), other.end());
        return stop > start ? Range(start, stop - start) : Range();
    }
    constexpr Range united(Range other) const noexcept
    {
        const qint64 start = std::min(location, other.location);
        return {start, std::max(end(), other.end()) - start};
    }

    friend constexpr bool operator==(Range, Range) noexcept = default;
};
