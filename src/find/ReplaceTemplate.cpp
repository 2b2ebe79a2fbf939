/*
 * Turns a replacement into a template once, then fills that template for each match. Both passes
 * read backslash pairs, so the first keeps the pairs it does not translate whole for the second.
 */
#include "find/ReplaceTemplate.h"

ReplaceTemplate::ReplaceTemplate(const QString &replacement) {
    m_template.reserve(replacement.size());
    for (int i = 0; i < replacement.size(); ++i) {
        const QChar unit = replacement[i];
        if (unit != u'\\' || i + 1 == replacement.size()) {
            m_template += unit;
            continue;
        }
        const QChar next = replacement[++i];
        if (next == u'n')
            m_template += u'\n';
        else if (next == u'r')
            m_template += u'\r';
        else if (next == u't')
            m_template += u'\t';
        else
            m_template += QStringView(replacement).mid(i - 1, 2); // for the template: \\ and \$ stay
    }
}

QString ReplaceTemplate::expand(const TextSnapshot &text, const TextMatch &match) const {
    QString result;
    const qsizetype groups = qsizetype(match.groups.size());
    for (int i = 0; i < m_template.size(); ++i) {
        const QChar unit = m_template[i];
        if (unit == u'\\' && i + 1 < m_template.size()) {
            result += m_template[++i];
            continue;
        }
        // A number that names no group leaves the $ as text; a match found without its groups
        // leaves every $ so.
        if (unit != u'$' || i + 1 == m_template.size() || !m_template[i + 1].isDigit() ||
            m_template[i + 1].digitValue() >= groups) {
            result += unit;
            continue;
        }
        qsizetype group = m_template[++i].digitValue();
        // Takes another digit only while the number still names a group: with groups 0 to 11, $11
        // is group 11, but $12 is group 1 followed by a 2.
        while (i + 1 < m_template.size() && m_template[i + 1].isDigit() &&
               group * 10 + m_template[i + 1].digitValue() < groups)
            group = group * 10 + m_template[++i].digitValue();
        const Range range = match.groups[size_t(group)];
        if (!range.isNotFound())
            result += text.substring(range);
    }
    return result;
}
