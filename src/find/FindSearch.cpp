/*
 * Turns matches into rows, a group row followed by its result rows, for texts already in memory or
 * for the files under a folder. Both ways end in appendRows(), fed by a TextMatcher or, for files
 * that suit it, by the RE2 automaton. In a folder, several threads draw positions from one atomic
 * counter and share the claims, the read budget and the stop flag, while each position has a row
 * slot of its own. Only after all threads are joined are the slots of duplicate files emptied and
 * the rest joined in order.
 */
#include "find/FindSearch.h"

#include "find/FolderEnumerator.h"
#include "find/FolderFileReader.h"
#include "find/ItemOrder.h"
#include "find/LineCounter.h"
#include "find/Re2Pattern.h"
#include "find/ResultLine.h"
#include "find/TextMatcher.h"

#include "find/FolderReadBudget.h"
#include "platform/files/FileReader.h"

#include <QFileInfo>
#include <QThread>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>

namespace {

// The earliest item (in the items' order) that reached each file, by device and inode: hard links
// and links to one file are searched once, under the name that sorts first. Thread-safe.
class FileClaims {
public:
    // False when an earlier item already has the file.
    bool claim(const struct stat &status, size_t index) {
        // The lowest index wins whatever the order of arrival. If item 5 comes first and item 2
        // later, both calls return true and the entry ends at 2; item 5's rows are then dropped
        // through owns(). An item 7 arriving after that gets false and is not read.
        std::lock_guard lock(m_mutex);
        const auto [found, added] = m_first.try_emplace({status.st_dev, status.st_ino}, index);
        if (!added && found->second < index)
            return false;
        found->second = std::min(found->second, index);
        return true;
    }
    // The answer is final only when no thread can claim any more, since a lower index may still
    // take the file over.
    bool owns(const struct stat &status, size_t index) const {
        std::lock_guard lock(m_mutex);
        const auto found = m_first.find({status.st_dev, status.st_ino});
        return found != m_first.end() && found->second == index;
    }

private:
    mutable std::mutex m_mutex;
    std::map<std::pair<dev_t, ino_t>, size_t> m_first;
};

} // namespace

bool FindSearch::searchItem(const SearchItem &item, TextMatcher &matcher, bool onlyInSelection,
                            const Cancelled &cancelled, std::vector<FindResult> &rows) {
    const Range range = onlyInSelection ? item.range : Range(0, item.string.length());
    return appendRows(item, rows, [&](const std::function<bool(Range)> &add) {
        return matcher.enumerateMatches(item.string, range, false, cancelled,
                                        [&](const TextMatch &match) { return add(match.range); });
    });
}

// The group row goes in before the first match is known and is taken back if none follows. An
// empty text counts as finished, without asking for matches.
bool FindSearch::appendRows(const SearchItem &item, std::vector<FindResult> &rows,
                            const std::function<bool(const std::function<bool(Range)> &)> &matches) {
    if (item.string.isEmpty())
        return true;
    FindResult group;
    group.name = item.name;
    group.url = item.url;
    group.document = item.document;
    const size_t first = rows.size();
    rows.push_back(group);
    LineCounter lines(item.string);
    const bool finished = matches([&](Range match) {
        FindResult row = group;
        row.type = FindResult::FindType::result;
        row.lineNumber = lines.lineNumber(match.location);
        row.resultString = ResultLine::attributedResultString(item.string, match);
        row.range = match;
        rows.push_back(std::move(row));
        return true;
    });
    // One row more than at the start means that only the group row was added. Cutting back to
    // `first` leaves the rows of earlier items untouched.
    if (!finished || rows.size() == first + 1)
        rows.resize(first);
    return finished;
}

int FindSearch::folderThreadCount() {
    // The lower bound of 1 keeps the count usable when Qt cannot tell the number of cores.
    return std::max(1, QThread::idealThreadCount());
}

FindSearch::Outcome FindSearch::run(const Request &request, const Cancelled &cancelled) {
    if (!request.folder.isEmpty())
        return runFolder(request, cancelled);
    Outcome outcome;
    if (!request.pattern) {
        // An invalid expression is reported only when there is some text to search; with nothing
        // but empty items the search just finishes without rows.
        const bool anyText = std::any_of(request.items.begin(), request.items.end(),
                                         [](const SearchItem &item) { return !item.string.isEmpty(); });
        outcome.kind = anyText ? Outcome::Kind::invalidPattern : Outcome::Kind::finished;
        return outcome;
    }
    TextMatcher matcher(request.pattern);
    for (const SearchItem &item : request.items) {
        if (!searchItem(item, matcher, request.options.onlyInSelection, cancelled, outcome.results)) {
            outcome.kind = Outcome::Kind::cancelled;
            // The items searched before the cancellation have already added their rows, so these
            // go too.
            outcome.results.clear();
            return outcome;
        }
    }
    for (const FindResult &row : outcome.results)
        outcome.matchCount += row.type == FindResult::FindType::result;
    return outcome;
}

FindSearch::Outcome FindSearch::runFolder(const Request &request, const Cancelled &cancelled) {
    Outcome outcome;
    const QStringList found = FolderEnumerator::filesUnder(request.folder, cancelled);
    // Tested before the list is used, because the enumeration takes the same cancel test and its
    // list may be incomplete.
    if (cancelled()) {
        outcome.kind = Outcome::Kind::cancelled;
        return outcome;
    }
    if (!request.pattern) {
        outcome.kind = found.isEmpty() ? Outcome::Kind::finished : Outcome::Kind::invalidPattern;
        return outcome;
    }
    QStringList names;
    names.reserve(found.size());
    for (const QString &path : found)
        names.push_back(QFileInfo(path).fileName());
    // Maps a position in the sorted order to an index in `found` and `names`. For the names b, a
    // it is {1, 0}, so slot 0 belongs to found[1]. `index` below is such a position.
    const std::vector<qsizetype> order = ItemOrder::sortedIndexes(names);

    // Each file's rows land in its own slot; the slots are joined in the items' order at the end.
    std::vector<std::vector<FindResult>> slots(order.size());
    // An entry is written by the one thread that drew its position and read after the join, so it
    // needs no lock. A slot with rows has its entry filled, as that happens before the matching.
    std::vector<struct stat> identities(order.size());
    FileClaims claims;
    FolderReadBudget budget(inFlightLimit);
    // Expressions that RE2's automaton runs with ICU's results search the files that suit it.
    const std::shared_ptr<const Re2Pattern> automaton =
        request.options.regularExpression ? Re2Pattern::make(request.string, request.options.ignoreCase) : nullptr;
    std::atomic<size_t> next = 0;
    std::atomic<bool> stopped = false;
    // The first true answer is remembered for all threads. Relaxed order is enough, as the flag
    // only tells them to quit and hands over no data. `cancelled` is called from several threads
    // at once.
    const Cancelled stop = [&] {
        if (stopped.load(std::memory_order_relaxed))
            return true;
        if (!cancelled())
            return false;
        stopped = true;
        return true;
    };
    auto work = [&] {
        TextMatcher matcher(request.pattern);
        // The atomic increment gives each position to exactly one thread.
        for (size_t index = next++; index < order.size() && !stop(); index = next++) {
            const QString &path = found[order[index]];
            std::optional<FolderFileReader::OpenFile> file =
                FolderFileReader::open(path, FileReader::maximumReadSize);
            if (!file || !claims.claim(file->status, index))
                continue;
            identities[index] = file->status;
            // Lives to the end of this pass of the loop, so it covers reading, decoding and
            // matching. It is given `stop` because a thread may have to wait here.
            const FolderReadBudget::Reservation reserved = budget.reserve(qint64(file->status.st_size), stop);
            SearchItem item;
            item.url = QUrl::fromLocalFile(path);
            item.name = names[order[index]];
            const std::optional<QByteArray> bytes = FolderFileReader::readBytes(*file, stop);
            if (!bytes)
                continue;
            // Stays without a value when the automaton is not used; past the next block a value
            // means at least one match.
            std::optional<std::vector<Range>> matched;
            if (automaton && automaton->suits(*bytes)) {
                matched = automaton->matches(*bytes, stop);
                if (!matched || matched->empty())
                    continue;
            }
            // With the automaton's matches, only a file that has some is made into text, for its rows.
            const std::optional<TextSnapshot> text = FolderFileReader::decode(*bytes);
            if (!text)
                continue;
            item.string = *text;
            if (matched) {
                appendRows(item, slots[index], [&](const std::function<bool(Range)> &add) {
                    // These ranges are applied to the decoded text as they are, so they have to
                    // count in its positions and not in bytes.
                    for (const Range &match : *matched)
                        add(match);
                    return true;
                });
                continue;
            }
            item.range = Range(0, item.string.length());
            searchItem(item, matcher, false, stop, slots[index]);
        }
    };
    // With 8 cores and 3 files this gives 3 threads: two helpers and the calling thread, which
    // works as well.
    const int threads = std::min<int>(folderThreadCount(), int(std::max<size_t>(1, order.size())));
    std::vector<std::thread> helpers;
    for (int i = 1; i < threads; ++i)
        helpers.emplace_back(work);
    work();
    // The helpers use the locals of this function by reference, so they must end before the slots
    // are read or the function returns.
    for (std::thread &helper : helpers)
        helper.join();
    if (stop()) {
        outcome.kind = Outcome::Kind::cancelled;
        return outcome;
    }
    for (size_t index = 0; index < slots.size(); ++index)
        if (!slots[index].empty() && !claims.owns(identities[index], index))
            slots[index].clear();
    size_t total = 0;
    for (const auto &slot : slots)
        total += slot.size();
    outcome.results.reserve(total);
    for (auto &slot : slots) {
        // A slot with rows has exactly one group row, so 4 rows stand for 3 matches.
        outcome.matchCount += qint64(slot.size()) - (slot.empty() ? 0 : 1);
        std::move(slot.begin(), slot.end(), std::back_inserter(outcome.results));
    }
    return outcome;
}
