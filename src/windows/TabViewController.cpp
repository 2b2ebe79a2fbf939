/*
 * Fills a row with one tab per open document and moves the tabs that do not fit into a menu.
 * loadView makes the row, viewDidLoad arranges for a rebuild when the documents change, and
 * updateViews throws the old tabs away and makes new ones. The stack view reports which tabs it
 * detaches or reattaches; the first detachment brings the overflow button, and the last
 * reattachment takes it away. The button opens a menu whose entries lead to tabSelected.
 */
#include "windows/TabViewController.h"

#include "app/App.h"
#include "app/AppDocumentController.h"
#include "documents/Document.h"
#include "pavisk/Notification.h"
#include "platform/core/Dispatch.h"
#include "platform/core/Localized.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"
#include "windows/TabItemView.h"

#include <QFont>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <algorithm>

TabViewController::TabViewController() = default;
TabViewController::~TabViewController() = default;

QString TabViewController::label() {
    return LString(QStringLiteral("Documents"));
}

void TabViewController::loadView() {
    auto *view = new QWidget;
    view->setFixedHeight(height);
    auto *layout = new QHBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stackView = new StackView(view);
    // The row may become narrower than its tabs: it pushes tabs out rather than widening the window.
    m_stackView->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_stackView->setFixedHeight(height);
    layout->addWidget(m_stackView);
    setView(view);
}

void TabViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    m_stackView->setDelegate(this);
    m_stackView->setDetachesHiddenViews(true);
    // The room the overflow button takes while any tab is detached, known before the first
    // detaches, so that the fitting leaves it free.
    m_stackView->setTrailingInset(height);
    QPointer<TabViewController> self(this);
    // Registering waits a turn, and so does each rebuild after it: a notification returns to its
    // poster before the tabs are replaced. No rebuild is queued while the application is
    // terminating.
    Delay(0, this, [self] {
        NotificationCenter::defaultCenter().addObserver(
            self, Notification::documentsChanged, nullptr, [self](const auto &) {
                if (!app().isTerminating)
                    Delay(0, self, [self] { self->updateViews(); });
            });
        if (!app().isTerminating)
            Delay(0, self, [self] { self->updateViews(); });
    });
}

void TabViewController::updateViews() {
    if (!m_stackView)
        return;
    m_stackView->removeAllSubviews();
    const std::vector<Document *> documents = app().sortedDocuments();
    for (size_t i = 0; i < documents.size(); ++i) {
        auto *tab = new TabItemView(QRect(0, 0, width, height));
        m_stackView->addArrangedSubview(tab);
        // Comes after addArrangedSubview, because setDocument compares the tab's window with the
        // document's. An object of another class casts to null and leaves a blank tab.
        tab->setDocument(qobject_cast<Documents::Document *>(documents[i]));
        // The owner tab must hold; the others lose one step per position down to a floor of 1, so
        // with a defaultPriority of 5, tabs 0 to 6 would get 5, 4, 3, 2, 1, 1, 1.
        m_stackView->setVisibilityPriority(tab->isOwner() ? StackView::visibilityPriorityMustHold
                                                          : std::max(1.0f, defaultPriority - float(i)),
                                           tab);
    }
}

// Filters by class, so the overflow button or another widget in the stack is left out.
std::vector<TabItemView *> TabViewController::tabItemViews(const std::vector<QWidget *> &views) {
    std::vector<TabItemView *> tabs;
    for (QWidget *view : views)
        if (auto *tab = qobject_cast<TabItemView *>(view))
            tabs.push_back(tab);
    return tabs;
}

std::vector<DocumentTab *> TabViewController::tabItemViews() const {
    // Copied one by one, since a vector of TabItemView pointers does not convert to a vector of
    // DocumentTab pointers.
    std::vector<DocumentTab *> tabs;
    if (m_stackView)
        for (TabItemView *tab : tabItemViews(m_stackView->arrangedSubviews()))
            tabs.push_back(tab);
    return tabs;
}

void TabViewController::stackViewWillDetachViews(StackView *stackView, const std::vector<QWidget *> &views) {
    // This runs before the detaching, so an empty list means these are the first tabs to go and
    // the button is not in the row yet.
    if (stackView->detachedViews().empty()) {
        if (!m_overflowButton) {
            m_overflowButton = new QPushButton(overflowTitle());
            QFont font = m_overflowButton->font();
            font.setPixelSize(12);
            font.setBold(true);
            m_overflowButton->setFont(font);
            m_overflowButton->setFlat(true);
            m_overflowButton->setFocusPolicy(Qt::NoFocus);
            m_overflowButton->setAccessibleName(label());
            m_overflowButton->setFixedWidth(height);
            m_overflowButton->setWindowOpacity(0.9);
            connect(m_overflowButton, &QPushButton::clicked, this, &TabViewController::tabOverflowMenu);
        }
        stackView->addSubview(m_overflowButton);
    }
    for (TabItemView *tab : tabItemViews(views))
        tab->setOverflown(true);
}

void TabViewController::stackViewDidReattachViews(StackView *stackView, const std::vector<QWidget *> &views) {
    for (TabItemView *tab : tabItemViews(views))
        tab->setOverflown(false);
    // This runs after the reattaching, so an empty list means every tab is back.
    if (stackView->detachedViews().empty() && m_overflowButton) {
        m_overflowButton->hide();
        m_overflowButton->setParent(nullptr);
        m_overflowButton->deleteLater();
    }
}

std::unique_ptr<Menu> TabViewController::overflowMenu() {
    const std::vector<TabItemView *> detached =
        m_stackView ? tabItemViews(m_stackView->detachedViews()) : std::vector<TabItemView *>();
    if (detached.empty())
        return nullptr;
    auto menu = std::make_unique<Menu>(label());
    for (TabItemView *tab : detached) {
        if (!tab->document())
            continue;
        auto item =
            std::make_unique<MenuItem>(tab->document()->displayName(), QStringLiteral("tabSelected:"));
        item->setTarget(this);
        item->setRepresentedObject(QVariant::fromValue(static_cast<QObject *>(tab)));
        if (tab->isOwner())
            item->setState(MenuItem::State::on);
        // Inserting at 0 turns the order round: detached A, B, C are listed as C, B, A.
        menu->insertItem(std::move(item), 0);
    }
    return menu;
}

void TabViewController::tabOverflowMenu() {
    std::unique_ptr<Menu> menu = overflowMenu();
    if (!menu || !m_overflowButton)
        return;
    menu->qMenu()->exec(m_overflowButton->mapToGlobal(m_overflowButton->rect().bottomLeft()));
}

// A sender that is no menu item, or an item without a tab or document, ends in null and nothing is
// shown.
void TabViewController::tabSelected(QObject *sender) {
    auto *item = qobject_cast<MenuItem *>(sender);
    auto *tab = item ? qobject_cast<TabItemView *>(item->representedObject().value<QObject *>()) : nullptr;
    if (tab && tab->document())
        documentController().showDocument(tab->document(), true);
}
