#pragma once

#include "app/DocumentWindowRole.h"
#include "editor/InfoPopoverAnchor.h"
#include "platform/ui/WindowController.h"

#include <functional>
#include <memory>

class DocumentWindowToolbar;
class ViewController;
namespace Documents {
class Document;
}

// Runs the window of one document: its content is a SplitViewController with the sidebar and
// the editor pane, which it connects to the document (handing over text read before the window
// existed). It adds and removes the tab strip as "ShowTabBar" changes, saves and restores the
// selection, scroll point and hand-chosen syntax with the window's state, and does the window's
// share of the merged mode: frames passed on to every document window, and the right window
// brought forward when one closes or begins a sheet. It keeps no reference to the panes: it finds
// them through the window's content whenever it needs them. Main thread only.
class DocumentWindowController final : public WindowController,
                                       public DocumentWindowRole,
                                       public InfoPopoverAnchor {
    Q_OBJECT

public:
    // Makes the window's content when the window loads (the split view with its panes).
    using ContentFactory = std::function<std::unique_ptr<ViewController>()>;

    explicit DocumentWindowController(ContentFactory content, QObject *parent = nullptr);
    ~DocumentWindowController() override;

    static inline const QString frameAutosaveName = QStringLiteral("DocumentWindowAutosaveFrame");

    // What the version browser found on entry, to be put back on exit.
    bool isToolbarShown() const noexcept { return m_isToolbarShown; }
    bool isSidebarShown() const noexcept { return m_isSidebarShown; }
    bool isTabBarShown() const noexcept { return m_isTabBarShown; }

    // Wires the document to the panes, then applies "ShowTabBar".
    void setDocument(Document *document) override;
    // After the base: an untitled document's window stands for the application; a document with
    // a file and no syntax object gets one.
    void synchronizeWindowTitleWithDocumentName() override;
    // With "ShowTabBar" on, a tab strip from the storyboard ("Tab") when the window has none;
    // with it off, every tab strip goes.
    void toggleTabBar();

    void encodeRestorableState(StateCoder &coder) const override;
    void restoreState(const StateCoder &coder) override;

    // This desktop has no version browser; these are its hooks, for when one is shown.
    void windowWillEnterVersionBrowser(Window *window);
    void windowWillExitVersionBrowser(Window *window);

    void windowDidResize(Window *window) override;
    void windowDidMove(Window *window) override;
    void windowWillClose(Window *window) override;
    void windowWillBeginSheet(Window *window) override;
    void windowDidBecomeKey(Window *window) override;

    // The toolbar's item of that identifier while the toolbar and the item are shown.
    QWidget *visibleToolbarItemView(const QString &identifier) const override;
    DocumentWindowToolbar *toolbarActions() const { return m_toolbar.get(); }

protected:
    void windowWillLoad() override;
    void loadWindow() override;
    void windowDidLoad() override;

private:
    // Window behaviour for the merged-window setting of the moment.
    void awakeFromNib();
    Documents::Document *textDocument() const;
    Window *loadedWindow() const;
    // Documents' windows other than this one, for the version browser in merged mode.
    std::vector<Window *> otherDocumentWindows() const;
    // In merged mode, the document window on screen whose frame all of them share.
    const Window *sharedFrameWindow() const;

    ContentFactory m_content;
    std::unique_ptr<DocumentWindowToolbar> m_toolbar;
    bool m_isToolbarShown = false;
    bool m_isSidebarShown = false;
    bool m_isTabBarShown = false;
};
