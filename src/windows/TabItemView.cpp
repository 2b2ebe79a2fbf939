/*
 * Draws one tab for one document and passes its clicks on. setDocument stores the document and
 * settles whether the tab is the owner, which paintEvent and accessibilityLabel then read. Being
 * overflown shrinks the size hints to nothing and reduces painting to a plain fill. A click, the
 * close button and the context menu all act on the tab's document, whose window may be another
 * than the one that holds the tab.
 */
#include "windows/TabItemView.h"

#include "app/AppConst.h"
#include "app/AppDocumentController.h"
#include "app/AppPrefs.h"
#include "app/DocumentWindowRole.h"
#include "documents/Document.h"
#include "pavisk/Defaults.h"
#include "pavisk/Notification.h"
#include "platform/core/Localized.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"
#include "windows/DocumentContextMenu.h"
#include "windows/TabItemAccessible.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QGraphicsOpacityEffect>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

namespace {
QFont tabFont() {
    QFont font;
    font.setPixelSize(11);
    return font;
}

// The platform's secondary label colour.
QColor secondaryLabelColor() {
    return QColor::fromRgbF(0, 0, 0, 0.5);
}
} // namespace

// Of each pair of fills the owner's is the lighter: 213 against 199 in red for the main window,
// 245 against 229 for the others.
QColor TabItemView::ownerBackgroundColor() {
    return QColor::fromRgbF(213 / 255.0, 211 / 255.0, 213 / 255.0);
}

QColor TabItemView::backgroundColor() {
    return QColor::fromRgbF(199 / 255.0, 198 / 255.0, 199 / 255.0);
}

QColor TabItemView::ownerInactiveBackgroundColor() {
    return QColor::fromRgbF(245 / 255.0, 245 / 255.0, 245 / 255.0);
}

QColor TabItemView::inactiveBackgroundColor() {
    return QColor::fromRgbF(229 / 255.0, 228 / 255.0, 229 / 255.0);
}

TabItemView::TabItemView(const QRect &frame, QWidget *parent)
    : QWidget(parent) {
    // A function-local static runs the installation once for the process, with the first tab,
    // however many tabs follow.
    static const bool accessible = (QAccessible::installFactory(&TabItemAccessible::create), true);
    Q_UNUSED(accessible);
    setGeometry(frame);
    // Qt no longer clears the background, so paintEvent has to fill the whole rectangle on every
    // path.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    if (Defaults().boolForKey(Prefs::tabCloseButton)) {
        // 2 + 17 = 19 pixels; titleRect takes this off both sides, so the name stays centred in
        // the tab.
        m_leftMargin += buttonDimension;
        m_closeButton = new QPushButton(this);
        m_closeButton->setFlat(true);
        m_closeButton->setFocusPolicy(Qt::NoFocus);
        m_closeButton->setAccessibleName(LString(QStringLiteral("Close")));
        m_closeButton->setIcon(QIcon::fromTheme(QStringLiteral("window-close"),
                                                style()->standardIcon(QStyle::SP_TitleBarCloseButton)));
        m_closeButton->setIconSize(QSize(buttonDimension - 6, buttonDimension - 6));
        // (2, 3) from the bottom-left corner in the platform's terms: the same from the top here.
        m_closeButton->setGeometry(2, intrinsicHeight - 3 - buttonDimension, buttonDimension, buttonDimension);
        // Hidden by opacity rather than by hide(): the button keeps its place and still takes
        // clicks at 0.
        m_closeOpacity = new QGraphicsOpacityEffect(m_closeButton);
        m_closeOpacity->setOpacity(0);
        m_closeButton->setGraphicsEffect(m_closeOpacity);
        connect(m_closeButton, &QPushButton::clicked, this, &TabItemView::tabClose);
    }
    NotificationCenter &center = NotificationCenter::defaultCenter();
    for (const QString &name : {Notification::appFocusChanged, Notification::tabFocusChanged})
        center.addObserver(this, name, nullptr, [this](const auto &) { update(); });
}

TabItemView::~TabItemView() = default;

::Document *TabItemView::document() const {
    return m_document;
}

// The tab has to sit in its window already: window() is compared with the document's window, and a
// tab outside any window would not be found to be the owner.
void TabItemView::setDocument(Documents::Document *document) {
    Window *own = Window::forWidget(window());
    Window *documents = document ? DocumentWindowRole::windowOf(document) : nullptr;
    if (document && documents && own && documents == own)
        m_isOwner = true;
    m_document = document;
    // After the owner flag and the document are stored, as the label is made from both.
    setAccessibleName(accessibilityLabel());
    update();
}

void TabItemView::setOverflown(bool overflown) {
    m_isOverflown = overflown;
    updateGeometry();
    update();
}

qreal TabItemView::closeButtonAlpha() const {
    return m_closeOpacity ? m_closeOpacity->opacity() : 0;
}

// At width 140 with a close button the margin is 19, giving x = 17 and a width of 106, centred on
// 70; without one the margin is 2, giving x = 0 and the full 140.
QRectF TabItemView::titleRect() const {
    // The platform's box at y = -4.5 from the bottom edge, H high: its top lies 4.5 below ours.
    return QRectF(m_leftMargin - 2, 4.5, width() - 2 * m_leftMargin + 4, height());
}

void TabItemView::setTabToolTip(const QString &toolTip) {
    setToolTip(toolTip);
}

// An owner tab for "Notes" reads as "Notes, Selected, Tab", the last two words localised; no
// document or no name gives an empty label.
QString TabItemView::accessibilityLabel() const {
    if (!m_document || m_document->displayName().isEmpty())
        return QString();
    QString label = m_document->displayName();
    if (m_isOwner)
        label += QStringLiteral(", ") + LString(QStringLiteral("Selected"));
    return label + QStringLiteral(", ") + LString(QStringLiteral("Tab"));
}

QSize TabItemView::sizeHint() const {
    return m_isOverflown ? QSize(0, 0) : QSize(preferredWidth, intrinsicHeight);
}

QSize TabItemView::minimumSizeHint() const {
    return m_isOverflown ? QSize(0, 0) : QSize(minimumWidth, intrinsicHeight);
}

void TabItemView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const Window *own = Window::forWidget(window());
    if (m_isOverflown || !own || !m_document) {
        painter.fillRect(rect(), palette().window());
        return;
    }
    setToolTip(m_document->toolTip());
    const bool main = own->isMainWindow();
    const QColor fill = m_isOwner ? (main ? ownerBackgroundColor() : ownerInactiveBackgroundColor())
                                  : (main ? backgroundColor() : inactiveBackgroundColor());
    painter.fillRect(rect(), fill);
    painter.setFont(tabFont());
    painter.setPen(m_isOwner ? QColor(Qt::black) : secondaryLabelColor());
    const QRectF title = titleRect();
    // The middle is cut, so a long name keeps its beginning and its extension.
    const QString name =
        painter.fontMetrics().elidedText(m_document->displayName(), Qt::ElideMiddle, int(title.width()));
    painter.drawText(title, Qt::AlignHCenter | Qt::AlignTop, name);
    const qreal w = width();
    const qreal h = height();
    painter.setPen(QPen(QColor(Qt::lightGray), 1));
    // A pen of width 1 centred half a pixel inside covers just the last column: 139 to 140 at
    // width 140.
    painter.drawLine(QPointF(w - 0.5, 0), QPointF(w - 0.5, h));
    painter.setPen(QPen(QColor(Qt::lightGray), 0.5));
    painter.drawLine(QPointF(0, h - 0.5), QPointF(w, h - 0.5));
}

void TabItemView::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton)
        tabSelected();
    QWidget::mouseReleaseEvent(event);
}

void TabItemView::enterEvent(QEvent *event) {
    QWidget::enterEvent(event);
    if (m_closeOpacity)
        m_closeOpacity->setOpacity(closeButtonHoverAlpha);
}

void TabItemView::leaveEvent(QEvent *event) {
    QWidget::leaveEvent(event);
    if (m_closeOpacity)
        m_closeOpacity->setOpacity(0);
}

void TabItemView::tabSelected() {
    if (m_document)
        documentController().showDocument(m_document, true);
}

void TabItemView::tabClose() {
    if (Window *window = DocumentWindowRole::windowOf(m_document))
        window->performClose(this);
}

// Null means no document, an empty menu means the request did not come from the mouse;
// contextMenuEvent shows neither.
std::unique_ptr<Menu> TabItemView::menuForEvent(const QContextMenuEvent &event) const {
    if (!m_document)
        return nullptr;
    auto menu = std::make_unique<Menu>();
    // Only a right click has entries; the menu key brings none.
    if (event.reason() != QContextMenuEvent::Mouse)
        return menu;
    DocumentContextMenu::addTitle(menu.get(), m_document);
    DocumentContextMenu::addCommands(menu.get(), m_document);
    return menu;
}

void TabItemView::contextMenuEvent(QContextMenuEvent *event) {
    // Held here because exec() returns only once the menu has closed.
    const std::unique_ptr<Menu> menu = menuForEvent(*event);
    if (menu && menu->numberOfItems() > 0)
        menu->qMenu()->exec(event->globalPos());
}
