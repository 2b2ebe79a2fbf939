/*
 * Lays out a row of widgets in two stages: layoutRow decides by priority and minimum width which
 * views stay and reports changes to the delegate, then placeRow sets geometry and visibility.
 * Changes to the arranged views or to the settings go through layoutRow, while pinned subviews
 * need only placeRow, as they have no part in what fits. Widgets are held by QPointer, so one
 * deleted elsewhere turns null and is skipped or pruned.
 */
#include "platform/ui/StackView.h"

#include <QResizeEvent>
#include <algorithm>
#include <numeric>

StackView::StackView(QWidget *parent)
    : QWidget(parent) {}

StackView::~StackView() = default;

void StackView::setDetachesHiddenViews(bool detaches) {
    m_detachesHiddenViews = detaches;
    layoutRow();
}

void StackView::setTrailingInset(int inset) {
    if (m_trailingInset == inset)
        return;
    m_trailingInset = inset;
    layoutRow();
}

void StackView::addArrangedSubview(QWidget *view) {
    view->setParent(this);
    // The entry starts with the required priority, so the view is not detached until
    // setVisibilityPriority lowers it.
    m_arranged.push_back({view});
    view->show();
    layoutRow();
}

void StackView::addSubview(QWidget *view) {
    view->setParent(this);
    m_subviews.emplace_back(view);
    // Changing a widget's parent hides it, so it has to be shown again.
    view->show();
    view->raise();
    placeRow();
}

void StackView::removeAllSubviews() {
    // The lists are emptied before anything is deleted, so code that runs during a deletion finds
    // no half-destroyed views here. Entries whose widget is already gone hold null, which delete
    // ignores.
    std::vector<Arranged> arranged = std::move(m_arranged);
    std::vector<QPointer<QWidget>> subviews = std::move(m_subviews);
    m_arranged.clear();
    m_subviews.clear();
    for (const Arranged &entry : arranged)
        delete entry.view.data();
    for (const QPointer<QWidget> &view : subviews)
        delete view.data();
}

void StackView::prune() {
    m_arranged.erase(std::remove_if(m_arranged.begin(), m_arranged.end(),
                                    [](const Arranged &entry) { return !entry.view; }),
                     m_arranged.end());
}

std::vector<QWidget *> StackView::arrangedSubviews() const {
    std::vector<QWidget *> views;
    for (const Arranged &entry : m_arranged)
        if (entry.view)
            views.push_back(entry.view);
    return views;
}

std::vector<QWidget *> StackView::views() const {
    std::vector<QWidget *> views;
    for (const Arranged &entry : m_arranged)
        if (entry.view && !entry.detached)
            views.push_back(entry.view);
    return views;
}

std::vector<QWidget *> StackView::detachedViews() const {
    std::vector<QWidget *> views;
    for (const Arranged &entry : m_arranged)
        if (entry.view && entry.detached)
            views.push_back(entry.view);
    return views;
}

// A view that is not arranged here gets the lowest named priority, 0.
float StackView::visibilityPriorityForView(QWidget *view) const {
    for (const Arranged &entry : m_arranged)
        if (entry.view == view)
            return entry.priority;
    return visibilityPriorityNotVisible;
}

void StackView::setVisibilityPriority(float priority, QWidget *view) {
    for (Arranged &entry : m_arranged)
        if (entry.view == view)
            entry.priority = priority;
    layoutRow();
}

// Detached views count as well, so the hint does not leave out views that are only waiting for
// room.
QSize StackView::sizeHint() const {
    int width = 0;
    int height = 0;
    for (const Arranged &entry : m_arranged)
        if (entry.view) {
            width += entry.view->sizeHint().width();
            height = std::max(height, entry.view->sizeHint().height());
        }
    return {width, height};
}

QSize StackView::minimumSizeHint() const {
    int height = 0;
    for (const Arranged &entry : m_arranged)
        if (entry.view)
            height = std::max(height, entry.view->minimumSizeHint().height());
    // With detaching on the row may become as narrow as its views that must stay.
    int width = 0;
    for (const Arranged &entry : m_arranged)
        if (entry.view && (!m_detachesHiddenViews || entry.priority >= visibilityPriorityMustHold))
            width += entry.view->minimumSizeHint().width();
    return {width, height};
}

void StackView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    layoutRow();
}

void StackView::layoutRow() {
    // A delegate call or a resize caused by the layout can lead back here. The nested call is
    // dropped, so a priority set from a delegate callback is stored but takes effect only at the
    // next layout.
    if (m_layingOut)
        return;
    m_layingOut = true;
    // Comes first because fits is indexed in step with m_arranged, and the code below dereferences
    // each view.
    prune();
    // With detaching off everything counts as fitting, so views detached earlier return to the
    // row.
    std::vector<bool> fits(m_arranged.size(), true);
    if (m_detachesHiddenViews) {
        // Most important first; among equals the earlier view stays.
        std::vector<size_t> order(m_arranged.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
            return m_arranged[a].priority > m_arranged[b].priority;
        });
        for (Arranged &entry : m_arranged)
            if (!entry.detached)
                entry.attachedWidth = entry.view->minimumSizeHint().width();
        // Goes through the views by priority and skips one that is too wide without stopping. With
        // 180 available, a required view of 100 stays, the next of 200 does not fit, and a less
        // important one of 50 still does (150 in all).
        const auto fitWithin = [&](int available) {
            int used = 0;
            for (size_t index : order) {
                const int needed = m_arranged[index].attachedWidth;
                fits[index] =
                    m_arranged[index].priority >= visibilityPriorityMustHold || used + needed <= available;
                if (fits[index])
                    used += needed;
            }
        };
        fitWithin(width());
        // Once something is detached the trailing inset (the overflow button) takes room too.
        if (std::find(fits.begin(), fits.end(), false) != fits.end())
            fitWithin(width() - m_trailingInset);
    }
    std::vector<QWidget *> detaching;
    std::vector<QWidget *> reattaching;
    for (size_t i = 0; i < m_arranged.size(); ++i) {
        if (!fits[i] && !m_arranged[i].detached)
            detaching.push_back(m_arranged[i].view);
        else if (fits[i] && m_arranged[i].detached)
            reattaching.push_back(m_arranged[i].view);
    }
    // The delegate hears of a detachment while the views are still marked as in the row and not
    // yet hidden by this layout. Its code may delete views, hence the null checks in the loops
    // below.
    if (!detaching.empty() && m_delegate)
        m_delegate->stackViewWillDetachViews(this, detaching);
    for (size_t i = 0; i < m_arranged.size(); ++i)
        if (m_arranged[i].view && !fits[i])
            m_arranged[i].detached = true;
    for (size_t i = 0; i < m_arranged.size(); ++i)
        if (m_arranged[i].view && fits[i])
            m_arranged[i].detached = false;
    // The flags are already cleared, so views() includes these views, but placeRow has yet to show
    // and position them.
    if (!reattaching.empty() && m_delegate)
        m_delegate->stackViewDidReattachViews(this, reattaching);
    placeRow();
    m_layingOut = false;
}

void StackView::placeRow() {
    prune();
    // Subviews are packed from the right edge in the order they were added, the first one
    // outermost.
    int trailing = width();
    for (const QPointer<QWidget> &view : m_subviews)
        if (view) {
            trailing -= view->width();
            view->setGeometry(trailing, 0, view->width(), height());
        }
    const std::vector<QWidget *> row = views();
    for (const Arranged &entry : m_arranged)
        if (entry.view)
            entry.view->setVisible(!entry.detached);
    if (row.empty())
        return;
    // Holds only because prune has removed the dead entries; otherwise a deleted view would count
    // as a detached one.
    const bool anyDetached = row.size() < m_arranged.size();
    const int available = std::max(0, width() - (anyDetached ? m_trailingInset : 0));
    // Equal shares, each between the view's minimum and its preferred width.
    const int share = available / int(row.size());
    int x = 0;
    for (QWidget *view : row) {
        // The upper bound is raised to the minimum because std::clamp needs ordered bounds. With a
        // share of 180, a view of minimum 100 and hint 150 gets 150, and one of minimum 200 gets
        // 200. Width that is not taken stays free after the last view.
        const int w = std::clamp(share, view->minimumSizeHint().width(),
                                 std::max(view->minimumSizeHint().width(), view->sizeHint().width()));
        view->setGeometry(x, 0, w, height());
        x += w;
    }
}
