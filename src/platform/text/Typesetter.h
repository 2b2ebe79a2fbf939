#pragma once

#include "platform/core/Range.h"
#include "platform/text/ParagraphLayout.h"

#include <QPointF>
#include <memory>

class LayoutManager;
class TextContainer;
class TextStorageBase;

// What the typesetter does with a control glyph.
enum class ControlCharacterAction {
    zeroAdvancement = 1,
    whitespace = 2,
    horizontalTab = 4,
    lineBreak = 8,
    paragraphBreak = 16,
};

// Lays out one piece of text (a displayed paragraph or a segment of a very long one) with QTextLayout:
// fonts from the storage's attributes, tabs from the paragraph style's interval, wrapping at the
// container's width unless it is unlimited, attachments as wide as their cell's frame. Replaceable:
// subclasses override the two virtuals below. Main thread; not re-entrant per instance.
class Typesetter {
public:
    Typesetter() = default;
    Typesetter(const Typesetter &) = delete;
    Typesetter &operator=(const Typesetter &) = delete;
    virtual ~Typesetter();

    // Lays out characterRange of layoutManager's storage for container, with the glyphs (non-normal
    // runs, offsets from characterRange's start) that the layout manager generated for it.
    std::unique_ptr<ParagraphLayout> layoutCharacterRange(LayoutManager *layoutManager,
                                                          TextContainer *container, Range characterRange,
                                                          std::vector<ParagraphLayout::GlyphRun> glyphRuns);

    // The action for the control glyph at characterIndex: paragraph terminators break the paragraph,
    // U+2028 and U+0085 the line, a tab advances to the next stop, other controls take no room.
    virtual ControlCharacterAction actionForControlCharacterAtIndex(qint64 characterIndex);

    // Whether the control glyph at characterIndex of layoutManager's storage ends the line, by its
    // action; the layout manager asks it of a paragraph's terminator to find where a displayed
    // paragraph ends (a folded terminator that takes no room does not end it). The accessors give the
    // manager, its container and storage meanwhile; paragraphCharacterRange is not set.
    bool controlCharacterBreaksLine(LayoutManager *layoutManager, qint64 characterIndex);

    // The distance from the top of the line fragment holding glyphIndex to its baseline.
    static qreal baselineOffsetInLayoutManager(LayoutManager *layoutManager, qint64 glyphIndex);

    // The piece being laid out; valid inside layoutParagraphAtPoint (and controlCharacterBreaksLine).
    LayoutManager *layoutManager() const noexcept { return m_layoutManager; }
    TextContainer *currentTextContainer() const noexcept { return m_container; }
    TextStorageBase *attributedString() const noexcept { return m_attributedString; }
    Range paragraphCharacterRange() const noexcept { return m_range; }

protected:
    // Lays out the current piece with its first line fragment at *lineFragmentOrigin, which then moves
    // below the last line. An override may run code around the inherited call.
    virtual void layoutParagraphAtPoint(QPointF *lineFragmentOrigin);

private:
    LayoutManager *m_layoutManager = nullptr;
    TextContainer *m_container = nullptr;
    TextStorageBase *m_attributedString = nullptr;
    Range m_range;
    std::vector<ParagraphLayout::GlyphRun> m_glyphRuns;
    std::unique_ptr<ParagraphLayout> m_result;
};
