#pragma once

#include "platform/core/Range.h"

#include <QPointer>

class TextView;

// The current-line highlight of one text view: a temporary background colour over the lines of
// the selection, on the view's layout manager. It remembers what it painted so that moving it
// clears exactly that; the caller reports text edits so the remembered range moves with the text
// as the layout manager's attributes do.
class CurrentLineHighlight {
public:
    explicit CurrentLineHighlight(TextView *view);

    // Paints the lines of the selection when the highlight setting is on, clears it otherwise.
    void update();
    void clear();
    // Characters [range.location, range.end() - changeInLength) became `range`.
    void textEdited(Range range, qint64 changeInLength);

private:
    void paint(Range lines);

    QPointer<TextView> m_view;
    Range m_painted;
};
