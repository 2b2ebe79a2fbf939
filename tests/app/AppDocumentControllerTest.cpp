/*
 * Checks how the document controller moves between documents, spreads their changes to the
 * attached views and, in merged mode, keeps one window on screen. Most tests open documents whose
 * names sort in opening order, so an index into the test's vector is also a position in the sorted
 * list. A window made key decides which document is current, and the controller's calls are judged
 * by key window, visibility, frame or recorded calls. Some window changes are put off to the next
 * event turn, so the place of each pumpTurns between the checks is part of what is tested.
 */
#include "AppCoreTestSupport.h"
#include "app/App.h"
#include "support/QtPrinters.h"

namespace {

class AppDocumentControllerTest : public AppCoreTest {
protected:
    // "Untitled", "Untitled 2", "Untitled 3": sorted by name in that order.
    std::vector<CoreDocument *> threeDocuments() { return {newDocument(1), newDocument(2), newDocument(3)}; }
    static void makeCurrent(Document *document) { windowOf(document)->makeKeyAndOrderFront(nullptr); }
};

TEST_F(AppDocumentControllerTest, SwitchingFollowsTheSortedListAndWrapsAround) {
    const std::vector<CoreDocument *> documents = threeDocuments();
    const struct {
        const char *name;
        int from;
        int step; // +1 next, -1 previous
        int to;
    } table[] = {
        {"next", 0, 1, 1},
        {"next from the last", 2, 1, 0},
        {"previous", 2, -1, 1},
        {"previous from the first", 0, -1, 2},
    };
    // Each row sets its own starting document, so the rows do not depend on one another. With
    // three documents, next from position 2 wraps to 0 and previous from 0 wraps to 2.
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        makeCurrent(documents[size_t(row.from)]);
        if (row.step > 0)
            controller().switchToNextDocument();
        else
            controller().switchToPreviousDocument();
        CoreDocument *expected = documents[size_t(row.to)];
        EXPECT_EQ(controller().currentDocument(), expected);
        EXPECT_TRUE(windowOf(expected)->isKeyWindow());
        // Switching also puts the keyboard focus into the text view, not just the window in front.
        EXPECT_EQ(windowOf(expected)->firstResponder(), expected->editor->view());
    }
}

TEST_F(AppDocumentControllerTest, SwitchingDoesNothingOutsideTheSortedList) {
    const std::vector<CoreDocument *> documents = threeDocuments();
    makeCurrent(documents[1]);
    // Positions run from 0 to 2 here, so 3 is the first one past the end and -1 the last one
    // before the start. Neither may wrap, unlike the next and previous commands.
    controller().switchToDocumentWithNumber(3);
    controller().switchToDocumentWithNumber(-1);
    EXPECT_EQ(controller().currentDocument(), documents[1]);
    // A valid number does switch, so the checks above do not pass merely because the call has no
    // effect.
    controller().switchToDocumentWithNumber(0);
    EXPECT_EQ(controller().currentDocument(), documents[0]);
}

TEST_F(AppDocumentControllerTest, ASingleDocumentSwitchesToItsOwnWindow) {
    CoreDocument *only = newDocument();
    // Takes the focus away first; otherwise the last check could pass without the switch having
    // done anything.
    windowOf(only)->makeFirstResponder(nullptr);
    controller().switchToNextDocument();
    EXPECT_EQ(controller().currentDocument(), only);
    EXPECT_EQ(windowOf(only)->firstResponder(), only->editor->view());
}

TEST_F(AppDocumentControllerTest, ChangesReachEverySidebarAndTheMatchingTabOfEveryStrip) {
    const std::vector<CoreDocument *> documents = threeDocuments();
    // Copied because a vector of CoreDocument pointers does not convert to the vector of Document
    // pointers that attachViews takes.
    const std::vector<Document *> all(documents.begin(), documents.end());
    attachViews(documents[0], all);
    attachViews(documents[2], all);
    // documents[1] shows neither view: it is skipped.
    documents[1]->tip = QStringLiteral("~/notes");

    controller().documentChanged(documents[1], DocumentChange::toolTip);
    controller().documentChanged(documents[2], DocumentChange::rename);
    controller().documentChanged(documents[0], DocumentChange::icon);
    const std::vector<std::pair<Document *, DocumentChange>> told = {
        {documents[1], DocumentChange::toolTip},
        {documents[2], DocumentChange::rename},
        {documents[0], DocumentChange::icon},
    };
    // Two documents have views, so this runs twice, and both sets must have been told the same,
    // whichever document changed.
    for (size_t i = 0; i < strips.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sidebars[i]->changes, told);
        const auto &tabs = strips[i]->tabs;
        // The tool tip goes to the tab of the changed document alone; the tab beside it keeps its
        // empty one.
        EXPECT_EQ(tabs[0]->toolTip, QString());
        EXPECT_EQ(tabs[1]->toolTip, QStringLiteral("~/notes"));
        // A change of icon (document 0) or name (document 2) asks the matching tab to redraw once;
        // a change of tool tip (document 1) sets the text and asks for no redraw.
        EXPECT_EQ(tabs[0]->displays, 1);
        EXPECT_EQ(tabs[1]->displays, 0);
        EXPECT_EQ(tabs[2]->displays, 1);
        // Changes to a document that stays in the list must leave the strip's tabs in place.
        EXPECT_EQ(strips[i]->rebuilds, 0);
    }

    // Adding and removing rebuild every strip.
    CoreDocument *added = newDocument(4);
    documents[1]->close();
    pumpTurns(1);
    for (size_t i = 0; i < strips.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(strips[i]->rebuilds, 2);
        // The three changes from before plus one add and one remove. Checked with ASSERT because
        // the next lines index up to 4.
        ASSERT_EQ(sidebars[i]->changes.size(), 5u);
        // The cast gives the pair the same type as the recorded entries, without which the two
        // cannot be compared.
        EXPECT_EQ(sidebars[i]->changes[3],
                  std::make_pair(static_cast<Document *>(added), DocumentChange::add));
        EXPECT_EQ(sidebars[i]->changes[4].second, DocumentChange::remove);
    }
}

TEST_F(AppDocumentControllerTest, ANewDocumentWithContentHoldsItInItsTextView) {
    const struct {
        const char *content;
        const char *text;
    } table[] = {{"", ""}, {"pasted\ntext", "pasted\ntext"}};
    // The row with empty content shows that an empty string still opens a visible document and is
    // not taken for a failure.
    for (const auto &row : table) {
        SCOPED_TRACE(row.content);
        auto *document = static_cast<CoreDocument *>(
            controller().createNewDocumentWithContent(QString::fromUtf8(row.content)));
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(document->editor->text, QString::fromUtf8(row.text));
        EXPECT_TRUE(windowOf(document)->isVisible());
    }
    EXPECT_EQ(controller().documents().size(), 2u);
}

TEST_F(AppDocumentControllerTest, MergedModeOrdersThePreviousWindowOutOnlyOnceTheNewOneShows) {
    Defaults().setBool(true, QStringLiteral("MergeAllWindows"));
    CoreDocument *first = newDocument(1);
    makeCurrent(first);

    // Added without a window on screen: the current window stays.
    PlatformError error;
    // Makes the document without displaying it, so adding it to the controller is the only thing
    // that happens.
    Document *hidden = controller().makeUntitledDocumentOfType(CoreDocument::type, &error);
    controller().addDocument(hidden);
    pumpTurns(1);
    EXPECT_TRUE(windowOf(first)->isVisible());

    CoreDocument *second = newDocument(2);
    // Still visible right after the new document opened: the old window leaves one turn later, so
    // there is no moment without a window on screen.
    EXPECT_TRUE(windowOf(first)->isVisible());
    pumpTurns(1);
    EXPECT_FALSE(windowOf(first)->isVisible());
    EXPECT_TRUE(windowOf(second)->isVisible());
}

TEST_F(AppDocumentControllerTest, MergedModeShowingAWindowHidesEveryOtherNowAndOnTheNextTurn) {
    const std::vector<CoreDocument *> documents = threeDocuments();
    // Set after the three documents are open, so that all their windows are on screen when merging
    // begins; set earlier, opening them would already have hidden the previous ones.
    Defaults().setBool(true, QStringLiteral("MergeAllWindows"));
    controller().showDocument(documents[1], false);
    // No turn has been pumped yet, so the other windows must have been hidden within the call.
    EXPECT_FALSE(windowOf(documents[0])->isVisible());
    EXPECT_FALSE(windowOf(documents[2])->isVisible());
    EXPECT_TRUE(windowOf(documents[1])->isKeyWindow());

    // Brings back a window that was just hidden. The second pass on the next turn must hide it
    // again and leave the chosen window alone.
    windowOf(documents[2])->orderFront(nullptr); // shown in between
    pumpTurns(1);
    EXPECT_FALSE(windowOf(documents[2])->isVisible());
    EXPECT_TRUE(windowOf(documents[1])->isVisible());
}

TEST_F(AppDocumentControllerTest, FramesFollowTheMovedWindowOnlyInMergedMode) {
    const std::vector<CoreDocument *> documents = threeDocuments();
    const QRect moved(40, 50, 600, 400);
    const QRect untouched = windowOf(documents[0])->frame();
    controller().documentChangedFrame(documents[2], moved);
    // With merging off, a moved window does not affect the others.
    EXPECT_EQ(windowOf(documents[0])->frame(), untouched);

    Defaults().setBool(true, QStringLiteral("MergeAllWindows"));
    // While the windows are being merged, the frames reported on the way must not be copied to the
    // others. With the flag cleared, the same call gives both of them the moved frame.
    controller().isPerformingMergeOfAllWindows = true;
    controller().documentChangedFrame(documents[2], moved);
    EXPECT_EQ(windowOf(documents[0])->frame(), untouched);
    controller().isPerformingMergeOfAllWindows = false;
    controller().documentChangedFrame(documents[2], moved);
    EXPECT_EQ(windowOf(documents[0])->frame(), moved);
    EXPECT_EQ(windowOf(documents[1])->frame(), moved);

    const QRect current(10, 20, 700, 500);
    windowOf(documents[2])->setFrame(current);
    // The current document's frame is the model, so its window has to be key before the call.
    makeCurrent(documents[2]);
    controller().sameFrameForAllDocuments();
    for (CoreDocument *document : documents)
        EXPECT_EQ(windowOf(document)->frame(), current);
}

} // namespace
