#pragma once

#include "documents/Document.h"
#include "documents/DocumentPane.h"
#include "editor/PathViewController.h"
#include "editor/TextView.h"
#include "pavisk/LineNumberProtocol.h"
#include "pavisk/LineNumberView.h"
#include "platform/core/WeakObjectSet.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <optional>
#include <vector>

class LayoutConstraint;

// The editor pane: one document's text view with the line-number ruler beside it and the status
// and path bars under it. It follows the settings for line numbers, wrapping, invisible characters
// and the two bars as they change, refits the text width when the space around it changes, and
// is the source of the six segues that open the panels and windows of its document, each of which
// it hands its document. Main thread only.
class TextViewController : public ViewController, public DocumentPane, public LineNumberProtocol {
    Q_OBJECT
public:
    // The height of the status bar and of the path bar while shown.
    static constexpr qreal subviewHeight = 22.0;

    // SegueIdentifier (from DocumentPane) names the six segues.
    static QString rawValue(SegueIdentifier identifier);
    // None for any string but the six raw values.
    static std::optional<SegueIdentifier> segueIdentifier(const QString &rawValue);
    static std::optional<SegueIdentifier> segueIdentifierForSegue(const StoryboardSegue &segue);

    explicit TextViewController(QObject *parent = nullptr);
    ~TextViewController() override;

    // The pane showing a document, or none.
    static TextViewController *of(const Documents::Document *document);

    // The outlets exist once the view has loaded; none before.
    Editor::TextView *textView() const override { return m_textView; }
    ScrollView *scrollView() const override { return m_textView; }
    QWidget *statusView() const { return m_statusView; }
    QWidget *pathView() const { return m_pathView; }
    LineNumberView *lineNumberView() const { return m_lineNumberView; }
    LayoutConstraint *statusHeightConstraint() const { return m_statusHeightConstraint; }
    LayoutConstraint *pathHeightConstraint() const { return m_pathHeightConstraint; }
    LayoutConstraint *lineNumberWidthConstraint() const { return m_lineNumberWidthConstraint; }

    // Made on the first showing of their bar and kept while the pane lives.
    ViewController *statusViewController() const { return m_statusViewController; }
    PathViewController *pathViewController() const { return m_pathViewController; }
    // The panels while they are shown, recorded by their segues.
    ViewController *infoViewController() const override { return m_infoViewController; }
    ViewController *hexViewController() const override { return m_hexViewController; }
    ViewController *goToLineViewController() const override { return m_goToLineViewController; }
    void dismissViewController(ViewController *controller) override;

    // Attaches the document's text: the text view shows and edits the document's text storage with
    // the document's undo manager, the document's syntax follows that storage, the path bar shows
    // the document's file. Loads the view first. None only clears the reference.
    void setDocument(Documents::Document *document) override;
    Documents::Document *document() const override;

    bool performSegueWithIdentifier(SegueIdentifier identifier, QObject *sender) override;

    // With "LineWrap" on, gives the text view the width of the visible area when it differs.
    void updateWidth();
    // Stretches the bars' views to the width of the pane, then refits.
    void updateViews();
    // Shows the document's file URL in the path bar; the window title is left alone.
    void updateTitle();
    void toggleLineWrapping();
    void toggleInvisibleCharacters();
    // The line-number gutter and the scroll bars in the theme's background and text colours, so a
    // dark theme has no light frame.
    void applyThemeToFrame();
    void toggleLineNumbersWithAnimationDuration(double duration);
    void toggleStatusBarWithAnimationDuration(double duration);
    void togglePathBarWithAnimationDuration(double duration);
    // The ruler asks for a width; it is applied while line numbers are shown.
    void changeWidth(qreal width) override;
    // What a change of an observed setting (or of the pane's frame, Const::frame) does.
    void observeValueForKeyPath(const QString &keyPath);

    void prepareForSegue(StoryboardSegue &segue, QObject *sender) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setUpLineNumbers();
    void scheduleWidthRefit();
    // Records a panel destination of `segue` in `slot`, handing it the document.
    void preparePanel(StoryboardSegue &segue, QPointer<ViewController> &slot);
    void prepareWindowContent(StoryboardSegue &segue);
    void prepareExtraWindow(StoryboardSegue &segue, QObject *sender);
    void prepareInfoPanel(StoryboardSegue &segue);

    QPointer<Editor::TextView> m_textView;
    QPointer<QWidget> m_statusView;
    QPointer<QWidget> m_pathView;
    QPointer<LineNumberView> m_lineNumberView;
    LayoutConstraint *m_statusHeightConstraint = nullptr;
    LayoutConstraint *m_pathHeightConstraint = nullptr;
    LayoutConstraint *m_lineNumberWidthConstraint = nullptr;
    QPointer<ViewController> m_statusViewController;
    QPointer<PathViewController> m_pathViewController;
    QPointer<ViewController> m_infoViewController;
    QPointer<ViewController> m_hexViewController;
    QPointer<ViewController> m_goToLineViewController;
    QPointer<Documents::Document> m_document;

    // Documents whose file-URL changes the pane already follows: one observation each.
    WeakObjectSet m_followedDocuments;
    bool m_observing = false;
};
