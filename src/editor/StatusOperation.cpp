/*
 * Builds the status bar's text from a snapshot of the document and the selections given to the
 * constructor. main() counts the whole text first, then adds the selection, position and words
 * parts as they apply, checking for cancellation along the way. The results are stored only at the
 * end, so a cancelled run publishes no partial text.
 */
#include "editor/StatusOperation.h"

#include "app/AppPrefs.h"
#include "pavisk/Defaults.h"
#include "pavisk/TextCounter.h"
#include "platform/core/Localized.h"

const QString StatusOperation::betweenString = QStringLiteral("  \u00b7  ");

StatusOperation::Parts StatusOperation::Parts::current() {
    return {Defaults().boolForKey(Prefs::StatusBar::position),
            Defaults().boolForKey(Prefs::StatusBar::words)};
}

StatusOperation::StatusOperation(TextSnapshot text, QList<Range> selectionArray, Parts parts,
                                 IncrementalCounts::Request counts)
    : m_text(std::move(text))
    , m_selectionArray(std::move(selectionArray))
    , m_parts(parts)
    , m_counts(std::move(counts)) {}

void StatusOperation::main() {
    if (isCancelled())
        return;
    const qint64 length = m_text.length();
    const auto cancelled = [this] { return isCancelled(); };
    TextCounter counter;
    // The words of the whole text are counted in the same pass as its characters.
    const std::optional<TextCounter::Counts> whole = IncrementalCounts::count(counter, m_counts, m_text, cancelled);
    if (!whole)
        return;
    QString status = LFString(QStringLiteral("Characters: %@"), LInt(whole->characters));

    // The first range alone decides whether the selection part appears; the loop then adds up all
    // ranges.
    if (!m_selectionArray.isEmpty() && m_selectionArray.first().length != 0) {
        TextCounter::Counts selected;
        for (const Range range : m_selectionArray) {
            if (isCancelled())
                return;
            // Empty ranges and those reaching past the snapshot's end are left out of the sums.
            if (range.length < 1 || range.end() > length)
                continue;
            const std::optional<TextCounter::Counts> counts = counter.count(m_text, range, true, cancelled);
            if (!counts)
                return;
            selected.characters += counts->characters;
            selected.words += counts->words;
        }
        status += betweenString + LFString(QStringLiteral("Selection: %@ - %@"), LInt(selected.characters),
                                           LInt(selected.words));
    }

    if (m_parts.position) {
        if (isCancelled())
            return;
        Range caret = m_selectionArray.isEmpty() ? Range() : m_selectionArray.first();
        // The caret is fitted to the snapshot before its line is looked up. With a length of 10, a
        // caret at 12 moves to 9, and a range of 5 units at 8 is cut to 2; an empty text gives the
        // default range.
        if (caret.location > length)
            caret = length > 0 ? Range(length - 1, caret.length) : Range();
        if (caret.end() > length)
            caret.length = length - caret.location;
        const qint64 lineStart = m_text.lineRangeForRange(caret).location;
        status += betweenString + LFString(QStringLiteral("Position: %@ - %@"),
                                           LInt(caret.location - lineStart), LInt(caret.location));
    }

    if (m_parts.words) {
        if (isCancelled())
            return;
        // Uses the count already made for the characters, so this part costs no second pass.
        status += betweenString + LFString(QStringLiteral("Words: %@"), LInt(whole->words));
    }
    m_statusBarString = status;
    m_wholeCounts = whole;
}
