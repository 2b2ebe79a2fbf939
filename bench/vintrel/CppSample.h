#pragma once

#include <iterator>

// One function of ordinary C++ that the colouring benchmarks repeat: declarations, control flow,
// strings, line and block comments, preprocessor lines.
inline const char *const cppSampleLines[] = {
    "#include <vector>",
    "/** Sums the values of a list.",
    " * @param values the numbers */",
    "template <typename T> T sum(const std::vector<T> &values) {",
    "    T total{}; // running sum",
    "    for (const T &value : values) {",
    "    if (value > 0 && value != 42)",
    "        total += value * 2 - 1;",
    "    }",
    "    std::printf(\"total %d\\n\", int(total));",
    "    return total;",
    "}",
    "",
};
inline constexpr std::size_t cppSampleLineCount = std::size(cppSampleLines);
