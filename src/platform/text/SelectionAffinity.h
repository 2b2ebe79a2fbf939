#pragma once

// Which side of a line break a caret belongs to when the same index ends one line fragment and
// starts the next: upstream draws it at the end of the earlier line, downstream at the start of the
// later one. Moves backward leave the caret upstream.
enum class SelectionAffinity { upstream = 0, downstream = 1 };

// How far a mouse selection extends: by character, by word (double click), by paragraph (triple).
enum class SelectionGranularity { character = 0, word = 1, paragraph = 2 };
