#pragma once

// Seconds of every animated layout change (bars, sidebar, window swaps), so they move together.
inline constexpr double AnimationDuration = 0.2;
