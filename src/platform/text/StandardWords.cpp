/*
 * Loads the stems of a Hunspell word file in the background and answers prefix queries from the
 * sorted result. load starts a background task that parses the file, then a main-thread task that
 * stores the words, marks them loaded and runs the waiting callbacks. Both tasks share ownership
 * of State, so they can finish after the StandardWords object has gone. whenLoaded does not start
 * the reading itself: callbacks wait until load has been called.
 */
#include "platform/text/StandardWords.h"

#include "platform/core/Dispatch.h"
#include "platform/text/SpellChecker.h"

#include <QFile>
#include <QPointer>
#include <QTextCodec>
#include <algorithm>
#include <vector>

namespace {
// A word file larger than any real dictionary is not read.
constexpr qint64 largestWordFile = 64 << 20;

// The encoding the affix file names in its SET line; UTF-8 when it names none.
QTextCodec *dictionaryCodec(const QString &affixPath) {
    QFile affix(affixPath);
    if (affix.open(QIODevice::ReadOnly)) {
        // The search ends after 200 lines, or at the first SET line even when Qt does not know the
        // encoding it names.
        for (int line = 0; line < 200 && !affix.atEnd(); ++line) {
            const QByteArray text = affix.readLine().trimmed();
            if (text.startsWith("SET ")) {
                if (QTextCodec *codec = QTextCodec::codecForName(text.mid(4).trimmed()))
                    return codec;
                break;
            }
        }
    }
    return QTextCodec::codecForName("UTF-8");
}

// The stems of a Hunspell word file: its first line is a count, each other line a word with its
// affix flags after "/" and its morphology after white space.
QStringList readWords(const QString &base) {
    QFile file(base + QStringLiteral(".dic"));
    if (!file.open(QIODevice::ReadOnly) || file.size() > largestWordFile)
        return {};
    QTextCodec *codec = dictionaryCodec(base + QStringLiteral(".aff"));
    const QByteArray data = file.readAll();
    QStringList words;
    const char *units = data.constData();
    // Skips the count line. Without any newline indexOf gives -1, start becomes 0 and the loop
    // does not run.
    int start = data.indexOf('\n') + 1;
    while (start > 0 && start < data.size()) {
        int end = data.indexOf('\n', start);
        if (end < 0)
            end = data.size();
        int stop = start;
        // Keeps the bytes before the flags or morphology: "walk/DGS" yields "walk". An empty line
        // leaves stop equal to start and adds nothing.
        while (stop < end && units[stop] != '/' && units[stop] != '\t' && units[stop] != ' ' &&
               units[stop] != '\r')
            ++stop;
        if (stop > start)
            words.append(codec->toUnicode(units + start, stop - start));
        start = end + 1;
    }
    // withPrefix searches by halves, so it depends on this order; unique also needs it, as it
    // removes only neighbouring duplicates.
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}
} // namespace

struct StandardWords::State {
    bool started = false;
    bool loaded = false;
    QStringList words;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> waiting;
};

StandardWords &StandardWords::shared() {
    static StandardWords words(SpellChecker::dictionaryBase(SpellChecker::sharedLanguage()));
    return words;
}

StandardWords::StandardWords(const QString &dictionaryBase)
    : m_base(dictionaryBase)
    , m_state(std::make_shared<State>()) {}

StandardWords::~StandardWords() = default;

void StandardWords::load() {
    if (m_state->started)
        return;
    m_state->started = true;
    Background([state = m_state, base = m_base] {
        QStringList words = base.isEmpty() ? QStringList() : readWords(base);
        // The words are handed over on the main thread, where withPrefix reads them, so State
        // needs no lock.
        Main([state, words = std::move(words)]() mutable {
            state->words = std::move(words);
            state->loaded = true;
            // The list is emptied before any callback runs, so a callback may call whenLoaded
            // again without disturbing this loop. Callbacks whose owner was destroyed in the
            // meantime are skipped.
            for (auto &[owner, fn] : std::exchange(state->waiting, {})) {
                if (owner)
                    fn();
            }
        });
    });
}

bool StandardWords::isLoaded() const {
    return m_state->loaded;
}

void StandardWords::whenLoaded(QObject *owner, std::function<void()> fn) {
    // Posted rather than called directly, so fn runs in a later turn in this case too.
    if (m_state->loaded)
        Main(owner, std::move(fn));
    else
        m_state->waiting.emplace_back(owner, std::move(fn));
}

QStringList StandardWords::withPrefix(const QString &prefix) const {
    QStringList found;
    const QStringList &words = m_state->words;
    // In sorted order the words sharing a prefix lie side by side, starting at the first word not
    // less than it. For "car" in car, card, care, cat the scan starts at car, skips it as no
    // longer than the prefix, takes card and care, and stops at cat.
    for (auto it = std::lower_bound(words.begin(), words.end(), prefix);
         it != words.end() && it->startsWith(prefix); ++it) {
        if (it->size() > prefix.size())
            found.append(*it);
    }
    return found;
}
