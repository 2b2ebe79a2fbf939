#pragma once

#include "documents/ExtraWindowControllerRole.h"
#include "platform/ui/WindowController.h"

#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <memory>

class Syntax;
class TextViewController;

// An extra window: the document's text a second time, in an editor pane of its own over the
// document's text storage and undo manager, so an edit, an undo or a save in either window is
// one and the same. It has its own syntax object, status bar and path bar, and follows the
// document's name. The frame of the extra window last moved or resized is kept in
// "ExtraFrameString"; later ones cascade from it. Owned by its document's list of extra windows.
class ExtraWindowController final : public WindowController, public ExtraWindowControllerRole {
    Q_OBJECT

public:
    // `pane` is the window's editor pane (none: the window shows nothing).
    explicit ExtraWindowController(std::unique_ptr<TextViewController> pane, QObject *parent = nullptr);
    ~ExtraWindowController() override;

    // The end of a live resize: this long after the last resize step.
    static constexpr int liveResizeEnd = 250;

    Documents::Document *extraDocument() const override;
    void setExtraDocument(Documents::Document *document) override;
    DocumentPane *textViewController() const override;
    Syntax *syntax() const override { return m_syntax.get(); }
    void setSyntax(std::unique_ptr<Syntax> syntax) override;
    void close() override { WindowController::close(); }
    // The shared undo manager counts the edits; only the document's first-edit syntax check is
    // left to do here.
    void updateChangeCount() override;

    void updateTitle();

    void windowDidEnterFullScreen(Window *window) override;
    void windowDidExitFullScreen(Window *window) override;
    void windowDidResize(Window *window) override;
    void windowDidMove(Window *window) override;
    void windowWillClose(Window *window) override;

    // Where the next restored extra window cascades from; shared by all of them.
    static QPoint cascadeWindowPoint;

protected:
    void loadWindow() override;
    void windowDidLoad() override;

private:
    void saveFrame();
    void recolor();
    TextViewController *pane() const;

    // The window owns the pane once it shows it; until then it is held here.
    std::unique_ptr<TextViewController> m_ownedPane;
    QPointer<TextViewController> m_pane;
    std::unique_ptr<Syntax> m_syntax;
    QPointer<Documents::Document> m_document;
    QTimer m_liveResize;
};
