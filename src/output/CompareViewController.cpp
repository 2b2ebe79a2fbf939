/*
 * Shows two texts side by side and marks where they differ. Setting a document, or losing one,
 * ends in refresh, which turns away texts that are too long, fills both views, records where each
 * line starts, compares the lines and colours the differing ones. The line starts and the diff
 * stay behind as shared state, and followScroll uses them to turn a scroll position on one side
 * into a line on the other. They describe the texts as last read, so an edit to a document counts
 * only after the next refresh.
 */
#include "output/CompareViewController.h"

#include "documents/DocumentPane.h"
#include "editor/TextView.h"
#include "pavisk/Defaults.h"
#include "pavisk/Prefs.h"
#include "pavisk/PrefsForms.h"
#include "pavisk/TextLines.h"
#include "platform/core/Localized.h"
#include "platform/text/AttributeName.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextStorageBase.h"
#include "platform/ui/Alert.h"

#include <QEvent>
#include <QLocale>
#include <QScopedValueRollback>
#include <QSplitter>
#include <algorithm>

namespace {

// Null both for no document and for a document that has no pane, so callers need a single check.
BasicTextView *textViewOf(Documents::Document *document) {
    DocumentPane *pane = document ? document->textViewController() : nullptr;
    return pane ? pane->textView() : nullptr;
}

QString textOf(Documents::Document *document) {
    BasicTextView *view = textViewOf(document);
    return view ? view->string() : QString();
}

// The side's lines (contents without their terminators) and where each begins.
QStringList linesOf(const QString &text, std::vector<qint64> &starts) {
    QStringList lines;
    // Entry i of starts belongs to line i of the result; the marking and followScroll rely on the
    // two staying in step.
    starts.clear();
    for (const TextLine &line : TextLines::split(text)) {
        starts.push_back(line.start);
        lines.append(text.mid(line.start, line.contentLength));
    }
    return lines;
}

int lineAt(const std::vector<qint64> &starts, qint64 index) {
    const auto after = std::upper_bound(starts.begin(), starts.end(), index);
    return std::max(0, int(after - starts.begin()) - 1);
}

} // namespace

QColor CompareViewController::differenceColor(const QColor &background) {
    // A deep amber on a dark background: a light one would wash out the theme's light text.
    const QColor amber = background.lightnessF() < 0.5 ? QColor(150, 95, 10) : QColor(255, 170, 40);
    // Each channel goes 30% of the way from the background to the amber: on white, blue falls from
    // 1.0 towards 40/255 and ends near 0.75.
    constexpr double strength = 0.3;
    return QColor::fromRgbF(background.redF() + (amber.redF() - background.redF()) * strength,
                            background.greenF() + (amber.greenF() - background.greenF()) * strength,
                            background.blueF() + (amber.blueF() - background.blueF()) * strength);
}

CompareViewController::CompareViewController() = default;

CompareViewController::~CompareViewController() = default;

ScrollView *CompareViewController::scrollViewA() const {
    // The conversion to the base class needs the full TextView type, which the header only
    // declares.
    return m_textViewA;
}

ScrollView *CompareViewController::scrollViewB() const {
    return m_textViewB;
}

void CompareViewController::loadView() {
    m_splitter = new QSplitter(Qt::Horizontal);
    m_splitter->setChildrenCollapsible(false);
    m_textViewA = new Editor::TextView(m_splitter);
    m_textViewB = new Editor::TextView(m_splitter);
    for (Editor::TextView *view : {m_textViewA, m_textViewB}) {
        view->awakeFromNib(); // the editor's font, colours and layout objects
        view->setEditable(false);
        view->setMinimumWidth(120);
    }
    // The divider stays in the middle: it cannot be dragged, and resizing keeps the halves equal.
    m_splitter->handle(1)->setEnabled(false);
    // The filter sees the splitter's resize events, where eventFilter sets the halves again.
    m_splitter->installEventFilter(this);
    connect(m_textViewA, &ScrollView::boundsDidChange, this,
            [this] { followScroll(m_textViewA, m_textViewB); });
    connect(m_textViewB, &ScrollView::boundsDidChange, this,
            [this] { followScroll(m_textViewB, m_textViewA); });
    setView(m_splitter);
}

void CompareViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    showSides();
}

bool CompareViewController::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_splitter && event->type() == QEvent::Resize) {
        const int half = m_splitter->width() / 2;
        // The right half takes the odd pixel: a width of 801 gives 400 and 401.
        m_splitter->setSizes({half, m_splitter->width() - half});
    }
    return ViewController::eventFilter(watched, event);
}

void CompareViewController::setDocumentA(Documents::Document *document) {
    setDocument(m_documentA, document);
}

void CompareViewController::setDocumentB(Documents::Document *document) {
    setDocument(m_documentB, document);
}

void CompareViewController::setDocument(QPointer<Documents::Document> &slot, Documents::Document *document) {
    if (slot)
        disconnect(slot, &QObject::destroyed, this, nullptr);
    // slot is m_documentA or m_documentB itself, taken by reference, so it must be set before
    // refresh reads those members.
    slot = document;
    if (document)
        connect(document, &QObject::destroyed, this, [this] {
            // The pointer empties after the signal: show what remains once it has.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // The side is emptied before the signal goes out, so a listener that asks for
                    // the documents finds the new state.
                    refresh();
                    Q_EMIT documentGone();
                },
                Qt::QueuedConnection);
        });
    refresh();
}

void CompareViewController::showSides() {
    if (!m_textViewA)
        return;
    m_textViewA->setVisible(bool(m_documentA));
    m_textViewB->setVisible(bool(m_documentB));
}

// A side too long to compare is emptied, and the user told why.
void CompareViewController::refuseTooLong() {
    for (QPointer<Documents::Document> *slot : {&m_documentA, &m_documentB}) {
        BasicTextView *view = textViewOf(*slot);
        // A text of exactly maximumLength is still compared.
        if (!view || view->textStorage()->length() <= maximumLength)
            continue;
        auto *alert = new Alert;
        alert->setMessageText(LFString(LString("“%@” is too large to compare."), (*slot)->displayName()));
        alert->setInformativeText(LFString(LString("Texts of more than %@ characters are not compared."),
                                           QLocale().toString(maximumLength)));
        alert->addButtonWithTitle(LString("OK"));
        alert->beginSheetModalForWindow(viewWindow(), [](int) {});
        disconnect(*slot, &QObject::destroyed, this, nullptr);
        *slot = nullptr;
        // Sent after the slot is cleared: the window controller answers by rebuilding its pop-ups
        // from documentA and documentB, and this side then falls back to "No Document".
        Q_EMIT documentGone();
    }
}

void CompareViewController::refresh() {
    // Called for its effect: the text views used below exist only once the view is loaded.
    view();
    // Must come before the texts are read, so that a text over the limit is never fetched as one
    // string.
    refuseTooLong();
    const QString textA = textOf(m_documentA);
    const QString textB = textOf(m_documentB);
    m_textViewA->setString(textA);
    m_textViewB->setString(textB);
    const QStringList linesA = linesOf(textA, m_lineStartsA);
    const QStringList linesB = linesOf(textB, m_lineStartsB);
    // One side alone differs from nothing.
    m_diff = m_documentA && m_documentB ? LineDiff::compare(linesA, linesB) : LineDiff::compare({}, {});
    // Looked up on each refresh, so a changed background colour reaches the marks at the next one.
    const QColor marked =
        differenceColor(Prefs::color(Defaults().colorArrayForKey(Prefs::Color::background)));
    const auto mark = [marked](Editor::TextView *view, const std::vector<bool> &differs,
                               const std::vector<qint64> &starts) {
        LayoutManager *manager = view->layoutManager();
        const qint64 length = view->textStorage()->length();
        // Marks of the previous comparison go first; the loop below only adds.
        manager->removeTemporaryAttribute(AttributeName::backgroundColor, Range(0, length));
        // With one document the diff is empty although its line starts are filled, so nothing is
        // marked.
        for (std::size_t line = 0; line < differs.size(); ++line) {
            if (!differs[line])
                continue;
            const qint64 end = line + 1 < starts.size() ? starts[line + 1] : length;
            manager->addTemporaryAttribute(AttributeName::backgroundColor, marked,
                                           Range(starts[line], end - starts[line]));
        }
    };
    mark(m_textViewA, m_diff.differsA, m_lineStartsA);
    mark(m_textViewB, m_diff.differsB, m_lineStartsB);
    showSides();
}

void CompareViewController::followScroll(Editor::TextView *from, Editor::TextView *to) {
    // Scrolling `to` makes it report a bounds change of its own; m_following stops that from
    // scrolling `from` in return.
    if (m_following || !m_documentA || !m_documentB)
        return;
    const QScopedValueRollback<bool> following(m_following, true);
    const bool fromA = from == m_textViewA;
    const std::vector<qint64> &fromStarts = fromA ? m_lineStartsA : m_lineStartsB;
    const std::vector<qint64> &toStarts = fromA ? m_lineStartsB : m_lineStartsA;
    const std::vector<int> &partner = fromA ? m_diff.lineBForA : m_diff.lineAForB;
    if (fromStarts.empty() || toStarts.empty())
        return;
    const QRectF visible = from->documentVisibleRect();
    // The point lies one unit inside the corner, so it hits the first visible line and not its
    // edge.
    const int line = lineAt(fromStarts, from->characterIndexForPoint(visible.topLeft() + QPointF(1, 1)));
    const int target = partner[std::min<std::size_t>(line, partner.size() - 1)];
    const QRectF rect = to->caretRectForIndex(toStarts[std::min<std::size_t>(target, toStarts.size() - 1)],
                                              SelectionAffinity::downstream);
    // `to` keeps its own horizontal position; only the vertical one follows.
    to->scrollToPoint(QPointF(to->documentVisibleRect().x(), rect.top() - to->textContainerOrigin().y()));
}
