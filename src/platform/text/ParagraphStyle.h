#pragma once

#include <QMetaType>
#include <QtGlobal>

// The value of the paragraph-style attribute: how the typesetter places tabs in a paragraph. Read from
// the paragraph's first character. A value type; equal styles compare equal inside attribute dictionaries.
class ParagraphStyle {
public:
    // The interval of the platform's default style: a tab stop every 28 points.
    static constexpr qreal standardTabInterval = 28.0;

    ParagraphStyle();

    // The distance between implicit tab stops, in points; 0 or less uses standardTabInterval.
    qreal defaultTabInterval() const noexcept { return m_defaultTabInterval; }
    void setDefaultTabInterval(qreal interval) noexcept { m_defaultTabInterval = interval; }
    // The interval the typesetter applies.
    qreal effectiveTabInterval() const noexcept {
        return m_defaultTabInterval > 0 ? m_defaultTabInterval : standardTabInterval;
    }

    friend bool operator==(const ParagraphStyle &a, const ParagraphStyle &b) noexcept {
        return a.m_defaultTabInterval == b.m_defaultTabInterval;
    }
    friend bool operator!=(const ParagraphStyle &a, const ParagraphStyle &b) noexcept { return !(a == b); }

private:
    qreal m_defaultTabInterval = standardTabInterval;
};

Q_DECLARE_METATYPE(ParagraphStyle)
