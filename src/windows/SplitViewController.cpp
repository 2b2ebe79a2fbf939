/*
 * Builds a split view from the given controllers and keeps the sidebar in step with its setting.
 * The constructor only stores the controllers; loadView makes the split items, viewDidLoad starts
 * watching the setting and the resizes, and viewWillAppear applies the limits and the stored
 * width. Item positions match SplitViewItems, so a part is found by its index. Resizes and setting
 * changes both end in postWidthChanged.
 */
#include "windows/SplitViewController.h"

#include "app/App.h"
#include "app/AppConst.h"
#include "app/AppPrefs.h"
#include "pavisk/AnimationDuration.h"
#include "pavisk/Defaults.h"
#include "pavisk/Notification.h"
#include "platform/core/Dispatch.h"
#include "platform/core/GeometryString.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/SplitView.h"
#include "platform/ui/SplitViewItem.h"

#include <algorithm>

SplitViewController::SplitViewController(std::vector<std::unique_ptr<ViewController>> items, QObject *parent)
    : ViewController(parent) {
    for (auto &item : items) {
        // The first null ends the list, so {sidebar, null, other} leaves one item and no later one
        // slips into a wrong index. The raw pointer is taken before the move empties `item`.
        if (!item)
            break;
        m_items.emplace_back(item.get());
        addChildViewController(std::move(item));
    }
}

SplitViewController::~SplitViewController() {
    Defaults().removeObserver(Prefs::showSidebar, this);
}

SplitViewItem *SplitViewController::splitViewItem(SplitViewItems item) const {
    return m_splitView ? m_splitView->splitViewItem(int(item)) : nullptr;
}

ViewController *SplitViewController::itemViewController(SplitViewItems item) const {
    const SplitViewItem *found = splitViewItem(item);
    return found ? found->viewController() : nullptr;
}

void SplitViewController::loadView() {
    auto *splitView = new SplitView(Qt::Horizontal);
    m_splitView = splitView;
    for (size_t i = 0; i < m_items.size(); ++i) {
        // Stopping, not skipping, keeps each item's index equal to its SplitViewItems value.
        if (!m_items[i])
            break;
        const bool sidebar = i == size_t(SplitViewItems::documents);
        SplitViewItem *item = splitView->addSplitViewItem(
            m_items[i], sidebar ? SplitViewItem::Behavior::sidebar : SplitViewItem::Behavior::standard);
        // A drag never collapses the sidebar: only "ShowSidebar" does.
        item->setCanCollapse(false);
    }
    splitView->setAutosaveName(autosaveName);
    setView(splitView);
}

void SplitViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    Delay(0, this, [this] { m_shouldReactToResize = true; });
    Defaults().observe(Prefs::showSidebar, this, [this] { showSidebarChanged(); });
    connect(m_splitView, &SplitView::didResizeSubviews, this,
            &SplitViewController::splitViewDidResizeSubviews);
}

void SplitViewController::viewWillAppear() {
    ViewController::viewWillAppear();
    if (SplitViewItem *sidebar = splitViewItem(SplitViewItems::documents)) {
        sidebar->setMinimumThickness(minimumWidth);
        sidebar->setMaximumThickness(maximumWidth);
        // Settings are outside input: only an array of strings counts.
        const QVariant stored = Defaults().objectForKey(Const::mainSplitViewFrames);
        const bool isArray =
            stored.userType() == QMetaType::QVariantList || stored.userType() == QMetaType::QStringList;
        const QVariantList frames = isArray ? stored.toList() : QVariantList();
        // One element of another type rejects the whole array, even though only the first frame,
        // the sidebar's, is read.
        const bool allStrings = std::all_of(frames.begin(), frames.end(), [](const QVariant &frame) {
            return frame.userType() == QMetaType::QString;
        });
        if (!frames.isEmpty() && allStrings && app().hasFinishedStartup) {
            // The first frame's width is where divider 0 goes: a stored width of 200 puts it at
            // 200. A width of 0 leaves the position alone.
            const double width = rectFromString(frames.first().toString()).width();
            if (width != 0)
                m_splitView->setPosition(width, 0);
        }
        if (!Defaults().boolForKey(Prefs::showSidebar))
            sidebar->setCollapsed(true);
    }
    if (SplitViewItem *text = splitViewItem(SplitViewItems::text))
        text->setMinimumThickness(minimumTextWidth);
}

void SplitViewController::toggleSidebar() {
    if (SplitViewItem *sidebar = splitViewItem(SplitViewItems::documents))
        sidebar->setCollapsed(!sidebar->isCollapsed());
}

void SplitViewController::showSidebarChanged() {
    // The two flags have opposite meanings, so equal values mean a mismatch: collapsed with the
    // setting on is toggled open, collapsed with the setting off stays.
    if (const SplitViewItem *sidebar = splitViewItem(SplitViewItems::documents))
        if (sidebar->isCollapsed() == Defaults().boolForKey(Prefs::showSidebar))
            toggleSidebar();
    // After the sidebar has settled, whatever happened.
    Delay(AnimationDuration, this, [this] { postWidthChanged(); });
}

void SplitViewController::splitViewDidResizeSubviews() {
    if (m_shouldReactToResize)
        postWidthChanged();
}

void SplitViewController::postWidthChanged() {
    // Without a text item there is no object to post for, so nothing is sent.
    if (ViewController *pane = itemViewController(SplitViewItems::text))
        NotificationCenter::defaultCenter().post(Notification::widthChanged, pane);
}
