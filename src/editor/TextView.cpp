/*
 * Extends the platform's text view with what a code editor needs: settings that apply live, a page
 * guide, automatic indentation, bracket matching, snippets and folding. awakeFromNib comes first:
 * it swaps in the editor's layout manager, applies the settings and starts the observers that
 * reapply them through observeValueForKeyPath. Folds are only an attribute on the text, set and
 * removed while the syntax object's edit tracking is off. hasFoldedOnce spares a view that never
 * folded the fold checks for clicks, carets and deletions. Bracket matching and the extra
 * indentation after a brace tell code from comments and strings by the colours held in the layout
 * manager.
 */
#include "editor/TextView.h"

#include "app/AppDocumentController.h"
#include "app/AppPrefs.h"
#include "documents/TextStorage.h"
#include "editor/BracketScanner.h"
#include "editor/LayoutManager.h"
#include "pavisk/Attributes.h"
#include "pavisk/Collections.h"
#include "pavisk/Const.h"
#include "pavisk/Defaults.h"
#include "pavisk/PrefsForms.h"
#include "pavisk/TextCommands.h"
#include "platform/core/Dispatch.h"
#include "platform/core/Localized.h"
#include "platform/core/UndoManager.h"
#include "platform/text/AttributeName.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextEditingGuard.h"
#include "platform/text/TextStorageBase.h"
#include "platform/ui/Application.h"
#include "vintrel/Syntax.h"
#include "vintrel/SyntaxColor.h"

#include <QAction>
#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QtMath>

namespace Editor {

namespace {

// The spelling and substitution switches with the keys that keep them, in the order set-up
// applies them.
struct Switch {
    TextChecking kind;
    // A reference, not a copy, so the key objects must outlive the table, which lasts until the
    // process ends.
    const QString &key;
};
const std::array<Switch, 9> &switches() {
    static const std::array<Switch, 9> table{{
        {TextChecking::automaticDashSubstitution, Prefs::Substitution::automaticDashSubstitution},
        {TextChecking::automaticDataDetection, Prefs::Substitution::automaticDataDetection},
        {TextChecking::automaticLinkDetection, Prefs::Substitution::automaticLinkDetection},
        {TextChecking::automaticQuoteSubstitution, Prefs::Substitution::automaticQuoteSubstitution},
        {TextChecking::automaticSpellingCorrection, Prefs::Spelling::automaticSpellingCorrection},
        {TextChecking::automaticTextReplacement, Prefs::Substitution::automaticTextReplacement},
        {TextChecking::continuousSpellChecking, Prefs::Spelling::continuousSpellChecking},
        {TextChecking::grammarChecking, Prefs::Spelling::grammarChecking},
        {TextChecking::smartInsertDelete, Prefs::Substitution::smartInsertDelete},
    }};
    return table;
}

// The settings the view follows, in the order it starts observing them.
const std::array<QString, 8> &observedKeys() {
    // Copied on the first call rather than at program start, so the table does not depend on the
    // order in which static objects of different source files are set up.
    static const std::array<QString, 8> keys{
        Prefs::textFont,     Prefs::Color::text,         Prefs::Color::background,
        Prefs::tabWidth,     Prefs::showPageGuide,       Prefs::showPageGuideAtColumn,
        Prefs::currentTheme, Prefs::Color::selectedText,
    };
    return keys;
}

// White space and line breaks: the Unicode separators, U+0009...U+000D and U+0085.
bool isBlank(char16_t c) {
    return QChar(c).isSpace();
}

// White space without line breaks: the Unicode space separators and the tab.
bool isIndentation(char16_t c) {
    return c == Const::UniChar::tab || QChar(c).category() == QChar::Separator_Space;
}

// Narrower than isIndentation: other Unicode spaces do not count when insertTab decides whether a
// selection starts in the leading blanks of its line.
bool isShiftBlank(char16_t c) {
    return c == Const::UniChar::space || c == Const::UniChar::tab;
}

QColor settingsColor(const QString &key) {
    return Prefs::color(Defaults().colorArrayForKey(key));
}

QFont editorFont() {
    return Attributes::fontKey(Prefs::textFont, Prefs::Color::text).value(AttributeName::font).value<QFont>();
}

// Measured in the font the settings name now, not in the view's own font, so the page guide and
// the tab interval are right even before the view has taken over a new font.
qreal editorWidth(const QString &text) {
    return QFontMetricsF(editorFont()).horizontalAdvance(text);
}

// "TabWidth" spaces, none for a width below 1.
QString tabWidthSpaces() {
    return QString(int(std::max<qint64>(0, Defaults().integerForKey(Prefs::tabWidth))), QLatin1Char(' '));
}

// The run of indentation at the start of the line holding index; as long as the run, not the line.
QString indentationOfLine(const TextSnapshot &text, qint64 index) {
    const qint64 start = text.lineRangeForRange(Range(index, 0)).location;
    // isIndentation rejects line breaks, so for a line of nothing but blanks the run ends before
    // the terminator.
    qint64 end = start;
    while (end < text.length() && isIndentation(text.at(end)))
        ++end;
    return text.substring(Range(start, end - start));
}

void beep() {
    if (Application *application = Application::instance())
        application->beep();
    else
        QApplication::beep();
}

} // namespace

// Each row holds the bracket that was clicked, the partner to look for and whether the search runs
// forward. Closing brackets search backward, which is the default; opening ones search forward.
// Rows are found by their first character, so a character may start only one row.
const std::array<StructureUniChar, 8> TextView::structureUniChars{{
    StructureUniChar(Const::UniChar::rightParenthesis, Const::UniChar::leftParenthesis),
    StructureUniChar(Const::UniChar::rightSquareBracket, Const::UniChar::leftSquareBracket),
    StructureUniChar(Const::UniChar::rightCurlyBracket, Const::UniChar::leftCurlyBracket),
    StructureUniChar(Const::UniChar::greaterThan, Const::UniChar::lessThan),
    StructureUniChar(Const::UniChar::leftParenthesis, Const::UniChar::rightParenthesis, true),
    StructureUniChar(Const::UniChar::leftSquareBracket, Const::UniChar::rightSquareBracket, true),
    StructureUniChar(Const::UniChar::leftCurlyBracket, Const::UniChar::rightCurlyBracket, true),
    StructureUniChar(Const::UniChar::lessThan, Const::UniChar::greaterThan, true),
}};

// Shared by all views and rewritten by each view's updatePageGuide, which works because the colour
// depends only on the settings. The position of the guide is kept per view.
QColor TextView::s_pageGuideColor;

TextView::TextView(QWidget *parent)
    : BasicTextView(parent) {}

TextView::~TextView() {
    // Only awakeFromNib adds observers, so a view that was never awakened has nothing to remove.
    if (m_awake) {
        for (const QString &key : observedKeys())
            Defaults().removeObserver(key, this);
    }
}

// MARK: set-up

void TextView::awakeFromNib() {
    // A second run would replace the layout manager again and register each observer twice.
    if (m_awake)
        return;
    m_awake = true;
    if (TextContainer *container = textContainer()) {
        ::LayoutManager *platformManager = container->layoutManager();
        // The platform's manager is remembered before the swap and deleted after it, so the
        // container never refers to a deleted manager.
        container->replaceLayoutManager(new Editor::LayoutManager(this));
        delete platformManager;
    }
    setFont(Prefs::font(Defaults().stringForKey(Prefs::textFont)));
    applyTextColor();
    applyBackgroundColor();
    setTextContainerInset(QSizeF(1.0, 1.0));
    applyTextCheckingSwitches();
    setTabStops();
    updatePageGuide();
    updateSelectedTextAttributes();
    // Observing starts after every setting has been applied once, so set-up itself does not depend
    // on a notice arriving. The lambda keeps its own copy of the key.
    for (const QString &key : observedKeys())
        Defaults().observe(key, this, [this, key] { observeValueForKeyPath(key); });
}

void TextView::observeValueForKeyPath(const QString &keyPath) {
    if (keyPath.isEmpty())
        return;
    if (keyPath == Prefs::textFont) {
        // The guide's position is a multiple of the width of a space, so a new font moves it.
        updatePageGuide();
        QVariantMap typing = BasicTextView::typingAttributes();
        typing.insert(AttributeName::font, Prefs::font(Defaults().stringForKey(Prefs::textFont)));
        // The base class's setter is used and the folding attribute is then removed in any case;
        // the override would remove it only once the view has folded something.
        BasicTextView::setTypingAttributes(typing);
        removeFoldingFromTypingAttributes();
        // This does more than measure the tabs again: it writes the typing attributes over the
        // whole text, and that is how the new font reaches text that is already there.
        setTabStops();
    } else if (keyPath == Prefs::Color::text) {
        applyTextColor();
        // The guide's colour is derived from the text colour, so it has to follow.
        updatePageGuide();
    } else if (keyPath == Prefs::Color::background) {
        applyBackgroundColor();
    } else if (keyPath == Prefs::tabWidth) {
        setTabStops();
    } else if (keyPath == Prefs::showPageGuide || keyPath == Prefs::showPageGuideAtColumn) {
        updatePageGuide();
    } else if (keyPath == Prefs::currentTheme || keyPath == Prefs::Color::selectedText) {
        // The theme writes its colours one by one; the selection colour is read once they are in.
        Delay(0.01, this, [this] { updateSelectedTextAttributes(); });
    }
}

void TextView::applyTextColor() {
    const QColor color = settingsColor(Prefs::Color::text);
    setTextColor(color);
    setInsertionPointColor(color);
}

// The view is its own scroll view, so one colour serves both.
void TextView::applyBackgroundColor() {
    setBackgroundColor(settingsColor(Prefs::Color::background));
}

void TextView::applyTextCheckingSwitches() {
    for (const Switch &entry : switches())
        setTextCheckingEnabled(entry.kind, Defaults().boolForKey(entry.key));
}

// The tab interval of "TabWidth" spaces, put on the typing attributes and on the whole text. The
// text's attributes are rewritten directly in the storage: a settings change is no edit of the
// document, so it registers no undo step and marks nothing edited. Costs a pass over the
// attribute runs, once per change of the setting.
void TextView::setTabStops() {
    ParagraphStyle style;
    // With a "TabWidth" of 4 and a space 7 units wide, tab stops lie 28 units apart.
    style.setDefaultTabInterval(editorWidth(tabWidthSpaces()));
    QVariantMap typing = BasicTextView::typingAttributes();
    typing.insert(AttributeName::paragraphStyle, QVariant::fromValue(style));
    BasicTextView::setTypingAttributes(typing);
    // This must come before the text is rewritten: the typing attributes go onto every character,
    // and a folding attribute among them would fold the whole document.
    removeFoldingFromTypingAttributes();
    if (TextStorageBase *storage = textStorage(); storage && storage->length() > 0)
        storage->setAttributes(AttributeDictionary(BasicTextView::typingAttributes()),
                               Range(0, storage->length()));
}

// Writes back only when the attribute was really there, and does so through the base class,
// because the override of setTypingAttributes calls this method in turn.
void TextView::removeFoldingFromTypingAttributes() {
    QVariantMap typing = BasicTextView::typingAttributes();
    if (typing.remove(Const::textFoldingAttributeName) > 0)
        BasicTextView::setTypingAttributes(typing);
}

void TextView::updatePageGuide() {
    const qreal w = editorWidth(QStringLiteral(" "));
    const qint64 column = Defaults().integerForKey(Prefs::showPageGuideAtColumn);
    // For column 80 and a space 7 units wide this gives 81 * 7 - 1.4 + 0.5 = 566.1. The fifth of a
    // space pulls the line slightly to the left of the end of the cell.
    m_pageGuideX = double(column + 1) * w - w / 5 + 0.5;
    QColor color = settingsColor(Prefs::Color::text);
    // A quarter of the text colour's own opacity, so a text colour that is already translucent
    // gives an even fainter guide.
    color.setAlphaF(color.alphaF() * 0.25);
    s_pageGuideColor = color;
    viewport()->update();
}

void TextView::updateSelectedTextAttributes() {
    setSelectedTextAttributes({{AttributeName::backgroundColor, settingsColor(Prefs::Color::selectedText)}});
}

// MARK: page guide

void TextView::drawRect(QPainter *painter, const QRectF &dirtyRect) {
    // The text is drawn first, so the guide lies on top of it.
    BasicTextView::drawRect(painter, dirtyRect);
    if (!Defaults().boolForKey(Prefs::showPageGuide))
        return;
    const qreal x = pageGuideX();
    // The view reaches at least to the bottom of what is shown, however short its text.
    const qreal height = std::max(documentSize().height(), documentVisibleRect().bottom());
    // Most repaints, such as those of a blinking caret, miss the strip one unit wide and stop
    // here.
    if (!dirtyRect.intersects(QRectF(x, 0, 1.0, height)))
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(s_pageGuideColor, 1.0));
    painter->drawLine(QPointF(x, 0), QPointF(x, height));
    painter->restore();
}

// MARK: typing

void TextView::insertText(const QString &text, Range replacementRange) {
    // Only a text that is exactly one closing brace is looked at. With several selections, or with
    // a target that is not empty, the brace is inserted as usual.
    if (text == QLatin1String("}") && Defaults().boolForKey(Prefs::Indent::newLinesAutomatically)) {
        // A brace typed over a selection replaces it like any other typing.
        const bool several = replacementRange.isNotFound() && selectedRanges().size() > 1;
        const Range target = replacementRange.isNotFound() ? selectedRange() : replacementRange;
        // When the brace cannot be lined up, for example because other text stands on the line or
        // no matching brace exists, the base class inserts it below.
        if (!several && target.length == 0 && reindentClosingBrace(target.location))
            return;
    }
    BasicTextView::insertText(text, replacementRange);
}

// A "}" typed on a line of blanks takes the indentation of the line of its matching "{"; the blanks
// after the caret and the terminator follow it. The whole change is one undo step. Costs the walk
// back to the matching brace.
bool TextView::reindentClosingBrace(qint64 at) {
    TextStorageBase *storage = textStorage();
    if (!storage || !isEditable())
        return false;
    const TextSnapshot &text = storage->string();
    const qint64 length = text.length();
    at = std::clamp<qint64>(at, 0, length);
    const Range line = text.lineRangeForRange(Range(at, 0));
    // The line's terminator lies within the range and counts as blank, so it does not stop the
    // brace from being moved.
    for (qint64 i = line.location; i < line.end(); ++i) {
        if (!isBlank(text.at(i)))
            return false;
    }
    if (length == 0 || at == 0)
        return false;
    // Walks backward from the caret and stops only at braces, opening or closing.
    BracketScanner braces(text, at, false, Const::UniChar::leftCurlyBracket,
                          Const::UniChar::rightCurlyBracket);
    qint64 brace = braces.next();
    // Each closing brace on the way has to be paid for by an opening one. In "a{b{}" followed by a
    // line break and the caret, "}" raises the depth to 1, the inner "{" brings it back to 0 and
    // the outer "{" is the match.
    for (qint64 depth = 0; brace != Range::notFound; brace = braces.next()) {
        if (text.at(brace) == Const::UniChar::rightCurlyBracket)
            ++depth;
        else if (depth-- == 0)
            break;
    }
    if (brace == Range::notFound)
        return false;
    // The whole line is replaced, so blanks before the caret vanish. If the matching line is
    // indented by 4 and the caret stands after 6 blanks, the new line is 4 blanks, the brace and
    // whatever followed the caret, with the caret at offset 5.
    const QString indent = indentationOfLine(text, brace);
    const QString rest = text.substring(Range(at, line.end() - at));
    // With nothing to keep, the brace stands alone at the start of the emptied line, wherever the
    // caller meant to put it.
    const qint64 caret = line.location + indent.size() + 1;
    if (!replaceWithUndo(indent + QLatin1Char('}') + rest, line, Range(caret, 0)))
        return false;
    // The index is still right after the replacement: the line held only blanks, so the matching
    // brace lies before it and did not move.
    showFindIndicatorForRange(Range(brace, 1));
    return true;
}

// Has three outcomes: it shifts the selected lines, fills up with spaces to the next tab stop, or
// leaves a plain tab to the base class.
void TextView::insertTab(QObject *sender) {
    TextStorageBase *storage = textStorage();
    if (!storage) {
        BasicTextView::insertTab(sender);
        return;
    }
    const TextSnapshot &text = storage->string();
    const Range selection = selectedRange();
    const qint64 start = selection.location;
    const qint64 lineStart = text.lineRangeForRange(Range(start, 0)).location;
    if (selection.length > 0) {
        qint64 first = lineStart;
        while (first < start && isShiftBlank(text.at(first)))
            ++first;
        // The loop reaches the start of the selection only when nothing but spaces and tabs
        // precedes it on its line, and that includes a selection from the very start of the line.
        // Such a selection is shifted rather than replaced.
        if (first >= start) {
            const bool spaces = Defaults().boolForKey(Prefs::Indent::withSpaces);
            Text::shiftRight(this, spaces ? tabWidthSpaces() : QStringLiteral("\t"));
            return;
        }
    }
    if (Defaults().boolForKey(Prefs::Indent::withSpaces)) {
        const qint64 column = start - lineStart;
        const qint64 width = Defaults().integerForKey(Prefs::tabWidth);
        // Fills up to the next multiple of the width: at column 6 with a width of 4 it adds 2
        // spaces, at column 8 it adds 4. A width below 1 adds none and keeps the modulo from
        // dividing by zero.
        const qint64 count = width > 0 ? width - column % width : 0;
        insertText(QString(int(count), QLatin1Char(' ')), selection);
    } else if (selection.length == 0) {
        BasicTextView::insertTab(sender);
    } else {
        // With tabs in use, a selection that begins after the line's leading blanks is not
        // replaced; the caret just moves to its end.
        setSelectedRange(Range(selection.end(), 0));
    }
}

bool TextView::insertTextAsOneStep(const QString &text, Range range, bool newLine) {
    UndoManager *undo = undoManager();
    if (undo) {
        // Whatever this turn of the event loop changed before is a step of its own.
        undo->closeEventGroup();
        undo->breakUndoCoalescing();
        undo->beginUndoGrouping();
    }
    const bool inserted = replaceWithUndo(text, range);
    // The group that insertNewline may open lies inside the one opened above, so a single undo
    // takes back the text, the break and the indentation. A refused insertion gets no break.
    if (inserted && newLine)
        insertNewline(this);
    if (undo) {
        // Closed on both outcomes, since a group left open would take in later changes. Breaking
        // the coalescing keeps the typing that follows out of this step.
        undo->endUndoGrouping();
        undo->breakUndoCoalescing();
    }
    return inserted;
}

void TextView::insertNewline(QObject *sender) {
    // Typing coalesces the break and its indentation into one step; any other caller gets one too.
    const bool typing = currentEvent() && currentEvent()->type == EventRecord::keyDown;
    UndoManager *undo = typing ? nullptr : undoManager();
    if (undo)
        undo->beginUndoGrouping();
    BasicTextView::insertNewline(sender);
    // Must follow the break, because indentNewLine finds the line that was ended from the caret
    // just behind it.
    indentNewLine();
    if (undo)
        undo->endUndoGrouping();
}

// The new line copies the indentation of the line the break ended and gets one level more after a
// "{" that is code. Costs the line's indentation and trailing blanks, never the whole line.
void TextView::indentNewLine() {
    TextStorageBase *storage = textStorage();
    if (!storage || !Defaults().boolForKey(Prefs::Indent::newLinesAutomatically))
        return;
    const qint64 start = selectedRange().location;
    // At the start of the text there is no break before the caret, and so no line to copy from.
    if (start == 0)
        return;
    // The character before the caret is the break just inserted, and it belongs to the line it
    // ended.
    const Range line = storage->string().lineRangeForRange(Range(start - 1, 0));
    const QString indent = indentationOfLine(storage->string(), line.location);
    if (!indent.isEmpty())
        insertText(indent, selectedRange());
    // Fetched again because the indentation has just been inserted. The range of the ended line
    // still holds, since that text went in behind it.
    const TextSnapshot &text = storage->string();
    // Steps back over the terminator and trailing blanks, so "if (x) {" followed by two spaces
    // still ends in its brace. In a line of blanks the index falls below the line's start, which
    // the next check catches.
    qint64 last = line.end() - 1;
    while (last >= line.location && isBlank(text.at(last)))
        --last;
    if (last < line.location || text.at(last) != Const::UniChar::leftCurlyBracket)
        return;
    if (isInCommentOrString(last))
        return;
    // With spaces this fills up to the next tab stop: an indentation of 4 at a width of 4 becomes
    // 8, while one of 2 becomes 4.
    insertTab(this);
}

void TextView::keyPressEvent(QKeyEvent *event) {
    // Qt turns Shift-Tab into Backtab; both spellings outdent.
    const bool shiftTab = event->key() == Qt::Key_Backtab || (event->key() == Const::KeyCode::tab &&
                                                              event->modifiers().testFlag(Qt::ShiftModifier));
    if (shiftTab) {
        Text::shiftLeft(this, true);
        // Accepting the event keeps Qt from passing the key on to the parent widget.
        event->accept();
        return;
    }
    BasicTextView::keyPressEvent(event);
}

// MARK: brackets

bool TextView::isInCommentOrString(qint64 index) const {
    ::LayoutManager *manager = layoutManager();
    // Works from the colours the syntax colouring left in the layout manager, not by parsing the
    // text. Characters that have no colour there, such as text not coloured yet, therefore count
    // as code.
    if (!manager)
        return false;
    const QVariant value = manager->temporaryAttribute(AttributeName::foregroundColor, index, nullptr);
    if (value.userType() != QMetaType::QColor)
        return false;
    const QColor color = value.value<QColor>();
    // The comparison is exact, so these must be the same colours that the colouring writes.
    return color == SyntaxColor::commentColor() || color == SyntaxColor::stringColor();
}

// Brackets coloured as comment or string are passed over; only brackets pay for the colour look-up.
qint64 TextView::partnerOf(qint64 from, const StructureUniChar &pair) const {
    // The caller must have checked that the view has a storage; it is not checked again here.
    const TextSnapshot &text = textStorage()->string();
    BracketScanner brackets(text, from, pair.forward, pair.start, pair.stop);
    // Starts at 0 because the bracket at "from" is taken as already open, so the scan must not
    // yield that bracket itself. In "(a(b)c)" from 0, "(" at 2 raises the depth to 1, ")" at 4
    // lowers it to 0 and ")" at 6 is the partner.
    qint64 depth = 0;
    for (qint64 i = brackets.next(); i != Range::notFound; i = brackets.next()) {
        if (isInCommentOrString(i))
            continue;
        const bool stop = text.at(i) == pair.stop;
        if (stop && depth == 0)
            return i;
        depth += stop ? -1 : 1;
    }
    return Range::notFound;
}

Range TextView::selectionRangeForProposedRange(Range proposed, SelectionGranularity granularity) {
    const Range platform = BasicTextView::selectionRangeForProposedRange(proposed, granularity);
    const EventRecord *event = currentEvent();
    TextStorageBase *storage = textStorage();
    // Brackets are matched only on the release that ends a double click. Dragging, keyboard
    // selection, triple clicks and clicks behind the text keep the platform's answer.
    if (!event || !storage || granularity != SelectionGranularity::word ||
        proposed.location >= storage->length() || event->type != EventRecord::leftMouseUp ||
        event->clickCount != 2)
        return platform;
    const qint64 at = platform.location;
    // The platform's range may start elsewhere than the proposed one, so its start is checked too
    // before the character there is read.
    if (at >= storage->length())
        return platform;
    const char16_t c = storage->string().at(at);
    const auto pair = std::find_if(structureUniChars.begin(), structureUniChars.end(),
                                   [c](const StructureUniChar &row) { return row.start == c; });
    if (pair == structureUniChars.end() || isInCommentOrString(at))
        return platform;
    const qint64 partner = partnerOf(at, *pair);
    // Without a partner, the beep tells the user so and only a single character is selected.
    if (partner == Range::notFound) {
        beep();
        return BasicTextView::selectionRangeForProposedRange(Range(proposed.location, 1),
                                                             SelectionGranularity::character);
    }
    // Both brackets are included: for "(a(b)c)" a double click on either outer bracket gives
    // location 0 and length 7.
    return pair->forward ? Range(at, partner - at + 1) : Range(partner, at - partner + 1);
}

// MARK: swipes, menu, switches

void TextView::swipeWithEvent(QPointF delta) {
    if (!Defaults().boolForKey(Prefs::multiTouchGestures))
        return;
    // A horizontal part wins over a vertical one. Positive values go to the previous document, the
    // others to the next.
    const qreal d = delta.x() != 0 ? delta.x() : delta.y();
    if (d > 0)
        documentController().switchToPreviousDocument();
    else
        documentController().switchToNextDocument();
}

bool TextView::event(QEvent *event) {
    if (event->type() == QEvent::NativeGesture) {
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() == Qt::SwipeNativeGesture) {
            // A swipe reports its direction as an angle: 0 for a delta of -1 along x, 90 for +1
            // along y.
            const qreal angle = qDegreesToRadians(gesture->value());
            // Rounding matters: the cosine of 90 degrees comes out as a tiny number rather than 0,
            // and swipeWithEvent would take it for a horizontal swipe. An angle of 180 gives +1
            // along x and so the previous document.
            swipeWithEvent(QPointF(-std::round(std::cos(angle)), std::round(std::sin(angle))));
            return true;
        }
    }
    return BasicTextView::event(event);
}

QMenu *TextView::menuForEvent(const QPoint &position) {
    QMenu *menu = BasicTextView::menuForEvent(position);
    const QVariant snippets = Defaults().objectForKey(Prefs::snippets);
    if (!menu || snippets.userType() != QMetaType::QVariantList)
        return menu;
    const QVariantList list = snippets.toList();
    // One entry that is not a dictionary leaves out the whole submenu, so the sorting below gets
    // dictionaries only. An empty list passes and gives an empty submenu.
    if (!std::all_of(list.begin(), list.end(),
                     [](const QVariant &entry) { return entry.userType() == QMetaType::QVariantMap; }))
        return menu;
    // The context menu is the submenu's parent and deletes it along with itself.
    auto *submenu = new QMenu(LString(QStringLiteral("Insert Snippet")), menu);
    for (const QVariant &entry : Collections::sortDictionaries(list)) {
        const QVariant name = entry.toMap().value(Const::Key::name);
        // An entry without a string as its name is skipped; the others still appear.
        if (name.userType() != QMetaType::QString)
            continue;
        QAction *item = submenu->addAction(name.toString());
        // The item carries the whole entry, so firing it needs no second look at the settings,
        // which may have changed since.
        item->setData(entry);
        connect(item, &QAction::triggered, this, [this, item] { snippetShortcutFired(item); });
    }
    menu->addSeparator();
    menu->addMenu(submenu);
    return menu;
}

void TextView::snippetShortcutFired(QAction *sender) {
    if (!sender || sender->data().userType() != QMetaType::QVariantMap)
        return;
    const QVariant text = sender->data().toMap().value(Const::Key::text);
    // An entry whose text is absent or not a string does nothing when chosen.
    if (text.userType() == QMetaType::QString)
        Text::insertSnippet(text.toString(), this);
}

TextSnapshot TextView::sharedText() const {
    const TextStorageBase *storage = textStorage();
    return storage ? storage->string().snapshot() : TextSnapshot();
}

QString TextView::accessibilityLabel() const {
    return LString(QStringLiteral("Document"));
}

void TextView::storeSwitch(TextChecking kind) {
    for (const Switch &entry : switches()) {
        // Reads the state back from the view instead of flipping the stored value, so the setting
        // ends up matching the view even if the two differed before.
        if (entry.kind == kind)
            Defaults().setBool(isTextCheckingEnabled(kind), entry.key);
    }
}

void TextView::toggleAutomaticDashSubstitution(QObject *sender) {
    // This and the toggles below keep one order: the base class switches first, then storeSwitch
    // saves the state it finds. The other way round, the old state would be saved.
    BasicTextView::toggleAutomaticDashSubstitution(sender);
    storeSwitch(TextChecking::automaticDashSubstitution);
}
void TextView::toggleAutomaticDataDetection(QObject *sender) {
    BasicTextView::toggleAutomaticDataDetection(sender);
    storeSwitch(TextChecking::automaticDataDetection);
}
void TextView::toggleAutomaticLinkDetection(QObject *sender) {
    BasicTextView::toggleAutomaticLinkDetection(sender);
    storeSwitch(TextChecking::automaticLinkDetection);
}
void TextView::toggleAutomaticQuoteSubstitution(QObject *sender) {
    BasicTextView::toggleAutomaticQuoteSubstitution(sender);
    storeSwitch(TextChecking::automaticQuoteSubstitution);
}
void TextView::toggleAutomaticSpellingCorrection(QObject *sender) {
    BasicTextView::toggleAutomaticSpellingCorrection(sender);
    storeSwitch(TextChecking::automaticSpellingCorrection);
}
void TextView::toggleAutomaticTextReplacement(QObject *sender) {
    BasicTextView::toggleAutomaticTextReplacement(sender);
    storeSwitch(TextChecking::automaticTextReplacement);
}
void TextView::toggleContinuousSpellChecking(QObject *sender) {
    BasicTextView::toggleContinuousSpellChecking(sender);
    storeSwitch(TextChecking::continuousSpellChecking);
}
void TextView::toggleGrammarChecking(QObject *sender) {
    BasicTextView::toggleGrammarChecking(sender);
    storeSwitch(TextChecking::grammarChecking);
}
void TextView::toggleSmartInsertDelete(QObject *sender) {
    BasicTextView::toggleSmartInsertDelete(sender);
    storeSwitch(TextChecking::smartInsertDelete);
}

// MARK: folding

bool TextView::ignoreFoldingAttributes() {
    return TextStorage::ignoreFoldingAttributes();
}

// The syntax object that colours this view is its delegate, made for the document whose text the view
// shows (the pane's or an extra window's); not the current document's, which may be another.
Syntax *TextView::documentSyntax() const {
    // Gives null when the delegate is missing or of another class; callers must check, and without
    // a syntax object no fold is added or removed.
    return dynamic_cast<Syntax *>(delegate());
}

std::optional<Range> TextView::foldAtIndex(qint64 index) const {
    TextStorageBase *storage = textStorage();
    if (!storage || index < 0 || index >= storage->length())
        return std::nullopt;
    Range fold;
    // Passing the whole text as the limit asks for the full extent of the fold, even where other
    // attributes such as colours split it into several runs.
    if (!storage->attribute(Const::textFoldingAttributeName, index, &fold, Range(0, storage->length()))
             .isValid())
        return std::nullopt;
    return fold;
}

void TextView::fold() {
    // Set before the checks below, so it stays set even when the fold is then refused. That only
    // costs the extra look-ups made for folds.
    setHasFoldedOnce(true);
    TextStorage::setIgnoreFoldingAttributes(false);
    auto *storage = dynamic_cast<TextStorage *>(textStorage());
    Syntax *syntax = documentSyntax();
    if (!storage || !syntax)
        return;
    // Layout stays non-contiguous: the layout manager lays folds out piecewise like any paragraph, and
    // contiguous layout would lay out everything above a fold deep in a long text at once.
    const QList<Range> ranges = rangesForUserTextChange();
    // Null in place of a text announces that only attributes change, not characters.
    if (ranges.isEmpty() || !shouldChangeTextInRanges(ranges, nullptr))
        return;
    syntax->setEditTrackingEnabled(false);
    {
        // The inner block ends the editing before tracking is switched on again, so the storage
        // processes the change while the syntax object is not yet tracking.
        TextEditingGuard editing(*storage);
        for (const Range range : ranges)
            storage->addAttribute(Const::textFoldingAttributeName, true, range);
    }
    syntax->setEditTrackingEnabled(true);
    didChangeText();
    // The caret goes right behind the last fold, a position that setSelectedRanges does not move
    // and from which unfold finds that fold again.
    setSelectedRange(Range(ranges.last().end(), 0));
}

// The syntax object must not be null. When the change is refused, the fold and the selection stay
// as they were; otherwise the text that was folded ends up selected.
bool TextView::removeFold(Range fold, Syntax *syntax) {
    TextStorageBase *storage = textStorage();
    if (!storage || !shouldChangeTextInRange(fold, nullptr))
        return false;
    syntax->setEditTrackingEnabled(false);
    storage->removeAttribute(Const::textFoldingAttributeName, fold);
    syntax->setEditTrackingEnabled(true);
    didChangeText();
    setSelectedRange(fold);
    return true;
}

// Steps over the runs without a fold at once, so unfolding costs the runs of the text, not its
// characters.
QList<Range> TextView::unfoldFrom(qint64 from) {
    QList<Range> folds;
    TextStorageBase *storage = textStorage();
    if (!storage)
        return folds;
    const qint64 length = storage->length();
    Syntax *syntax = documentSyntax();
    for (qint64 i = std::max<qint64>(from, 0); i < length;) {
        Range run;
        if (!storage->attribute(Const::textFoldingAttributeName, i, &run).isValid()) {
            // The maximum guarantees progress by at least one character, even if the run reported
            // were empty.
            i = std::max(i + 1, run.end());
            continue;
        }
        // The run found may be only a piece of the fold, or the start may lie in its middle, so
        // the full range is fetched. It is there to be read, since the attribute was just found at
        // this index.
        const std::optional<Range> fold = foldAtIndex(i);
        folds.append(*fold);
        if (syntax)
            removeFold(*fold, syntax);
        // Removing a fold changes no characters, so the length read at the start and the positions
        // in the list stay right.
        i = fold->end();
    }
    return folds;
}

void TextView::unfold() {
    // Reaches back two characters because fold() leaves the caret just behind the fold. With a
    // fold from 10 to 20 and the caret at 20 the search starts at 18, inside it; a negative start
    // is raised to 0. Folds further on, up to the end of the text, are opened as well.
    unfoldFrom(selectedRange().location - 2);
}

void TextView::unfoldAll() {
    const QList<Range> folds = unfoldFrom(0);
    // Each removal selected its own range, so the selection of all of them has to be set once at
    // the end.
    if (!folds.isEmpty())
        setSelectedRanges(folds);
}

bool TextView::unfoldCharacterAtIndex(qint64 index) {
    Syntax *syntax = documentSyntax();
    // An index outside the text, such as the -1 that a deletion at the very start asks for, finds
    // no fold and gives false.
    const std::optional<Range> fold = syntax ? foldAtIndex(index) : std::nullopt;
    return fold && removeFold(*fold, syntax);
}

void TextView::setSelectedRanges(const QList<Range> &ranges, SelectionAffinity affinity,
                                 bool stillSelecting) {
    // Only a settled lone caret is moved; ranges, several selections and a drag still in progress
    // pass through unchanged.
    if (hasFoldedOnce() && !stillSelecting && ranges.size() == 1 && ranges.first().length == 0) {
        const qint64 caret = ranges.first().location;
        // A caret right before the fold may stay. With a fold from 10 to 20, a caret at 10 is
        // kept, while one at 15 goes to 10 with upstream affinity and to 20 otherwise.
        if (const std::optional<Range> fold = foldAtIndex(caret); fold && caret != fold->location) {
            const qint64 outside = affinity == SelectionAffinity::upstream ? fold->location : fold->end();
            BasicTextView::setSelectedRanges({Range(outside, 0)}, affinity, false);
            return;
        }
    }
    BasicTextView::setSelectedRanges(ranges, affinity, stillSelecting);
}

void TextView::setTypingAttributes(const QVariantMap &attributes) {
    BasicTextView::setTypingAttributes(attributes);
    // Without this, text typed beside a fold could carry the folding attribute and be hidden along
    // with it.
    if (hasFoldedOnce())
        removeFoldingFromTypingAttributes();
}

// Goes from the press to a glyph, from there to a character and its fold, then rebuilds the frame
// of the fold's placeholder and lets the cell decide. Gives true only when the cell really removed
// the fold, so that a press which misses still places the caret.
bool TextView::placeholderTookClick(QMouseEvent *event) {
    ::LayoutManager *manager = layoutManager();
    TextContainer *container = textContainer();
    auto *storage = dynamic_cast<TextStorage *>(textStorage());
    if (!manager || !container || !storage)
        return false;
    const QPointF origin = textContainerOrigin();
    const qint64 glyph =
        manager->glyphIndexForPoint(documentPointFromViewport(event->pos()) - origin, container);
    if (glyph >= manager->numberOfGlyphs())
        return false;
    const std::optional<Range> fold = foldAtIndex(manager->characterIndexForGlyphAtIndex(glyph));
    if (!fold)
        return false;
    // The placeholder stands at the fold's first character, so its frame is measured from there
    // whichever character of the fold was hit.
    const qint64 first = manager->glyphIndexForCharacterAtIndex(fold->location);
    const QRectF fragment = manager->lineFragmentRectForGlyphAtIndex(first, nullptr);
    // Only the top left corner of this rectangle is used; the size comes from the attachment.
    const QRectF frame(origin.x() + fragment.x() + manager->locationForGlyphAtIndex(first).x(),
                       origin.y() + fragment.y(), 0, 0);
    const QRectF cellFrame(frame.topLeft(), manager->attachmentSizeForGlyphAtIndex(first));
    // The folding view gives the fold's first character its placeholder.
    storage->setLineFoldingEnabled(true);
    const QVariant value =
        storage->attributesAtIndex(fold->location, nullptr).value(AttributeName::attachment);
    // Switched off again straight after the one look-up, because while it is on, readers of the
    // storage's attributes see the placeholder too.
    storage->setLineFoldingEnabled(false);
    AttachmentCell *cell =
        value.canConvert<TextAttachment>() ? value.value<TextAttachment>().attachmentCell() : nullptr;
    return cell && cell->wantsToTrackMouseForEvent(event, cellFrame, this, fold->location) &&
           cell->trackMouse(event, cellFrame, this, fold->location, true);
}

void TextView::mousePressEvent(QMouseEvent *event) {
    // The order of the conditions matters: placeholderTookClick unfolds as it tests, so it is
    // asked last, after the view, the button and the click count have qualified.
    m_placeholderPress = hasFoldedOnce() && event->button() == Qt::LeftButton &&
                         clickCountForPress(event) == 1 && placeholderTookClick(event);
    if (!m_placeholderPress)
        BasicTextView::mousePressEvent(event);
}

void TextView::mouseMoveEvent(QMouseEvent *event) {
    // The base class never saw the press, so the moves that belong to it are held back as well.
    if (!m_placeholderPress)
        BasicTextView::mouseMoveEvent(event);
}

void TextView::mouseReleaseEvent(QMouseEvent *event) {
    // Releases of other buttons still reach the base class; only the left button's release ends
    // the swallowed press.
    if (!m_placeholderPress || event->button() != Qt::LeftButton)
        BasicTextView::mouseReleaseEvent(event);
    else
        m_placeholderPress = false;
}

// Keeps a deletion from removing hidden text: a lone caret next to a fold opens it instead. With a
// fold from 10 to 20, deleting backward at 20 looks at 19 and deleting forward at 10 looks at 10.
// The opened text is then selected, so a further deletion finds a range, is not stopped here and
// acts on visible text.
bool TextView::unfoldBeforeDeleting(bool forward) {
    const QList<Range> ranges = rangesForUserTextChange();
    if (!hasFoldedOnce() || ranges.size() != 1 || ranges.first().length != 0)
        return false;
    const qint64 caret = ranges.first().location;
    return unfoldCharacterAtIndex(forward ? caret : caret - 1);
}

void TextView::deleteBackward(QObject *sender) {
    // One command either unfolds or deletes, never both; the three deletions below follow the same
    // rule.
    if (!unfoldBeforeDeleting(false))
        BasicTextView::deleteBackward(sender);
}

void TextView::deleteForward(QObject *sender) {
    if (!unfoldBeforeDeleting(true))
        BasicTextView::deleteForward(sender);
}

void TextView::deleteWordBackward(QObject *sender) {
    if (!unfoldBeforeDeleting(false))
        BasicTextView::deleteWordBackward(sender);
}

void TextView::deleteWordForward(QObject *sender) {
    if (!unfoldBeforeDeleting(true))
        BasicTextView::deleteWordForward(sender);
}

} // namespace Editor
