#pragma once

#include "app/EditorTextView.h"
#include "pavisk/BasicTextView.h"
#include "pavisk/StructureUniChar.h"

#include <QColor>
#include <QString>
#include <array>
#include <optional>

class QAction;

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

    // As the application core reaches the pane's text view.
    QWidget *view() override { return this; }
    QString string() const override { return BasicTextView::string(); }
    Range selectedRange() const override { return BasicTextView::selectedRange(); }

public Q_SLOTS:
    void insertNewline(QObject *sender = nullptr) override;
    void insertTab(QObject *sender = nullptr) override;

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

private:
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

    static QColor s_pageGuideColor;
};

} // namespace Editor
