/*
 * Gathers replacements in coordinates of the original text and applies none of them until edit()
 * joins them. Mapping walks the changes from the front and sums how far the earlier ones shift
 * what follows. That works only because replace() demands rising positions.
 */
#include "pavisk/EditList.h"

#include <QtGlobal>

void EditList::replace(qint64 position, qint64 length, const QString &text) {
    Q_ASSERT(position >= 0 && length >= 0 && position + length <= m_text.size());
    // Touching is allowed: a change may begin exactly where the last one ended.
    Q_ASSERT(m_changes.isEmpty() || m_changes.last().position + m_changes.last().length <= position);
    if (m_text.mid(position, length) == text)
        return;
    m_changes.append({position, length, text});
}

qint64 EditList::editedLength() const noexcept {
    qint64 length = m_text.size();
    for (const Change &change : m_changes)
        length += change.text.size() - change.length;
    return length;
}

qint64 EditList::map(qint64 position, bool afterInsertion) const noexcept {
    qint64 delta = 0;
    for (const Change &change : m_changes) {
        const qint64 start = change.position + delta;
        if (position < change.position)
            break;
        // Tested before the next condition, which would otherwise send the start of a replaced
        // span behind the new text when `afterInsertion` is set.
        if (position == change.position && change.length > 0)
            return start;
        if (position < change.position + change.length || (position == change.position && change.length == 0))
            return afterInsertion ? start + change.text.size() : start;
        // The change lies wholly before the position: with 3 to 6 removed, position 8 maps to 5.
        delta += change.text.size() - change.length;
    }
    return position + delta;
}

Range EditList::mapSelection(Range selection) const noexcept {
    if (selection.length == 0) {
        const qint64 caret = map(selection.location, true);
        return {caret, 0};
    }
    const qint64 start = map(selection.location, false);
    return {start, std::max<qint64>(0, map(selection.end(), true) - start)};
}

std::optional<TextEdit> EditList::edit(Range selection) const {
    if (m_changes.isEmpty())
        return std::nullopt;
    const qint64 first = m_changes.first().position;
    const qint64 last = m_changes.last().position + m_changes.last().length;
    QString replacement;
    qint64 copied = first;
    for (const Change &change : m_changes) {
        // One range covers all changes, so the unchanged text between two of them has to be copied
        // into the replacement.
        replacement += m_text.mid(copied, change.position - copied);
        replacement += change.text;
        copied = change.position + change.length;
    }
    return TextEdit{{first, last - first}, replacement, selection};
}
