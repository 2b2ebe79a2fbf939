#pragma once

#include "app/SplitViewItems.h"
#include "platform/ui/SplitView.h"
#include "platform/ui/ViewController.h"

#include <QString>
#include <memory>
#include <vector>

// The content of a document window: the sidebar (item 0) beside the editor pane (item 1). It
// keeps both within their width limits, brings back the sidebar width the user last left once
// start-up has finished, follows "ShowSidebar" by collapsing and expanding the sidebar, and tells
// the editor pane when its width may have changed (Notification::widthChanged, the pane as
// object). The sidebar never collapses by a drag, so it is collapsed exactly while "ShowSidebar"
// is off. Main thread only.
class SplitViewController final : public ViewController {
    Q_OBJECT

public:
    // Sidebar and editor pane limits, in points.
    static constexpr double minimumWidth = 128.0;
    static constexpr double maximumWidth = 384.0;
    static constexpr double minimumTextWidth = 256.0;
    // Its subview frames are kept under Const::mainSplitViewFrames.
    static inline const QString autosaveName = QStringLiteral("MainSplitView");

    // The item controllers in SplitViewItems order, owned; fewer than two leave the rest missing.
    explicit SplitViewController(std::vector<std::unique_ptr<ViewController>> items,
                                 QObject *parent = nullptr);
    ~SplitViewController() override;

    // None while the view has not loaded or beyond the items present.
    SplitViewItem *splitViewItem(SplitViewItems item) const;
    ViewController *itemViewController(SplitViewItems item) const;
    SplitView *splitView() const { return m_splitView; }

    // False until the turn after the view loaded: resizes until then post nothing.
    bool shouldReactToResize() const noexcept { return m_shouldReactToResize; }

    // Collapses or expands the sidebar, leaving "ShowSidebar" alone.
    void toggleSidebar();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear() override;

private:
    void showSidebarChanged();
    void splitViewDidResizeSubviews();
    void postWidthChanged();

    std::vector<QPointer<ViewController>> m_items;
    QPointer<SplitView> m_splitView;
    bool m_shouldReactToResize = false;
};
