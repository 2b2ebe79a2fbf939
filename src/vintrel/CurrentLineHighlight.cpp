/*
 * Paints a background over the selection's lines and keeps the remembered range in step with the
 * text. Both update and clear end in paint, which takes the old range off before adding the new
 * one. That removal relies on the remembered range, so textEdited must hear of each edit before
 * the next paint.
 */
#include "pavisk/Defaults.h"
#include "pavisk/Prefs.h"
#include "pavisk/PrefsForms.h"
#include "platform/text/AttributeName.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextStorageBase.h"
#include "platform/text/TextView.h"
#include "vintrel/CurrentLineHighlight_p.h"

CurrentLineHighlight::CurrentLineHighlight(TextView *view)
    : m_view(view) {}

void CurrentLineHighlight::update() {
    TextStorageBase *storage = m_view ? m_view->textStorage() : nullptr;
    if (!storage || !Defaults().boolForKey(Prefs::highlightLine)) {
        clear();
        return;
    }
    paint(storage->string().lineRangeForRange(m_view->selectedRange()));
}

void CurrentLineHighlight::clear() {
    paint(Range());
}

void CurrentLineHighlight::paint(Range lines) {
    LayoutManager *manager = m_view ? m_view->layoutManager() : nullptr;
    // With no layout manager there is nothing to remove from, so the range is just forgotten.
    if (!manager) {
        m_painted = Range();
        return;
    }
    // A selection that stays within the same lines costs nothing here.
    if (lines == m_painted)
        return;
    if (m_painted.length > 0)
        manager->removeTemporaryAttribute(AttributeName::backgroundColor, m_painted);
    m_painted = lines;
    if (lines.length > 0)
        manager->addTemporaryAttribute(AttributeName::backgroundColor,
                                       Prefs::color(Defaults().colorArrayForKey(Prefs::Color::highlightLine)),
                                       lines);
}

void CurrentLineHighlight::textEdited(Range range, qint64 changeInLength) {
    const qint64 oldEnd = range.end() - changeInLength;
    // An edit starting at or past the painted end moves nothing.
    if (m_painted.length == 0 || m_painted.end() <= range.location)
        return;
    if (m_painted.location >= oldEnd) {
        m_painted.location += changeInLength;
        return;
    }
    // The edit touched the painted lines: what was painted now lies within both.
    const qint64 start = std::min(m_painted.location, range.location);
    // Inserting 3 characters at 15 into painted [10, 20) gives max(23, 18), so [10, 23).
    m_painted = Range(start, std::max(m_painted.end() + changeInLength, range.end()) - start);
}
