#pragma once

// A bracket pair for matching: from `start`, look for `stop`, forwards or backwards.
struct StructureUniChar {
    char16_t start = 0;
    char16_t stop = 0;
    bool forward = false;

    constexpr StructureUniChar(char16_t start, char16_t stop, bool forward = false) noexcept
        : start(start)
        , stop(stop)
        , forward(forward) {}

    friend constexpr bool operator==(const StructureUniChar &, const StructureUniChar &) = default;
};
