#include "editor/TextViewController.h"

#include "app/AppConst.h"
#include "app/AppPrefs.h"
#include "documents/Document.h"
#include "documents/ExtraWindowControllerRole.h"
#include "documents/TextStorage.h"
#include "editor/DocumentViewer.h"
#include "editor/InfoPopoverAnchor.h"
#include "editor/LayoutConstraint.h"
#include "editor/PaneStatusBar.h"
#include "editor/PathViewController.h"
#include "pavisk/AnimationDuration.h"
#include "pavisk/Defaults.h"
#include "pavisk/LineNumberView.h"
#include "pavisk/Notification.h"
#include "pavisk/PrefsForms.h"
#include "platform/core/Dispatch.h"
#include "platform/core/NotificationCenter.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/ui/PathControl.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/WindowController.h"
#include "vintrel/Syntax.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPalette>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

namespace {

// The settings the pane follows, in the order it starts observing them.
const std::array<QString, 7> &observedKeys() {
    static const std::array<QString, 7> keys{
        Prefs::showLineNumbers, Prefs::lineWrap,    Prefs::showInvisibleCharacters,
        Prefs::showStatusBar,   Prefs::showPathBar, Prefs::Color::background,
        Prefs::Color::text};
    return keys;
}

QColor mixed(const QColor &from, const QColor &to, double amount) {
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * amount,
                            from.greenF() + (to.greenF() - from.greenF()) * amount,
                            from.blueF() + (to.blueF() - from.blueF()) * amount);
}

const std::array<QString, 6> &rawValues() {
    static const std::array<QString, 6> values{
        QStringLiteral("QuickLookSegue"), QStringLiteral("HexSegue"),      QStringLiteral("InfoSegue"),
        QStringLiteral("ExtraSegue"),     QStringLiteral("GoToLineSegue"), QStringLiteral("PreviewSegue"),
    };
    return values;
}

QList<QWidget *> subviews(const QWidget *container) {
    return container->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
}

// Puts a bar's view into its container at the full bar height; the container's height decides
// how much of it shows.
void embed(QWidget *bar, QWidget *container) {
    bar->setParent(container);
    bar->setGeometry(0, 0, container->width(), int(TextViewController::subviewHeight));
    bar->show();
}

} // namespace

QString TextViewController::rawValue(SegueIdentifier identifier) {
    return rawValues()[size_t(identifier)];
}

std::optional<TextViewController::SegueIdentifier> TextViewController::segueIdentifier(const QString &raw) {
    const auto &values = rawValues();
    const auto found = std::find(values.begin(), values.end(), raw);
    if (found == values.end())
        return std::nullopt;
    return SegueIdentifier(found - values.begin());
}

std::optional<TextViewController::SegueIdentifier>
TextViewController::segueIdentifierForSegue(const StoryboardSegue &segue) {
    return segueIdentifier(segue.identifier());
}

TextViewController::TextViewController(QObject *parent)
    : ViewController(parent) {}

TextViewController::~TextViewController() {
    if (m_lineNumberView)
        m_lineNumberView->setUpWithTextStorage(nullptr, nullptr, nullptr);
    if (m_observing)
        for (const QString &key : observedKeys())
            Defaults().removeObserver(key, this);
}

TextViewController *TextViewController::of(const Documents::Document *document) {
    return document ? dynamic_cast<TextViewController *>(document->textViewController()) : nullptr;
}

Documents::Document *TextViewController::document() const {
    return m_document;
}

bool TextViewController::performSegueWithIdentifier(SegueIdentifier identifier, QObject *sender) {
    return performSegue(rawValue(identifier), sender);
}

// The panel is forgotten at once, not when its window is deleted a turn later: the next toggle
// shows a new panel instead of dismissing one that is gone.
void TextViewController::dismissViewController(ViewController *controller) {
    for (QPointer<ViewController> *slot :
         {&m_infoViewController, &m_hexViewController, &m_goToLineViewController})
        if (*slot == controller)
            *slot = nullptr;
    ViewController::dismissViewController(controller);
}

// MARK: loading

void TextViewController::loadView() {
    auto *pane = new QWidget;
    auto *column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_lineNumberView = new LineNumberView(pane);
    m_textView = new Editor::TextView(pane);
    row->addWidget(m_lineNumberView);
    row->addWidget(m_textView, 1);
    column->addLayout(row, 1);
    m_statusView = new QWidget(pane);
    m_pathView = new QWidget(pane);
    column->addWidget(m_statusView);
    column->addWidget(m_pathView);
    m_statusHeightConstraint =
        new LayoutConstraint(m_statusView, LayoutConstraint::Attribute::height, 0, this);
    m_pathHeightConstraint = new LayoutConstraint(m_pathView, LayoutConstraint::Attribute::height, 0, this);
    m_lineNumberWidthConstraint =
        new LayoutConstraint(m_lineNumberView, LayoutConstraint::Attribute::width, 0, this);
    m_textView->awakeFromNib();
    setView(pane);
}

void TextViewController::viewDidLoad() {
    toggleStatusBarWithAnimationDuration(0);
    togglePathBarWithAnimationDuration(0);
    m_lineNumberWidthConstraint->updateConstant(
        Defaults().boolForKey(Prefs::showLineNumbers) ? m_lineNumberView->minimumWidth() : 0, 0);
    scheduleWidthRefit();
    m_textView->setString(QString());
    applyThemeToFrame();

    m_observing = true;
    for (const QString &key : observedKeys())
        Defaults().observe(key, this, [this, key] { observeValueForKeyPath(key); });
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(this, Notification::widthChanged, this, [this](const auto &) { updateWidth(); });
    center.addObserver(this, Notification::appFocusChanged, nullptr, [this](const auto &) { updateWidth(); });
}

void TextViewController::viewDidAppear() {
    if (!m_textView->textStorage())
        return;
    setUpLineNumbers();
    toggleLineWrapping();
    updateWidth();
}

void TextViewController::setUpLineNumbers() {
    m_lineNumberView->setUpWithTextStorage(m_textView->textStorage(), m_textView, this);
}

// The pane's frame, observed as its view's size.
bool TextViewController::eventFilter(QObject *watched, QEvent *event) {
    if (m_observing && watched == view() && event->type() == QEvent::Resize)
        observeValueForKeyPath(Const::frame);
    return ViewController::eventFilter(watched, event);
}

void TextViewController::scheduleWidthRefit() {
    Delay(AnimationDuration + 0.1, this, [this] { updateWidth(); });
}

// MARK: the document

void TextViewController::setDocument(Documents::Document *document) {
    if (document) {
        view();
        m_textView->layoutManager()->replaceTextStorage(document->textStorage());
        m_textView->setUndoManager(document->undoManager());
        // The status bar follows the edits of the storage shown now, not of the one before.
        if (auto *statusBar = dynamic_cast<PaneStatusBar *>(m_statusViewController.data()))
            statusBar->setTextViewController(this);
        if (Syntax *syntax = document->syntax())
            syntax->registerTextStorageObservers(document->textStorage());
        if (m_followedDocuments.insert(document))
            NotificationCenter::defaultCenter().addObserver(this, Notification::urlChanged, document,
                                                            [this](const auto &) { updateTitle(); });
        if (!document->fileURL().isEmpty() && m_pathViewController)
            m_pathViewController->updateURL(document->fileURL());
        // A pane already on screen numbers the lines of the storage it now shows.
        if (view()->isVisible())
            setUpLineNumbers();
    }
    m_document = document;
}

void TextViewController::updateTitle() {
    if (m_pathViewController && m_document && !m_document->fileURL().isEmpty())
        m_pathViewController->updateURL(m_document->fileURL());
}

// MARK: geometry

// The text view is its own scroll view: its frame is its document size, which never falls
// below the visible area when lines wrap.
void TextViewController::updateWidth() {
    if (!m_textView || !Defaults().boolForKey(Prefs::lineWrap))
        return;
    const qreal width = m_textView->contentSize().width();
    if (width == m_textView->documentSize().width())
        return;
    m_textView->setDocumentSize(QSizeF(width, m_textView->documentSize().height()));
    TextContainer *container = m_textView->textContainer();
    if (container && container->widthTracksTextView())
        container->setSize(QSizeF(std::max<qreal>(0, width - 2 * m_textView->textContainerInset().width()),
                                  container->size().height()));
}

void TextViewController::updateViews() {
    const int width = view()->width();
    for (ViewController *bar : {static_cast<ViewController *>(m_statusViewController.data()),
                                static_cast<ViewController *>(m_pathViewController.data())}) {
        if (!bar)
            continue;
        QWidget *barView = bar->view();
        barView->setGeometry(barView->x(), barView->y(), width, barView->height());
    }
    updateWidth();
}

void TextViewController::toggleLineWrapping() {
    TextContainer *container = m_textView->textContainer();
    if (!container)
        return;
    const Range selected = m_textView->selectedRange();
    const qreal unlimited = TextContainer::unlimitedWidth;
    if (Defaults().boolForKey(Prefs::lineWrap)) {
        // The width the container takes from the view it tracks: the view's, less the inset.
        const qreal width = m_textView->contentSize().width() - 2 * m_textView->textContainerInset().width();
        m_textView->setHasHorizontalScroller(false);
        container->setWidthTracksTextView(true);
        container->setSize(QSizeF(std::max<qreal>(0, width), unlimited));
    } else {
        m_textView->setHasHorizontalScroller(true);
        container->setWidthTracksTextView(false);
        container->setSize(QSizeF(unlimited, unlimited));
    }
    m_textView->setSelectedRange(selected);
    m_textView->scrollRangeToVisible(selected);
    m_lineNumberView->updateLineIndexes();
}

void TextViewController::toggleInvisibleCharacters() {
    m_textView->layoutManager()->invalidateDisplayForGlyphRange(m_textView->visibleRange());
}

void TextViewController::toggleLineNumbersWithAnimationDuration(double duration) {
    m_lineNumberWidthConstraint->updateConstant(
        Defaults().boolForKey(Prefs::showLineNumbers) ? m_lineNumberView->minimumWidth() : 0, duration);
    scheduleWidthRefit();
}

// While the numbers are hidden the ruler keeps its zero width: it asks again with the width it
// needs then (its minimumWidth) when they are shown.
void TextViewController::changeWidth(qreal width) {
    if (Defaults().boolForKey(Prefs::showLineNumbers))
        m_lineNumberWidthConstraint->updateConstant(width, 0);
}

void TextViewController::toggleStatusBarWithAnimationDuration(double duration) {
    qreal height = 0;
    if (Defaults().boolForKey(Prefs::showStatusBar)) {
        if (subviews(m_statusView).isEmpty() && storyboard()) {
            std::unique_ptr<QObject> made = storyboard()->instantiateController(Const::Storyboard::status);
            auto *bar = qobject_cast<ViewController *>(made.get());
            auto *statusBar = dynamic_cast<PaneStatusBar *>(made.get());
            if (bar && statusBar) {
                made.release();
                m_statusViewController = bar;
                addChildViewController(std::unique_ptr<ViewController>(bar));
                embed(bar->view(), m_statusView);
                statusBar->setTextViewController(this);
            }
            updateViews();
        }
        height = subviewHeight;
    }
    m_statusHeightConstraint->updateConstant(height, duration);
}

void TextViewController::togglePathBarWithAnimationDuration(double duration) {
    qreal height = 0;
    if (Defaults().boolForKey(Prefs::showPathBar)) {
        if (subviews(m_pathView).isEmpty() && storyboard()) {
            if (std::unique_ptr<PathViewController> bar =
                    storyboard()->instantiate<PathViewController>(Const::Storyboard::path)) {
                m_pathViewController = bar.get();
                addChildViewController(std::move(bar));
                embed(m_pathViewController->view(), m_pathView);
                if (m_document && !m_document->fileURL().isEmpty())
                    m_pathViewController->updateURL(m_document->fileURL());
            }
            updateViews();
        }
        height = subviewHeight;
    }
    m_pathHeightConstraint->updateConstant(height, duration);
}

void TextViewController::observeValueForKeyPath(const QString &keyPath) {
    if (keyPath.isEmpty())
        return;
    if (keyPath == Prefs::showLineNumbers) {
        toggleLineNumbersWithAnimationDuration(AnimationDuration);
        if (Defaults().boolForKey(Prefs::showLineNumbers))
            m_lineNumberView->updateLineIndexes(this);
    } else if (keyPath == Prefs::lineWrap) {
        toggleLineWrapping();
    } else if (keyPath == Prefs::showInvisibleCharacters) {
        toggleInvisibleCharacters();
    } else if (keyPath == Prefs::showStatusBar) {
        toggleStatusBarWithAnimationDuration(AnimationDuration);
    } else if (keyPath == Prefs::showPathBar) {
        togglePathBarWithAnimationDuration(AnimationDuration);
    } else if (keyPath == Const::frame) {
        updateViews();
    } else if (keyPath == Prefs::Color::background || keyPath == Prefs::Color::text) {
        applyThemeToFrame();
    }
}

void TextViewController::applyThemeToFrame() {
    const QColor background = Prefs::color(Defaults().colorArrayForKey(Prefs::Color::background));
    const QColor text = Prefs::color(Defaults().colorArrayForKey(Prefs::Color::text));
    // A shade off the text's background, with numbers half-way to the text colour.
    m_lineNumberView->setBackgroundColor(mixed(background, text, 0.06));
    m_lineNumberView->setTextColor(mixed(background, text, 0.5));
    // The scroll bars' groove is the background and their handle a shade towards the text.
    QPalette bars = m_textView->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        bars.setColor(group, QPalette::Window, background);
        bars.setColor(group, QPalette::Base, background);
        bars.setColor(group, QPalette::Button, mixed(background, text, 0.2));
        bars.setColor(group, QPalette::Light, mixed(background, text, 0.3));
        bars.setColor(group, QPalette::Midlight, mixed(background, text, 0.25));
        bars.setColor(group, QPalette::Mid, mixed(background, text, 0.35));
        bars.setColor(group, QPalette::Dark, mixed(background, text, 0.45));
        bars.setColor(group, QPalette::Shadow, mixed(background, text, 0.55));
        bars.setColor(group, QPalette::ButtonText, text);
    }
    for (QWidget *bar : {static_cast<QWidget *>(m_textView->verticalScrollBar()),
                         static_cast<QWidget *>(m_textView->horizontalScrollBar())})
        bar->setPalette(bars);
}

// MARK: segues

// Every destination gets the pane's document at this moment (none for a pane without one); a
// destination of another kind than the segue's is left alone.
void TextViewController::prepareForSegue(StoryboardSegue &segue, QObject *sender) {
    const std::optional<SegueIdentifier> identifier = segueIdentifierForSegue(segue);
    if (!identifier)
        return;
    switch (*identifier) {
    case SegueIdentifier::hexSegue:
        preparePanel(segue, m_hexViewController);
        break;
    case SegueIdentifier::infoSegue:
        prepareInfoPanel(segue);
        break;
    case SegueIdentifier::goToLineSegue:
        preparePanel(segue, m_goToLineViewController);
        break;
    case SegueIdentifier::extraSegue:
        prepareExtraWindow(segue, sender);
        break;
    case SegueIdentifier::previewSegue:
    case SegueIdentifier::quickLookSegue:
        prepareWindowContent(segue);
        break;
    }
}

void TextViewController::preparePanel(StoryboardSegue &segue, QPointer<ViewController> &slot) {
    auto *panel = qobject_cast<ViewController *>(segue.destinationController());
    auto *viewer = dynamic_cast<DocumentViewer *>(segue.destinationController());
    if (!panel || !viewer)
        return;
    viewer->setDocument(m_document);
    slot = panel;
}

// The information popover opens at the Info item of the document window's toolbar while that
// item is visible; otherwise the segue presents it where it was asked to.
void TextViewController::prepareInfoPanel(StoryboardSegue &segue) {
    preparePanel(segue, m_infoViewController);
    if (!m_infoViewController || m_infoViewController != segue.destinationController() || !m_document)
        return;
    const std::vector<WindowController *> controllers = m_document->windowControllers();
    const auto *anchors =
        controllers.empty() ? nullptr : dynamic_cast<const InfoPopoverAnchor *>(controllers.front());
    QWidget *anchor = anchors ? anchors->visibleToolbarItemView(Const::Toolbar::info) : nullptr;
    if (!anchor)
        return;
    std::unique_ptr<ViewController> info(
        qobject_cast<ViewController *>(segue.takeDestinationController().release()));
    presentAsPopover(std::move(info), anchor->rect(), anchor);
}

void TextViewController::prepareWindowContent(StoryboardSegue &segue) {
    auto *window = qobject_cast<WindowController *>(segue.destinationController());
    auto *viewer = window ? dynamic_cast<DocumentViewer *>(window->contentViewController()) : nullptr;
    if (viewer)
        viewer->setDocument(m_document);
}

// An extra window of a document belongs to the document, so the pane takes it from the segue,
// hands it over and shows it; one without a document stays the segue's, shown and kept by it.
void TextViewController::prepareExtraWindow(StoryboardSegue &segue, QObject *sender) {
    QObject *destination = segue.destinationController();
    auto *window = qobject_cast<WindowController *>(destination);
    auto *role = dynamic_cast<ExtraWindowControllerRole *>(destination);
    if (!window || !role)
        return;
    role->setExtraDocument(m_document);
    if (!m_document)
        return;
    segue.takeDestinationController().release();
    m_document->addExtraWindowController(std::unique_ptr<ExtraWindowControllerRole>(role));
    window->showWindow(sender);
}
