#pragma once

#include "pavisk/IncrementalCounts.h"
#include "platform/core/Operation.h"
#include "platform/core/Range.h"
#include "platform/text/TextSnapshot.h"

#include <QList>
#include <QString>

// One count of the status bar: on a worker thread it builds the status text for a snapshot of a
// pane's text and its selected ranges, taken on the main thread, counting the whole text again
// only where it changed since the last count. It reads nothing else: the parts
// that the settings switch on are fixed when the count is made. Each part stands only when the
// operation was not cancelled before it.
class StatusOperation final : public Operation {
public:
    // Which optional parts the text gets ("StatusBarPosition", "StatusBarWords").
    struct Parts {
        bool position = false;
        bool words = true;

        // The settings of the moment.
        static Parts current();
    };

    // Between the parts of the status text: two spaces, a middle dot, two spaces.
    static const QString betweenString;

    // The whole text's counts come from `counts`, which says what changed since the last count.
    StatusOperation(TextSnapshot text, QList<Range> selectionArray, Parts parts,
                    IncrementalCounts::Request counts = {});

    const TextSnapshot &text() const noexcept { return m_text; }
    const Parts &parts() const noexcept { return m_parts; }
    // The whole text's counts, once the operation has finished uncancelled.
    const std::optional<TextCounter::Counts> &wholeCounts() const noexcept { return m_wholeCounts; }
    const QList<Range> &selectionArray() const noexcept { return m_selectionArray; }
    // "" until the count has run; read it only once the operation has finished.
    const QString &statusBarString() const noexcept { return m_statusBarString; }

protected:
    void main() override;

private:
    const TextSnapshot m_text;
    const QList<Range> m_selectionArray;
    const Parts m_parts;
    const IncrementalCounts::Request m_counts;
    std::optional<TextCounter::Counts> m_wholeCounts;
    QString m_statusBarString;
};
