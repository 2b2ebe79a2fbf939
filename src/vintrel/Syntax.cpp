#include "vintrel/Syntax.h"

#include "pavisk/Defaults.h"
#include "pavisk/Notification.h"
#include "pavisk/Prefs.h"
#include "platform/core/Dispatch.h"
#include "platform/core/NotificationCenter.h"
#include "platform/text/AttributeName.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextStorageBase.h"
#include "platform/text/TextView.h"
#include "vintrel/ColoringEngine.h"
#include "vintrel/CurrentLineHighlight_p.h"
#include "vintrel/StorageLines_p.h"
#include "vintrel/SyntaxColor.h"
#include "vintrel/SyntaxPrintClient.h"

#include <QElapsedTimer>
#include <QPointer>
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

// The window reaches this many paragraphs beyond each edge of the visible ones, at least.
constexpr int minimumMargin = 20;
// Paragraphs a slice colours before it looks at the clock (a page and its margins, about a
// millisecond), then between two looks.
constexpr int paragraphsPerSlice = 64;
constexpr int paragraphsPerCheck = 16;

constexpr size_t roleCount = size_t(ColorRole::comment) + 1;
using Palette = std::array<QColor, roleCount>;

Palette currentPalette() {
    Palette palette;
    for (size_t i = 0; i < roleCount; ++i)
        palette[i] = SyntaxColor::color(ColorRole(i));
    return palette;
}

} // namespace

// The window [windowFirst, windowEnd) is the paragraphs that carry colours on the layout manager;
// outside it none do. Within it, [windowFirst, appliedEnd) carry the engine's current runs;
// the paragraphs after appliedEnd may carry stale colours until the engine has coloured them.
// Every index is a paragraph of the text as the engine knows it (paragraphCount of them).
struct Syntax::Private {
    Private(SyntaxType type, TextView *view, bool followsViewMenu)
        : properties(SyntaxProperties::forType(type))
        , view(view)
        , highlight(view)
        , followsViewMenu(followsViewMenu) {
        palette = currentPalette();
        lines.setStorage(view ? view->textStorage() : nullptr);
        engine = std::make_unique<ColoringEngine>(type, lines);
        paragraphCount = lines.paragraphCount();
    }

    const SyntaxProperties properties;
    QPointer<TextView> view;
    QPointer<TextStorageBase> followed;
    StorageLines lines;
    std::unique_ptr<ColoringEngine> engine; // reads `lines`, declared before it
    int paragraphCount = 1;
    CurrentLineHighlight highlight;
    const bool followsViewMenu;
    bool editTracking = true;
    bool wholeDocument = false;
    bool stepScheduled = false;
    bool colorsChanged = false;
    Palette palette; // what the colours on the layout manager were painted with
    int windowFirst = 0;
    int windowEnd = 0;
    int appliedEnd = 0;
    QPointer<QObject> printClientObject;
    SyntaxPrintClient *printClient = nullptr;

    LayoutManager *layoutManager() const { return view ? view->layoutManager() : nullptr; }

    Range characters(int first, int end) const {
        const qint64 start = lines.paragraphStart(first);
        return Range(start, lines.paragraphStart(end) - start);
    }

    // Forget all colouring, as after a change of the text nobody reported.
    void reset() {
        engine->reset();
        paragraphCount = lines.paragraphCount();
        windowFirst = std::min(windowFirst, paragraphCount);
        windowEnd = std::clamp(windowEnd, windowFirst, paragraphCount);
        appliedEnd = windowFirst;
    }

    // Paragraphs [first, end) of what the view shows; lays them out, as drawing would.
    std::pair<int, int> visibleParagraphs() const {
        LayoutManager *manager = layoutManager();
        if (!manager || !manager->textContainer())
            return {0, 1};
        const QRectF rect = view->documentVisibleRect().translated(-view->textContainerOrigin());
        const Range visible = manager->glyphRangeForBoundingRect(rect, manager->textContainer());
        const int first = lines.paragraphForOffset(visible.location);
        return {first, lines.paragraphForOffset(std::max(visible.end() - 1, visible.location)) + 1};
    }

    // The visible paragraphs with a page of margin on each side. A window that still holds the
    // visible ones and has not grown (an edit may widen it) stays, so small scrolls move nothing.
    std::pair<int, int> desiredWindow() const {
        if (wholeDocument)
            return {0, paragraphCount};
        const auto [first, end] = visibleParagraphs();
        const int margin = std::max(end - first, minimumMargin);
        if (first >= windowFirst && end <= windowEnd && windowEnd - windowFirst <= (end - first) + 4 * margin)
            return {windowFirst, windowEnd};
        return {std::max(0, first - margin), std::min(paragraphCount, end + margin)};
    }

    void moveWindow(int first, int end) {
        if (first == windowFirst && end == windowEnd)
            return;
        clearParagraphs(std::max(windowFirst, end), windowEnd);
        clearParagraphs(windowFirst, std::min(windowEnd, first));
        appliedEnd = first >= windowFirst && first < windowEnd ? std::clamp(appliedEnd, first, end) : first;
        windowFirst = first;
        windowEnd = end;
    }

    // Old paragraphs [first, first + removed) became [first, first + inserted).
    void paragraphsReplaced(int first, int removed, int inserted) {
        const auto moved = [&](int paragraph, bool isEnd) {
            return ColoringEngine::movedParagraph(paragraph, isEnd, first, removed, inserted);
        };
        windowFirst = moved(windowFirst, false);
        windowEnd = moved(windowEnd, true);
        appliedEnd = std::clamp(moved(appliedEnd, false), windowFirst, windowEnd);
        paragraphCount = lines.paragraphCount();
        engine->paragraphsReplaced(first, removed, inserted);
    }

    // Puts the engine's runs of paragraphs [first, end) on the layout manager.
    void applyParagraphs(int first, int end) {
        LayoutManager *manager = layoutManager();
        if (!manager)
            return;
        for (int paragraph = first; paragraph < end; ++paragraph) {
            const qint64 start = lines.paragraphStart(paragraph);
            const Range whole(start, lines.paragraphStart(paragraph + 1) - start);
            manager->removeTemporaryAttribute(AttributeName::foregroundColor, whole);
            for (const ColorRun &run : engine->runs(paragraph))
                manager->addTemporaryAttribute(AttributeName::foregroundColor, palette[size_t(run.role)],
                                               Range(start + run.start, run.length));
        }
    }

    // Takes the colour settings again and repaints in place what carries a changed role's old
    // colour, so colours that others laid over the text (the theme preview's own) stay. When two
    // roles shared the old colour, its runs cannot be told apart: the window is painted afresh.
    void takeNewColors() {
        SyntaxColor::prepareColors();
        const Palette old = std::exchange(palette, currentPalette());
        std::vector<size_t> changed;
        for (size_t role = 1; role < roleCount; ++role) {
            if (old[role] != palette[role])
                changed.push_back(role);
        }
        for (const size_t role : changed) {
            for (size_t other = 0; other < roleCount; ++other) {
                if (other != role && old[other] == old[role]) {
                    appliedEnd = windowFirst;
                    return;
                }
            }
        }
        LayoutManager *manager = layoutManager();
        if (!manager || changed.empty())
            return;
        const Range range = characters(windowFirst, windowEnd);
        for (qint64 position = range.location; position < range.end();) {
            Range run;
            const QVariant color =
                manager->temporaryAttribute(AttributeName::foregroundColor, position, &run);
            const Range piece =
                run.intersection(range).length > 0 ? run.intersection(range) : Range(position, 1);
            for (const size_t role : changed) {
                if (color == QVariant(old[role])) {
                    manager->addTemporaryAttribute(AttributeName::foregroundColor, palette[role], piece);
                    break;
                }
            }
            position = piece.end();
        }
    }

    // Removes the colours of paragraphs [first, end), one coloured run at a time: a stretch without
    // colours (most of a text after an edit far away) costs one lookup.
    void clearParagraphs(int first, int end) {
        LayoutManager *manager = layoutManager();
        if (!manager || first >= end)
            return;
        const Range range = characters(first, end);
        qint64 position = range.end();
        while (position > range.location) {
            Range run;
            const QVariant color =
                manager->temporaryAttribute(AttributeName::foregroundColor, position - 1, &run);
            const qint64 start = std::max(run.location, range.location);
            if (color.isValid())
                manager->removeTemporaryAttribute(AttributeName::foregroundColor,
                                                  Range(start, position - start));
            position = run.length > 0 ? start : position - 1;
        }
    }
};

Syntax::Syntax(SyntaxType type, TextView *textView)
    : Syntax(type, textView, true) {}

Syntax::Syntax(SyntaxType type, TextView *textView, bool followsViewMenu)
    : d(std::make_unique<Private>(type, textView, followsViewMenu)) {
    if (textView)
        connect(textView, &TextView::boundsDidChange, this, [this] {
            if (coloringEnabled())
                continueColoring();
        });
    d->engine->setStatesArrivedHandler([this] {
        if (coloringEnabled())
            continueColoring();
    });
    observeSettings();
}

Syntax::~Syntax() = default;

void Syntax::observeSettings() {
    const auto colorsChanged = [this] {
        d->colorsChanged = true;
        scheduleStep();
    };
    for (const QString &key : {Prefs::Color::keyword, Prefs::Color::command, Prefs::Color::instruction,
                               Prefs::Color::api, Prefs::Color::variable, Prefs::Color::attribute,
                               Prefs::Color::string, Prefs::Color::comment, Prefs::Color::highlightLine})
        Defaults().observe(key, this, colorsChanged);
    if (!d->followsViewMenu)
        return;
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(this, Notification::turnOnSyntaxColors, nullptr,
                       [this](const NotificationCenter::Posted &) { recolorPage(false); });
    center.addObserver(this, Notification::removeAllColors, nullptr,
                       [this](const NotificationCenter::Posted &) { removeAllColors(); });
    center.addObserver(this, Notification::turnOnHighlightLine, nullptr,
                       [this](const NotificationCenter::Posted &) { d->highlight.update(); });
    center.addObserver(this, Notification::resetHighlightLine, nullptr,
                       [this](const NotificationCenter::Posted &) { d->highlight.clear(); });
}

// The plain type takes part too: its runs are empty, so its window clears the colours a previous
// syntax object of the view left.
bool Syntax::coloringEnabled() const {
    return d->layoutManager() && (!d->followsViewMenu || Defaults().boolForKey(Prefs::showSyntaxColors));
}

void Syntax::recolorPage(bool withChangedText, bool wholeDocument) {
    // Without a followed storage nothing reports edits: a changed paragraph count shows one.
    if (!d->followed && d->view && d->lines.storage() != d->view->textStorage()) {
        d->lines.setStorage(d->view->textStorage());
        withChangedText = true;
    }
    // A followed storage reported every edit: changed text only needs the window painted again.
    if (withChangedText && d->followed)
        d->appliedEnd = d->windowFirst;
    else if (withChangedText || (!d->followed && d->lines.paragraphCount() != d->paragraphCount))
        d->reset();
    d->wholeDocument = wholeDocument;
    if (d->followsViewMenu)
        d->highlight.update(); // a selection restored before this object became the delegate
    if (coloringEnabled())
        continueColoring();
}

void Syntax::registerTextStorageObservers(TextStorageBase *storage) {
    if (!storage || storage == d->followed)
        return;
    if (d->followed)
        disconnect(d->followed, nullptr, this, nullptr);
    d->followed = storage;
    if (d->lines.storage() != storage) {
        d->lines.setStorage(storage);
        d->reset();
    }
    connect(storage, &TextStorageBase::didProcessEditing, this, &Syntax::textStorageDidProcessEditing);
}

bool Syntax::editTrackingEnabled() const {
    return d->editTracking;
}

void Syntax::setEditTrackingEnabled(bool enabled) {
    d->editTracking = enabled;
}

SyntaxPrintClient *Syntax::printClient() const {
    return d->printClientObject ? d->printClient : nullptr;
}

void Syntax::setPrintClient(QObject *client) {
    d->printClientObject = client;
    d->printClient = dynamic_cast<SyntaxPrintClient *>(client);
}

QString Syntax::commentString() const {
    return d->properties.commentString();
}

QString Syntax::functionPattern() const {
    return d->properties.functionPattern();
}

QString Syntax::functionStripString() const {
    return d->properties.functionStripString();
}

CodeMaskRules Syntax::codeMaskRules() const {
    return d->properties.codeMaskRules();
}

void Syntax::textViewDidChangeSelection(TextView *, Range) {
    if (d->followsViewMenu)
        d->highlight.update();
}

// Runs while the storage processes the edit, before its layout managers move their attributes:
// only bookkeeping here, the colours follow in the next turn.
void Syntax::textStorageDidProcessEditing() {
    const TextStorageBase *storage = d->followed;
    const Range edited = storage->editedRange();
    const int first = d->lines.paragraphForOffset(edited.location);
    const int inserted = d->lines.paragraphForOffset(edited.end()) - first + 1;
    if (storage->editedMask() & TextStorageBase::EditedCharacters) {
        const int count = d->lines.paragraphCount();
        d->paragraphsReplaced(first, inserted - (count - d->paragraphCount), inserted);
        d->highlight.textEdited(edited, storage->changeInLength());
    } else if (d->editTracking) {
        d->paragraphsReplaced(first, inserted, inserted);
    } else {
        return;
    }
    if (coloringEnabled())
        scheduleStep();
}

void Syntax::scheduleStep() {
    if (d->stepScheduled)
        return;
    d->stepScheduled = true;
    Delay(0, this, [this] { deferredStep(); });
}

void Syntax::deferredStep() {
    d->stepScheduled = false;
    if (d->colorsChanged) {
        d->colorsChanged = false;
        d->takeNewColors();
        d->highlight.clear();
        if (d->followsViewMenu)
            d->highlight.update();
    }
    if (!coloringEnabled())
        return;
    if (!continueColoring())
        return;
    if (SyntaxPrintClient *client = printClient())
        client->coloringCompleted();
}

// A step now, and the next one in a later turn unless the window is done or waits for the engine's
// states from its worker threads (their arrival continues it). True when the window is done.
bool Syntax::continueColoring() {
    if (colorStep())
        return true;
    if (!d->engine->isWaitingForStates())
        scheduleStep();
    return false;
}

// One step: moves the window to what is visible, colours towards its end for one slice and puts
// what changed inside the window on the layout manager. True when the whole window is coloured
// and carries its colours.
bool Syntax::colorStep() {
    const auto [first, last] = d->desiredWindow();
    d->moveWindow(first, last);
    d->engine->setRunsWindow(d->windowFirst, d->windowEnd);
    QElapsedTimer slice;
    slice.start();
    ColoringPass pass = d->engine->colorUntil(d->windowEnd, paragraphsPerSlice);
    while (!pass.isEmpty() && !slice.hasExpired(sliceMilliseconds)) {
        const ColoringPass piece = d->engine->colorUntil(d->windowEnd, paragraphsPerCheck);
        if (piece.isEmpty())
            break;
        pass.end = piece.end;
    }
    d->applyParagraphs(std::max(pass.first, d->windowFirst), std::min(pass.end, d->appliedEnd));
    const int applied = std::min({d->windowEnd, d->engine->coloredCount(), d->appliedEnd + applyBudget});
    if (applied > d->appliedEnd) {
        d->applyParagraphs(d->appliedEnd, applied);
        d->appliedEnd = applied;
    }
    return d->engine->coloredCount() >= d->windowEnd && d->appliedEnd >= d->windowEnd;
}

void Syntax::removeAllColors() {
    d->clearParagraphs(d->windowFirst, d->windowEnd);
    d->appliedEnd = d->windowFirst;
}
