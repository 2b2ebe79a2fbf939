/*
 * Checks how an editor pane reacts to settings, to its document and to segues. Settings reach the
 * pane while it is loaded: bars and gutter change their constraint at once and their real size
 * once the animation has settled, so the tests read the constant first and the widget after
 * settle(). The document is handed on to the bars and to the panels and windows that segues open.
 * Tests that attach a document of their own, or swap the storyboard, must undo this before those
 * objects go away.
 */
#include "PaneFixture.h"
#include "documents/TextStorage.h"
#include "editor/LayoutConstraint.h"
#include "pavisk/LineNumberView.h"
#include "pavisk/Notification.h"
#include "platform/core/NotificationCenter.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorageBase.h"
#include "platform/ui/PathControl.h"
#include "platform/ui/StoryboardSegue.h"

#include <QScrollBar>

namespace {

using Segue = TextViewController::SegueIdentifier;

const QUrl fileURL = QUrl::fromLocalFile(QStringLiteral("/srv/project/main.cpp"));

// Each line has 300 equal letters, which is wide enough to need wrapping or a horizontal scroller.
// With the line breaks n lines take n * 301 - 1 characters, so 60 lines make 18059.
QString longLines(int lines) {
    QStringList text;
    for (int i = 0; i < lines; ++i)
        text.append(QString(300, QLatin1Char('a' + i % 26)));
    return text.join(QLatin1Char('\n'));
}

} // namespace

TEST_F(PaneFixture, TheBarsShowAtTheirHeightWhileTheirSettingIsOn) {
    auto *status = qobject_cast<TestStatusBar *>(pane->statusViewController());
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->pane, pane.get());
    EXPECT_EQ(pane->statusHeightConstraint()->presentedConstant(), 22); // at load, without animation
    EXPECT_EQ(pane->pathHeightConstraint()->constant(), 0);
    EXPECT_EQ(pane->pathViewController(), nullptr);

    set(Prefs::showStatusBar, false);
    // The constant is the target and jumps to 0 at once, while the presented value is still on its
    // way there. The view's height is therefore read only after settle().
    EXPECT_EQ(pane->statusHeightConstraint()->constant(), 0);
    EXPECT_TRUE(pane->statusHeightConstraint()->isAnimating());
    settle();
    EXPECT_EQ(pane->statusView()->height(), 0);
    set(Prefs::showStatusBar, true);
    settle();
    EXPECT_EQ(pane->statusView()->height(), 22);
    // Hiding the bar only shrinks its area; the controller is kept and used again.
    EXPECT_EQ(pane->statusViewController(), status);

    // An untitled document keeps the root folder; a document with a file shows its URL at once.
    attachDocument();
    set(Prefs::showPathBar, true);
    // The path bar is created when its setting is first turned on; until then the pane has no
    // controller for it.
    ASSERT_NE(pane->pathViewController(), nullptr);
    EXPECT_EQ(pane->pathViewController()->pathControl()->url(), PathViewController::defaultURL());
    EXPECT_EQ(pane->pathHeightConstraint()->constant(), 22);
    settle();
    EXPECT_EQ(pane->pathViewController()->view()->width(), pane->view()->width());
    EXPECT_EQ(pane->pathView()->height(), 22);
}

TEST_F(PaneFixture, ABarOfTheWrongKindLeavesItsAreaEmptyAtItsHeight) {
    // The factory has to be replaced before the setting is turned on, because that is when the
    // pane asks the storyboard for the bar.
    board.registerController(Const::Storyboard::path, [] { return std::make_unique<ViewController>(); });
    set(Prefs::showPathBar, true);
    EXPECT_EQ(pane->pathViewController(), nullptr);
    EXPECT_TRUE(pane->pathView()->children().isEmpty());
    EXPECT_EQ(pane->pathHeightConstraint()->constant(), 22);
}

TEST_F(PaneFixture, APathBarMadeForADocumentWithAFileShowsItsURL) {
    attachDocument()->setFileURL(fileURL);
    // The URL change is delivered before there is a path bar, so the bar can only get the URL from
    // the document when it is made.
    pumpTurns(2);
    set(Prefs::showPathBar, true);
    EXPECT_EQ(pane->pathViewController()->pathControl()->url(), fileURL);
}

TEST_F(PaneFixture, WrappingFollowsTheSettingAndKeepsTheSelectionInView) {
    attachDocument();
    pane->textView()->setString(longLines(60));
    // Starts at 18055, offset 296 of the last line, and ends one character before the end of the
    // text. It is thus far down while wrapping is on and far to the right while it is off, so the
    // view has to scroll to keep it visible.
    const Range end(60 * 301 - 5, 3);
    pane->textView()->setSelectedRange(end);
    for (const bool wrap : {false, true}) {
        SCOPED_TRACE(wrap);
        set(Prefs::lineWrap, wrap);
        TextContainer *container = pane->textView()->textContainer();
        EXPECT_EQ(container->widthTracksTextView(), wrap);
        EXPECT_EQ(container->wrapsLines(), wrap);
        EXPECT_EQ(pane->textView()->hasHorizontalScroller(), !wrap);
        // Without wrapping the container has no limit in either direction; with wrapping it must
        // fit the visible width, or lines would run out of view.
        if (!wrap)
            EXPECT_EQ(container->size(),
                      QSizeF(TextContainer::unlimitedWidth, TextContainer::unlimitedWidth));
        else
            EXPECT_LE(container->size().width(), pane->textView()->contentSize().width());
        EXPECT_EQ(pane->textView()->selectedRange(), end);
        const QRectF caret = pane->textView()->caretRectForIndex(end.location, SelectionAffinity::downstream);
        EXPECT_TRUE(pane->textView()->documentVisibleRect().intersects(caret));
    }
}

TEST_F(PaneFixture, TheWidthRefitsOnlyForItsOwnPaneAndWhileLinesWrap) {
    attachDocument();
    Editor::TextView *view = pane->textView();
    const qreal width = view->contentSize().width();
    // A second pane that serves only as the sender of notifications meant for somebody else.
    TextViewController other;
    struct Case {
        bool wrap;
        QObject *object;
        qreal expected;
    };
    // 900 marks a width nobody has touched, while `width` means the view was refitted. The last
    // case leaves wrapping on, which the focus check after the loop needs.
    for (const Case &test :
         {Case{true, &other, 900}, Case{false, pane.get(), 900}, Case{true, pane.get(), width}}) {
        SCOPED_TRACE(test.wrap);
        Defaults().setBool(test.wrap, Prefs::lineWrap);
        // The width is set after the setting, so that a refit caused by the setting itself cannot
        // be mistaken for one caused by the notification.
        view->setDocumentSize(QSizeF(900, view->documentSize().height()));
        NotificationCenter::defaultCenter().post(Notification::widthChanged, test.object);
        EXPECT_EQ(view->documentSize().width(), test.expected);
    }
    view->setDocumentSize(QSizeF(900, view->documentSize().height()));
    // A change of focus refits the width even though another pane is its sender, unlike
    // widthChanged.
    NotificationCenter::defaultCenter().post(Notification::appFocusChanged, &other);
    EXPECT_EQ(view->documentSize().width(), width);
}

TEST_F(PaneFixture, TheGutterStaysHiddenWhileLineNumbersAreOff) {
    attachDocument();
    settle();
    const qreal shown = pane->lineNumberView()->minimumWidth();
    EXPECT_EQ(pane->lineNumberWidthConstraint()->constant(), shown);

    set(Prefs::showLineNumbers, false);
    settle();
    EXPECT_EQ(pane->lineNumberView()->width(), 0);
    // The request comes while the gutter is hidden. It must not reach the constraint, or the
    // gutter would open with line numbers turned off.
    pane->changeWidth(48);
    pane->textView()->setString(longLines(1200)); // four digits: the ruler asks for more room
    settle();
    EXPECT_EQ(pane->lineNumberWidthConstraint()->constant(), 0);
    EXPECT_EQ(pane->lineNumberView()->width(), 0);

    set(Prefs::showLineNumbers, true);
    settle();
    EXPECT_GT(pane->lineNumberView()->minimumWidth(), shown);
    // Turning the numbers on again takes the ruler's present minimum, which has grown for four
    // digits, and neither the old width nor the 48 asked for in the meantime.
    EXPECT_EQ(pane->lineNumberWidthConstraint()->constant(), pane->lineNumberView()->minimumWidth());
    // With the gutter visible the same request takes effect at once, without an animation to wait
    // for.
    pane->changeWidth(48);
    EXPECT_EQ(pane->lineNumberView()->width(), 48);
}

// A dark theme leaves no light frame: the gutter and the scroll bars take its colours.
TEST_F(PaneFixture, TheGutterAndScrollBarsFollowTheThemesColours) {
    attachDocument();
    pane->textView()->setString(longLines(300)); // a scroll bar to draw
    set(Prefs::Color::background, QVariantList{0.1, 0.1, 0.12, 1.0});
    set(Prefs::Color::text, QVariantList{0.9, 0.9, 0.9, 1.0});
    settle();
    // Lightness is the mean of the largest and the smallest colour channel, so the dark background
    // gives (0.12 + 0.1) / 2 = 0.11. The limits leave room for shading by the style.
    const auto lightness = [](QWidget *widget, QPoint at) {
        return widget->grab().toImage().pixelColor(at).lightnessF();
    };
    LineNumberView *gutter = pane->lineNumberView();
    ASSERT_GT(gutter->width(), 0);
    // The sampled pixel has to be bare background: the text colour is 0.9, so a point on a digit
    // would read as light.
    EXPECT_LT(lightness(gutter, QPoint(1, gutter->height() - 2)), 0.3);
    QScrollBar *bar = pane->textView()->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    // The text is still scrolled to its start, so the knob is at the top and a point near the
    // bottom hits the groove.
    EXPECT_LT(lightness(bar, QPoint(bar->width() / 2, bar->height() - 30)), 0.35) << "the groove";

    set(Prefs::Color::background, QVariantList{1.0, 1.0, 1.0, 1.0});
    set(Prefs::Color::text, QVariantList{0.0, 0.0, 0.0, 1.0});
    // Going back to light colours shows that the widgets follow each change and do not just keep
    // the first theme they were given.
    settle();
    EXPECT_GT(lightness(gutter, QPoint(1, gutter->height() - 2)), 0.8);
    EXPECT_GT(lightness(bar, QPoint(bar->width() / 2, bar->height() - 30)), 0.7);
}

TEST_F(PaneFixture, ADocumentAttachedSeveralTimesIsFollowedOnce) {
    set(Prefs::showPathBar, true);
    auto *bar = qobject_cast<CountingPathBar *>(pane->pathViewController());
    ASSERT_NE(bar, nullptr);
    Documents::Document *attached = attachDocument();
    // Attaching the same document again must not add a second listener. Three listeners would make
    // the single URL change below appear three times in `shown`.
    pane->setDocument(attached);
    pane->setDocument(attached);
    EXPECT_EQ(pane->textView()->textStorage(), static_cast<TextStorageBase *>(attached->textStorage()));
    EXPECT_EQ(pane->document(), attached);

    Documents::Document another;
    another.setFileURL(QUrl::fromLocalFile(QStringLiteral("/elsewhere.txt")));
    // The turns give a notification time to arrive; without them the empty list would prove
    // nothing.
    pumpTurns(2);
    EXPECT_TRUE(bar->shown.isEmpty());
    attached->setFileURL(fileURL);
    pumpTurns(2);
    EXPECT_EQ(bar->shown, QList<QUrl>{fileURL});
    EXPECT_EQ(bar->pathControl()->url(), fileURL);
}

TEST_F(PaneFixture, EverySegueHandsOverThePanesDocument) {
    Documents::Document *attached = attachDocument();
    // The round with the document comes first, because the pane's document is taken away in the
    // second and not put back.
    for (const bool withDocument : {true, false}) {
        SCOPED_TRACE(withDocument);
        if (!withDocument)
            pane->setDocument(nullptr);
        Documents::Document *expected = withDocument ? attached : nullptr;
        for (const Segue panel : {Segue::hexSegue, Segue::infoSegue, Segue::goToLineSegue}) {
            SCOPED_TRACE(TextViewController::rawValue(panel).toStdString());
            ASSERT_TRUE(pane->performSegueWithIdentifier(panel, nullptr));
            ViewController *recorded = panel == Segue::hexSegue    ? pane->hexViewController()
                                       : panel == Segue::infoSegue ? pane->infoViewController()
                                                                   : pane->goToLineViewController();
            auto *viewer = qobject_cast<TestViewer *>(recorded);
            ASSERT_NE(viewer, nullptr);
            // Each panel is a new controller, so a count of 1 means that this segue handed the
            // document over exactly once. A null document is handed over as well.
            EXPECT_EQ(viewer->handovers, 1);
            EXPECT_EQ(viewer->document, expected);
            pane->dismissViewController(viewer);
        }
        for (const Segue window : {Segue::previewSegue, Segue::quickLookSegue}) {
            SCOPED_TRACE(TextViewController::rawValue(window).toStdString());
            ASSERT_TRUE(pane->performSegueWithIdentifier(window, nullptr));
            const QList<TestViewerWindow *> windows = pane->findChildren<TestViewerWindow *>();
            ASSERT_FALSE(windows.isEmpty());
            // The window opened last is at the back of the list. It is closed and the event loop
            // turned before the next segue runs.
            EXPECT_EQ(windows.back()->viewer()->document, expected);
            EXPECT_TRUE(windows.back()->window()->isVisible());
            windows.back()->close();
            pumpTurns(2);
        }
    }
    pumpTurns(2);
    // The pane must not hold on to a panel once it has been dismissed.
    EXPECT_EQ(pane->infoViewController(), nullptr);
}

TEST_F(PaneFixture, AnExtraWindowJoinsItsDocumentEachTime) {
    Documents::Document *attached = attachDocument();
    // Every run opens another window instead of bringing the first one back, so the document's
    // list grows from 1 to 2.
    for (size_t opened = 1; opened <= 2; ++opened) {
        ASSERT_TRUE(pane->performSegueWithIdentifier(Segue::extraSegue, nullptr));
        ASSERT_EQ(attached->extraWindowControllers().size(), opened);
        auto *extra = dynamic_cast<TestExtraWindow *>(attached->extraWindowControllers().back().get());
        ASSERT_NE(extra, nullptr);
        EXPECT_EQ(extra->extraDocument(), attached);
        EXPECT_EQ(extra->handovers, 1);
        EXPECT_TRUE(extra->window()->isVisible());
    }
    // Without a document the window shows nothing and joins no document.
    pane->setDocument(nullptr);
    ASSERT_TRUE(pane->performSegueWithIdentifier(Segue::extraSegue, nullptr));
    EXPECT_EQ(attached->extraWindowControllers().size(), 2u);
    // Only the window opened without a document is found below the pane; the two before it are
    // held by the document.
    const QList<TestExtraWindow *> kept = pane->findChildren<TestExtraWindow *>();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.front()->extraDocument(), nullptr);
    for (const auto &extra : attached->extraWindowControllers())
        extra->close();
    kept.front()->close();
}

TEST_F(PaneFixture, SeguesOfOtherNamesOrDestinationsChangeNothing) {
    attachDocument();
    // The identifier is the storyboard's name and case matters: "infoSegue", spelled like the
    // enumerator, is not recognised.
    EXPECT_EQ(TextViewController::segueIdentifier(QStringLiteral("InfoSegue")), Segue::infoSegue);
    EXPECT_EQ(TextViewController::segueIdentifier(QStringLiteral("infoSegue")), std::nullopt);

    // A destination of the wrong kind, and a segue that is not one of the pane's, are left alone.
    board.registerController(Editor::Destination::hex, [] { return std::make_unique<ViewController>(); });
    // The destination is a proper information panel and only the segue's name is foreign, so this
    // tests that the pane goes by the name and not by what is opened.
    board.registerSegue(QStringLiteral("OtherSegue"), Storyboard::SegueKind::sheet,
                        Editor::Destination::info);
    // Both segues do run and present their controllers, hence true. What must not happen is that
    // the pane records them or hands its document over.
    EXPECT_TRUE(pane->performSegue(QStringLiteral("HexSegue"), nullptr));
    EXPECT_TRUE(pane->performSegue(QStringLiteral("OtherSegue"), nullptr));
    EXPECT_EQ(pane->hexViewController(), nullptr);
    EXPECT_EQ(pane->infoViewController(), nullptr);
    for (ViewController *presented : pane->presentedViewControllers()) {
        // The plain controller fails this cast and is only dismissed; the information panel must
        // still be without a document.
        if (auto *viewer = qobject_cast<TestViewer *>(presented)) {
            EXPECT_EQ(viewer->handovers, 0);
        }
        pane->dismissViewController(presented);
    }
    // An unregistered destination: the segue does not run.
    Storyboard bare(QStringLiteral("Bare"));
    Editor::registerEditorControllers(bare);
    pane->setStoryboard(&bare);
    EXPECT_FALSE(pane->performSegueWithIdentifier(Segue::quickLookSegue, nullptr));
    // `bare` is destroyed when the test ends, but the pane lives on in the fixture, so it gets the
    // shared storyboard back.
    pane->setStoryboard(&board);
}

TEST_F(PaneFixture, TheInformationPopoverOpensAtTheToolbarItemWhileItIsVisible) {
    Documents::Document *attached = attachDocument();
    auto windowController = std::make_unique<TestDocumentWindow>();
    // The pointer is kept before the move because the document owns the controller from then on.
    TestDocumentWindow *documentWindow = windowController.get();
    attached->addWindowController(std::move(windowController));
    QWidget anchor;
    anchor.setGeometry(300, 200, 30, 20);
    anchor.show();
    QWidget caller;
    caller.setGeometry(20, 100, 40, 20);
    caller.show();

    for (const bool visible : {true, false}) {
        SCOPED_TRACE(visible);
        // A null anchor stands for a toolbar item that is not visible, and the popover then falls
        // back to the sender. The last round leaves it null, so the window keeps no pointer to the
        // local widget.
        documentWindow->anchor = visible ? &anchor : nullptr;
        ASSERT_TRUE(pane->performSegueWithIdentifier(Segue::infoSegue, &caller));
        ViewController *info = pane->infoViewController();
        ASSERT_NE(info, nullptr);
        QWidget *at = visible ? &anchor : &caller;
        const QWidget *popover = info->view()->window();
        // The popover's top must meet the lower edge of its anchor. As placed, these edges are at
        // 200 + 20 = 220 and 100 + 20 = 120, far enough apart to tell which widget was used.
        EXPECT_EQ(popover->y(), at->mapToGlobal(QPoint(0, at->height())).y());
        pane->dismissViewController(info);
        pumpTurns(2);
    }
}
