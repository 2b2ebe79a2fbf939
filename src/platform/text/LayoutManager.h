#pragma once

#include "platform/core/Range.h"
#include "platform/text/AttributeDictionary.h"
#include "platform/text/AttributeRuns.h"
#include "platform/text/DisplayedParagraph.h"
#include "platform/text/GlyphStorage.h"
#include "platform/text/ParagraphHeightIndex.h"
#include "platform/text/ParagraphLayout.h"
#include "platform/text/TextStorageObserver.h"

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QTimer>
#include <QVector>
#include <functional>
#include <map>
#include <memory>

class GlyphGenerator;
class QPainter;
class TextContainer;
class TextLayoutView;
class Typesetter;

// Lays out a text storage in one text container, lazily, and draws it. Glyph index equals UTF-16
// index. The unit of layout is a paragraph of the rope, ended by any line terminator (U+2028 breaks
// the line exactly as a new paragraph would); when the glyph generator gives a paragraph's terminator
// a null glyph, or a control glyph the typesetter breaks no line at (a fold), the displayed paragraph
// goes on with the next stored one. Only what is asked for is laid out (what the view shows); a
// height index holds every stored paragraph's height, an estimate until the paragraph is laid out, so
// positions and the used rect need no full layout. A paragraph longer than segmentLength is laid out in
// segments, of which only those asked for are shaped, so a very long line costs what is shown of it.
//
// Points are container coordinates: y down, origin at the container's top-left corner.
// Main thread only.
class LayoutManager : public QObject, public TextStorageObserver {
    Q_OBJECT

public:
    static constexpr qint64 segmentLength = 8192;

    explicit LayoutManager(QObject *parent = nullptr);
    ~LayoutManager() override;

    // The storage: this manager joins it as one of its layout managers. replaceTextStorage moves every
    // layout manager of the current storage to the new one (or only this one when it has none yet).
    void replaceTextStorage(TextStorageBase *storage);

    // The one container; owned.
    TextContainer *textContainer() const noexcept { return m_container.get(); }
    void setTextContainer(std::unique_ptr<TextContainer> container);
    std::unique_ptr<TextContainer> takeTextContainer();
    // The view of the container, if any and still alive.
    TextLayoutView *firstTextView() const;
    // Called by the container when its width or padding changes: laid-out lines are stale (and the
    // heights too when lines wrap).
    void textContainerChangedGeometry(TextContainer *container);

    Typesetter *typesetter() const noexcept { return m_typesetter.get(); }
    void setTypesetter(std::unique_ptr<Typesetter> typesetter);
    GlyphGenerator *glyphGenerator() const noexcept { return m_glyphGenerator.get(); }
    void setGlyphGenerator(std::unique_ptr<GlyphGenerator> generator);

    bool allowsNonContiguousLayout() const override { return m_allowsNonContiguousLayout; }
    void setAllowsNonContiguousLayout(bool allows) override;
    // Without non-contiguous layout, laying out a range first lays out everything before it.
    bool hasNonContiguousLayout() const;
    // With background layout, idle turns of the main loop replace height estimates by laid-out heights,
    // for texts up to backgroundLayoutLimit units: laying out all of a longer one would keep a core
    // busy for as long as a minute, so it keeps the estimates of what has not been shown.
    static constexpr qint64 backgroundLayoutLimit = 2'000'000;
    bool backgroundLayoutEnabled() const noexcept { return m_backgroundLayoutEnabled; }
    void setBackgroundLayoutEnabled(bool enabled);

    // The font of characters without a font attribute.
    static QFont defaultFont();
    static qreal defaultLineHeightForFont(const QFont &font);

    // Glyphs.
    qint64 numberOfGlyphs() const;
    GlyphKind glyphKindAtIndex(qint64 glyphIndex);
    qint64 characterIndexForGlyphAtIndex(qint64 glyphIndex) const noexcept { return glyphIndex; }
    qint64 glyphIndexForCharacterAtIndex(qint64 characterIndex) const noexcept { return characterIndex; }
    Range glyphRangeForCharacterRange(Range characterRange, Range *actualCharacterRange) const;
    Range characterRangeForGlyphRange(Range glyphRange, Range *actualGlyphRange) const;
    void ensureGlyphsForGlyphRange(Range glyphRange);

    // Layout.
    void ensureLayoutForCharacterRange(Range characterRange);
    void ensureLayoutForGlyphRange(Range glyphRange) { ensureLayoutForCharacterRange(glyphRange); }
    void ensureLayoutForBoundingRect(QRectF bounds, TextContainer *container);
    // Marks the layout of the paragraphs holding characterRange stale; actualCharacterRange gets the
    // characters whose layout went.
    void invalidateLayoutForCharacterRange(Range characterRange, Range *actualCharacterRange);

    // The line fragment holding the glyph (as wide as the container) and the glyphs of that line.
    QRectF lineFragmentRectForGlyphAtIndex(qint64 glyphIndex, Range *effectiveGlyphRange);
    QRectF lineFragmentUsedRectForGlyphAtIndex(qint64 glyphIndex, Range *effectiveGlyphRange);
    // Where the glyph starts, relative to its line fragment's origin; y is the baseline.
    QPointF locationForGlyphAtIndex(qint64 glyphIndex);
    // For many glyphs in ascending order: each one's location (as above) and kind, looking up the
    // segment that holds a run of them once rather than for every glyph.
    struct GlyphPlace {
        QPointF location;
        GlyphKind kind = GlyphKind::null;
    };
    std::vector<GlyphPlace> placesForGlyphs(const std::vector<qint64> &ascendingGlyphIndexes);
    // The glyph under point and how far point lies through it; past a line's end its terminator (or
    // its last glyph), past the text's end the end. characterIndexForPoint gives the caret position.
    qint64 glyphIndexForPoint(QPointF point, TextContainer *container,
                              qreal *fractionOfDistanceThroughGlyph = nullptr);
    qint64 characterIndexForPoint(QPointF point, TextContainer *container,
                                  qreal *fractionOfDistanceBetweenInsertionPoints = nullptr);
    // The glyphs of the line fragments that meet bounds; lays them out.
    Range glyphRangeForBoundingRect(QRectF bounds, TextContainer *container);
    QRectF boundingRectForGlyphRange(Range glyphRange, TextContainer *container);
    // The rectangles covering a character range, one per line (for selections; for an empty range the
    // caret's line height at zero width). selectedCharacterRange is accepted for the platform's form.
    // Lays out what the range covers (a whole segment it covers needs none): ask for the shown part.
    QVector<QRectF> rectsForCharacterRange(Range characterRange, Range selectedCharacterRange,
                                           TextContainer *container);
    QSizeF attachmentSizeForGlyphAtIndex(qint64 glyphIndex);
    // The rectangle the text takes, from estimates where not laid out: (0, 0, widest laid-out line or
    // container width when wrapping, total height).
    QRectF usedRectForTextContainer(TextContainer *container);

    // Display.
    void invalidateDisplayForCharacterRange(Range characterRange);
    void invalidateDisplayForGlyphRange(Range glyphRange) { invalidateDisplayForCharacterRange(glyphRange); }
    // Fills the backgrounds (storage and temporary background colours) of glyphRange, the container
    // drawn at origin in painter's coordinates.
    virtual void drawBackgroundForGlyphRange(Range glyphRange, QPointF origin, QPainter *painter);
    // Draws the glyphs of glyphRange with the storage's fonts and colours, overlaid by the temporary
    // foreground colours, and the attachments' cells.
    virtual void drawGlyphsForGlyphRange(Range glyphRange, QPointF origin, QPainter *painter);

    // Temporary attributes: kept here, not in the storage; they move with edits and change drawing only.
    AttributeDictionary temporaryAttributesAtCharacterIndex(qint64 characterIndex,
                                                            Range *effectiveRange) const;
    QVariant temporaryAttribute(const QString &name, qint64 characterIndex, Range *effectiveRange) const;
    void setTemporaryAttributes(const QVariantMap &attributes, Range characterRange);
    void addTemporaryAttribute(const QString &name, const QVariant &value, Range characterRange);
    void addTemporaryAttributes(const QVariantMap &attributes, Range characterRange);
    void removeTemporaryAttribute(const QString &name, Range characterRange);

    // Told by the storage after each processed edit: moves temporary attributes and the height index,
    // drops the layout of invalidatedRange's paragraphs (an edit inside one segment of a very long one
    // relays that segment only) and invalidates their display, down to the end of the text when
    // characters changed. Overrides may widen invalidatedRange and call this.
    void processEditingForTextStorage(TextStorageBase *storage, int editMask, Range newCharacterRange,
                                      qint64 changeInLength, Range invalidatedRange) override;

Q_SIGNALS:
    // The characters whose drawing is stale; views repaint the rectangles they cover.
    void displayInvalidated(Range characterRange);
    // Line positions or the used rect changed (an edit, a new estimate corrected, a new container size).
    void layoutChanged();

private:
    // Where a character's segment lies: its displayed paragraph (by first stored paragraph), the
    // segment's laid-out layout, its first character and its origin in container coordinates.
    struct Location {
        qint64 storedParagraph = 0;
        DisplayedParagraph *paragraph = nullptr;
        std::size_t segment = 0;
        const ParagraphLayout *layout = nullptr;
        qint64 segmentStart = 0;
        QPointF origin;
    };

    void resetLayout();
    void updateEstimateMetrics();
    TextStorageBase *currentStorage();
    qint64 storedParagraphForCharacterIndex(qint64 characterIndex) const;
    qint64 characterIndexForStoredParagraph(qint64 storedParagraph) const;
    qint64 terminatorStart(qint64 storedParagraph) const;
    // Whether a stored paragraph's terminator, of the given glyph kind, ends its displayed paragraph:
    // not when hidden, nor when it is a control (a fold's first character) that breaks no line.
    bool terminatorEndsDisplayedParagraph(qint64 terminator, GlyphKind kind);
    qreal estimatedHeight(qint64 length) const;
    std::vector<ParagraphHeightIndex::Entry> estimatesForStoredParagraphs(qint64 first, qint64 last) const;
    // Estimates of stored paragraphs [first, last] in place of `removed` heights from first.
    void replaceWithEstimates(qint64 first, qint64 removed, qint64 last);
    std::vector<DisplayedParagraph::Segment>
    segmentsForRange(Range characterRange, const std::vector<ParagraphLayout::GlyphRun> &glyphRuns) const;
    qint64 displayedStartForStoredParagraph(qint64 storedParagraph);
    DisplayedParagraph *displayedParagraphForStoredParagraph(qint64 storedParagraph);
    const ParagraphLayout *ensureSegmentLayout(qint64 storedParagraph, DisplayedParagraph *paragraph,
                                               std::size_t segment);
    void updateHeight(qint64 storedParagraph, DisplayedParagraph *paragraph);
    void evictLayouts(qint64 keepStoredParagraph);
    qreal yForStoredParagraph(qint64 storedParagraph);
    void ensureContiguousLayoutBefore(qint64 storedParagraph);
    Location locate(qint64 characterIndex);
    Location locateAtPoint(QPointF point);
    Location segmentLocation(qint64 storedParagraph, DisplayedParagraph *paragraph, std::size_t segment,
                             qreal paragraphTop);
    qint64 indexForPoint(QPointF point, TextContainer *container, qreal *fraction, bool caret);
    QRectF fragmentRect(qint64 glyphIndex, Range *effectiveGlyphRange, bool used);
    // A segment a range meets, and the part of the range in it (offsets from the segment's start).
    struct SegmentVisit {
        qint64 storedParagraph;
        DisplayedParagraph *paragraph;
        std::size_t segment;
        qreal paragraphTop;
        Range local;
    };
    void forEachSegmentInRange(Range glyphRange, const std::function<void(const SegmentVisit &)> &visit);
    bool editInsideSegment(qint64 storedParagraph, Range newCharacterRange, qint64 changeInLength,
                           Range invalidatedRange);
    bool appendToParagraph(qint64 storedParagraph, Range newCharacterRange, qint64 changeInLength);
    void backgroundLayoutStep();
    void
    changeTemporaryAttributes(Range characterRange,
                              const std::function<AttributeDictionary(const AttributeDictionary &)> &change);

    // The storage the layout state describes.
    QPointer<TextStorageBase> m_knownStorage;
    std::unique_ptr<TextContainer> m_container;
    std::unique_ptr<Typesetter> m_typesetter;
    std::unique_ptr<GlyphGenerator> m_glyphGenerator;
    bool m_allowsNonContiguousLayout = true;
    bool m_backgroundLayoutEnabled = false;
    AttributeRuns m_temporaryAttributes;
    std::unique_ptr<ParagraphHeightIndex> m_heights;
    // Laid-out displayed paragraphs by their first stored paragraph; few (what was shown recently).
    std::map<qint64, std::unique_ptr<DisplayedParagraph>> m_paragraphs;
    bool m_wrapsLines = false;
    qreal m_lineHeight = 0;
    qreal m_characterWidth = 0;
    // The widest displayed paragraph seen (laid out or estimated), for the used rect without wrapping.
    qreal m_maximumWidth = 0;
    qint64 m_backgroundNext = 0;
    QTimer m_backgroundTimer;
};
