#pragma once

#include "vintrel/ColorRole.h"

#include <QVector>

// A stretch of one paragraph in one colour; start and length in UTF-16 units from the paragraph start.
struct ColorRun {
    int start = 0;
    int length = 0;
    ColorRole role = ColorRole::text;

    friend constexpr bool operator==(const ColorRun &, const ColorRun &) noexcept = default;
};

// Sorted, not overlapping, never of the text role.
using ColorRuns = QVector<ColorRun>;
