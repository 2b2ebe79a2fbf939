#pragma once

#include "platform/core/Range.h"
#include "platform/text/GlyphStorage.h"
#include "platform/text/TextAttachment.h"

#include <QRectF>
#include <QTextLayout>
#include <QVector>
#include <vector>

class QPainter;

// One piece of text as the typesetter laid it out: a displayed paragraph, or one segment of a very long
// one. Offsets are UTF-16 offsets from the start of the piece; points are relative to the piece's
// top-left corner, y down. Line fragments span the container's width; the text starts after the line
// fragment padding. Characters with null glyphs, line terminators and zero-advance controls have no
// unit in the display text that QTextLayout shapes; an attachment is one unit as wide as its cell.
class ParagraphLayout {
public:
    // A run of glyphs of one kind other than normal.
    struct GlyphRun {
        qint64 offset;
        qint64 length;
        GlyphKind kind;
    };
    // A run of characters without a display unit; hidden runs (null glyphs) keep a caret after them.
    struct RemovedRun {
        qint64 offset;
        qint64 length;
        bool hidden;
    };
    struct Attachment {
        qint64 offset;
        TextAttachment attachment;
        QRectF frame; // relative to the piece, in the line of the attachment
    };

    // Filled by the typesetter: the piece's length, its glyph runs (sorted, non-normal only), the
    // display text and the characters it leaves out (sorted).
    ParagraphLayout(qint64 length, std::vector<GlyphRun> glyphRuns, QString displayText,
                    std::vector<RemovedRun> removedRuns);
    ParagraphLayout(const ParagraphLayout &) = delete;
    ParagraphLayout &operator=(const ParagraphLayout &) = delete;

    QTextLayout &textLayout() noexcept { return m_layout; }
    const QTextLayout &textLayout() const noexcept { return m_layout; }
    void addAttachment(Attachment attachment) { m_attachments.push_back(std::move(attachment)); }
    // Set by the typesetter once the lines are made: the fragment width and the text's left padding.
    void setGeometry(qreal lineFragmentWidth, qreal padding, qreal height);

    qint64 length() const noexcept { return m_length; }
    qreal height() const noexcept { return m_height; }
    qreal lineFragmentWidth() const noexcept { return m_lineFragmentWidth; }
    qreal padding() const noexcept { return m_padding; }
    // The width the text uses, padding at both ends included.
    qreal usedWidth() const;

    GlyphKind glyphKindAt(qint64 offset) const { return glyphKindIn(m_glyphRuns, offset); }
    // The kind at offset in sorted runs (normal where no run is).
    static GlyphKind glyphKindIn(const std::vector<GlyphRun> &runs, qint64 offset);
    const std::vector<GlyphRun> &glyphRuns() const noexcept { return m_glyphRuns; }
    const Attachment *attachmentAt(qint64 offset) const;
    const std::vector<Attachment> &attachments() const noexcept { return m_attachments; }

    // Offsets and display units. A character without a unit maps to the unit after it; a caret
    // position (display index) maps back to the offset before removed characters, except hidden
    // ones, which it skips: the caret after a fold's placeholder is at the fold's end.
    int displayIndexForOffset(qint64 offset) const;
    qint64 offsetForDisplayIndex(int displayIndex) const;
    // The display units of a character range.
    std::pair<int, int> displayRange(Range range) const;

    int lineCount() const { return m_layout.lineCount(); }
    int lineForOffset(qint64 offset) const;
    QRectF lineFragmentRect(int line) const;
    QRectF lineFragmentUsedRect(int line) const;
    Range lineCharacterRange(int line) const;
    // Distance from the line fragment's top to its baseline.
    qreal baselineOffset(int line) const;

    // Where the glyph at offset starts, relative to its line fragment's origin (y is the baseline).
    QPointF locationForOffset(qint64 offset) const;
    // The offset of the glyph nearest to point and, when fraction is given, how far point lies through
    // it (0 to 1). Points above the piece hit its first line, below it its last.
    qint64 offsetForPoint(QPointF point, qreal *fraction) const;
    // The caret position nearest to point (between glyphs) and how far point lies between the two
    // caret positions around it.
    qint64 caretOffsetForPoint(QPointF point, qreal *fraction) const;
    // The rectangles that cover range, one per line it touches (a caret rectangle for an empty range).
    QVector<QRectF> rectsForRange(Range range) const;

    // Draws the glyphs of the lines that meet clip (piece coordinates) at origin in the painter's pen,
    // with colour overrides given in display units (sorted, not overlapping). Attachments are drawn by
    // the layout manager.
    void draw(QPainter *painter, QPointF origin, const QVector<QTextLayout::FormatRange> &overrides,
              QRectF clip) const;

private:
    // The display line holding a y (the first above, the last below).
    int lineForY(qreal y) const;
    // The character of display unit displayIndex (after the characters removed before it).
    qint64 offsetForUnit(int displayIndex) const;
    // Characters removed before offset.
    qint64 removedBefore(qint64 offset) const;

    qint64 m_length;
    std::vector<GlyphRun> m_glyphRuns;
    std::vector<RemovedRun> m_removedRuns;
    std::vector<Attachment> m_attachments;
    QTextLayout m_layout;
    qreal m_lineFragmentWidth = 0;
    qreal m_padding = 0;
    qreal m_height = 0;
};
