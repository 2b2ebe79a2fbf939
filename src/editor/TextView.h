#pragma once

#include "app/EditorTextView.h"
#include "pavisk/BasicTextView.h"
#include "pavisk/StructureUniChar.h"

#include <QColor>
#include <QString>
#include <array>
#include <optional>

class QAction;
class Syntax;

namespace Editor {

// The editor's text view, one per editor pane: it follows the font, colour, tab-width and
// page-guide settings, indents new lines, re-indents a typed closing brace, inserts soft tabs and
// shifts blocks, matches brackets on double-click, draws the page guide, offers the snippets in
// its context menu and keeps its spelling and substitution switches in the settings. Every
// behaviour reads its settings when it runs. Comments and strings are known only by the colour
// the syntax colouring put on the layout manager. Main thread only.
class TextView : public BasicTextView, public EditorTextView {
    Q_OBJECT
public:
    // The bracket pairs that a double-click matches: closing brackets look backwards, opening ones
    // forwards.
    static const std::array<StructureUniChar, 8> structureUniChars;

    explicit TextView(QWidget *parent = nullptr);
    ~TextView() override;

    // Set-up once the view sits in its pane: fonts, colours, inset, switches, tab stops, page guide
    // and selected-text colour from the settings; from then on it follows the settings.
    void awakeFromNib();

    // The x of the page guide in the view's coordinates; 80 until the view computes it.
    double pageGuideX() const { return m_pageGuideX.value_or(80.0); }
    void setPageGuideX(double x) { m_pageGuideX = x; }
    // The colour every text view draws its page guide in: the text colour at a quarter of its alpha.
    static QColor pageGuideColor() { return s_pageGuideColor; }

    // What a change of the setting `keyPath` does to the view; other keys change nothing.
    void observeValueForKeyPath(const QString &keyPath);

    // Closing-brace re-indentation for a typed "}", else typing as usual.
    void insertText(const QString &text, Range replacementRange) override;
    Range selectionRangeForProposedRange(Range proposed, SelectionGranularity granularity) override;
    // Goes to the previous document for a positive delta (horizontal, else vertical), to the next
    // one otherwise; nothing with "MultiTouchGestures" off.
    void swipeWithEvent(QPointF delta);
    QMenu *menuForEvent(const QPoint &position) override;
    QString accessibilityLabel() const override;

    // Process-wide: true until the first fold anywhere; while true nothing treats the folding
    // attribute as present.
    static bool ignoreFoldingAttributes();

    // Folding: views of the text made of the folding attribute. They change no character, register
    // no undo step and mark nothing edited; each needs the view's syntax object, made for the
    // document whose text it shows (none: nothing happens). Fold folds the selected ranges and puts the
    // caret after the last; unfold removes every fold from two characters before the caret on;
    // unfoldAll removes every fold and selects what they covered; unfoldCharacterAtIndex removes
    // the fold holding index and selects it (false when there was none).
    Q_INVOKABLE void fold();
    Q_INVOKABLE void unfold();
    Q_INVOKABLE void unfoldAll();
    bool unfoldCharacterAtIndex(qint64 index);

    // Once the view has folded, a final caret among a fold's hidden characters moves to the fold's
    // end (downstream) or start (upstream).
    void setSelectedRanges(const QList<Range> &ranges, SelectionAffinity affinity,
                           bool stillSelecting) override;
    using BasicTextView::setSelectedRanges;
    // Stores the attributes without the folding attribute once the view has folded, so typed text
    // never joins a fold.
    void setTypingAttributes(const QVariantMap &attributes) override;

    // As the application core reaches the pane's text view.
    QWidget *view() override { return this; }
    TextSnapshot sharedText() const override;
    Range selectedRange() const override { return BasicTextView::selectedRange(); }
    bool insertTextAsOneStep(const QString &text, Range range, bool newLine) override;

public Q_SLOTS:
    void insertNewline(QObject *sender = nullptr) override;
    void insertTab(QObject *sender = nullptr) override;
    // At a fold's edge a deletion unfolds the fold first (its text becomes the selection), so
    // hidden text is never deleted unseen.
    void deleteBackward(QObject *sender = nullptr) override;
    void deleteForward(QObject *sender = nullptr) override;
    void deleteWordBackward(QObject *sender = nullptr) override;
    void deleteWordForward(QObject *sender = nullptr) override;

    void toggleAutomaticDashSubstitution(QObject *sender = nullptr) override;
    void toggleAutomaticDataDetection(QObject *sender = nullptr) override;
    void toggleAutomaticLinkDetection(QObject *sender = nullptr) override;
    void toggleAutomaticQuoteSubstitution(QObject *sender = nullptr) override;
    void toggleAutomaticSpellingCorrection(QObject *sender = nullptr) override;
    void toggleAutomaticTextReplacement(QObject *sender = nullptr) override;
    void toggleContinuousSpellChecking(QObject *sender = nullptr) override;
    void toggleGrammarChecking(QObject *sender = nullptr) override;
    void toggleSmartInsertDelete(QObject *sender = nullptr) override;

    // The action of the "Insert Snippet" items: inserts the text of the item's snippet record.
    void snippetShortcutFired(QAction *sender);

protected:
    void drawRect(QPainter *painter, const QRectF &dirtyRect) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // A single left click on a fold's placeholder, in its hit area, unfolds the fold.
    void mousePressEvent(QMouseEvent *event) override;
    // The drag and release of a press the placeholder took are not the view's.
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The syntax object of the document whose text this view shows.
    Syntax *documentSyntax() const;
    // The whole fold holding index, or nothing.
    std::optional<Range> foldAtIndex(qint64 index) const;
    // Removes the fold, when the view may change it, and selects its text; false otherwise.
    bool removeFold(Range fold, Syntax *syntax);
    // Unfolds from `from` to the end of the text; the folds found, removed or not.
    QList<Range> unfoldFrom(qint64 from);
    bool placeholderTookClick(QMouseEvent *event);
    bool unfoldBeforeDeleting(bool forward);

    bool reindentClosingBrace(qint64 at);
    void insertTabIndent();
    void indentNewLine();
    // True when the syntax colouring marked the character at index as part of a comment or string.
    bool isInCommentOrString(qint64 index) const;
    // The index of the partner of the bracket at `from`, or Range::notFound.
    qint64 partnerOf(qint64 from, const StructureUniChar &pair) const;

    void applyFont();
    void applyTextColor();
    void applyBackgroundColor();
    void applyTextCheckingSwitches();
    void setTabStops();
    void updatePageGuide();
    void updateSelectedTextAttributes();
    void removeFoldingFromTypingAttributes();
    // Stores the switch's current state under its settings key.
    void storeSwitch(TextChecking kind);

    std::optional<double> m_pageGuideX;
    bool m_awake = false;
    bool m_placeholderPress = false;

    static QColor s_pageGuideColor;
};

} // namespace Editor
