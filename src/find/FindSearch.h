#pragma once

#include "find/FindOptions.h"
#include "find/FindPattern.h"
#include "find/FindResult.h"
#include "find/SearchItem.h"

#include <functional>
#include <memory>
#include <vector>

class TextMatcher;

// The body of one search, run off the main thread: the items of the open documents (gathered on
// the main thread) or the files under a folder (enumerated and read here, several files at once,
// the rows put back in the items' order at the end). A cancelled search produces nothing.
class FindSearch {
public:
    using Cancelled = std::function<bool()>;

    struct Request {
        QString string;
        FindOptions options;
        // None when the regular expression does not compile.
        std::shared_ptr<const FindPattern> pattern;
        // The items of a document scope, already sorted.
        std::vector<SearchItem> items;
        // The folder of the folder scope ("" for a document scope).
        QString folder;
    };

    struct Outcome {
        enum class Kind { finished, cancelled, invalidPattern };
        Kind kind = Kind::finished;
        std::vector<FindResult> results;
        qint64 matchCount = 0;
    };

    static Outcome run(const Request &request, const Cancelled &cancelled);

    // The rows of one item appended to `rows`: its group row and a row per match, or nothing when
    // it has no match. False when cancelled (nothing appended then).
    static bool searchItem(const SearchItem &item, TextMatcher &matcher, bool onlyInSelection,
                           const Cancelled &cancelled, std::vector<FindResult> &rows);

    // Threads reading and matching the files of a folder.
    static int folderThreadCount();
    // The bytes of the folder's files those threads hold at once (a larger file goes alone).
    static constexpr qint64 inFlightLimit = 64 * 1024 * 1024;

private:
    static Outcome runFolder(const Request &request, const Cancelled &cancelled);
    // The rows of one item from its matches, which `matches` hands to its argument in text order.
    static bool appendRows(const SearchItem &item, std::vector<FindResult> &rows,
                           const std::function<bool(const std::function<bool(Range)> &)> &matches);
};
