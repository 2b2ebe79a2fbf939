/*
 * Drives the compare window as a user would: documents are opened, chosen in the two pop-ups, and
 * the two text views are read back. Choosing a document fills its side, and the differing lines
 * are marked with a temporary background colour once both sides are filled; the tests find the
 * marks through the layout manager. The pop-ups must list the documents before one can be chosen,
 * which takes buildDocumentMenus or a documentsChanged notification. Later tests cover colours,
 * closing, sorting, scrolling and texts that are too long.
 */
#include "output/CompareWindowController.h"

#include "PrintFixture.h"
#include "app/App.h"
#include "editor/TextView.h"
#include "output/CompareToolbar.h"
#include "output/CompareViewController.h"
#include "output/CompareWindowPresenter.h"
#include "pavisk/Prefs.h"
#include "pavisk/PrefsForms.h"
#include "platform/text/TextBuffer.h"
#include "platform/ui/Alert.h"
#include "vintrel/SyntaxThemes.h"

#include <QComboBox>
#include <QLabel>
#include <QSplitter>
#include <cmath>

namespace {

// The lines of `view` that carry the difference colour.
std::vector<int> markedLines(Editor::TextView *view) {
    // Looks at the first character of each line and collects the zero-based numbers of those with
    // a background. An empty line has no character to ask about, so it is not reported even if it
    // differs.
    std::vector<int> marked;
    const QStringList lines = view->string().split(u'\n');
    qint64 start = 0;
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines[i].isEmpty() && view->layoutManager()
                                       ->temporaryAttribute(AttributeName::backgroundColor, start, nullptr)
                                       .isValid())
            marked.push_back(i);
        // The extra 1 is the line feed that split() removed; without it the offsets would drift by
        // one more on each line.
        start += lines[i].size() + 1;
    }
    return marked;
}

} // namespace

class CompareWindowControllerTest : public PrintFixture {
protected:
    // The window is opened through the presenter, and the pointers kept here are then reached from
    // its first window controller.
    CompareWindowControllerTest() {
        presenter.showCompareWindow(nullptr);
        controller = qobject_cast<CompareWindowController *>(presenter.windowControllers().front());
        compare = controller->compareViewController();
    }
    // Chooses `document` in a pop-up as the user would.
    void choose(QComboBox *popUp, Documents::Document *document) {
        // The items carry their document as data, so the lookup works whatever the title or sort
        // order. It gives -1 when the pop-up has not been filled since the document was opened,
        // which the assertion catches.
        const int index = popUp->findData(QVariant::fromValue<QObject *>(document));
        ASSERT_GE(index, 0);
        popUp->setCurrentIndex(index);
        // Qt emits activated when the user picks an item and not for setCurrentIndex, so it has to
        // be sent by hand for the controller to hear of the choice.
        Q_EMIT popUp->activated(index);
    }
    QStringList titles(QComboBox *popUp) {
        QStringList items;
        for (int i = 0; i < popUp->count(); ++i)
            items.append(popUp->itemText(i));
        return items;
    }

    CompareWindowPresenter presenter;
    // Plain pointers to objects reached through the presenter; the fixture does not delete them.
    CompareWindowController *controller = nullptr;
    CompareViewController *compare = nullptr;
};

TEST_F(CompareWindowControllerTest, TheTwoSidesShowTheirTextsWithTheDifferingLinesMarked) {
    Documents::Document *left = open(QStringLiteral("left.txt"), "one\ntwo\nthree\nfour\n");
    Documents::Document *right = open(QStringLiteral("right.txt"), "one\nTWO\nthree\nnew\nfour\n");
    EXPECT_EQ(controller->window()->title(), QStringLiteral("Compare"));
    EXPECT_EQ(controller->toolbar()->toolbarItemA()->text(), QStringLiteral("Left"));
    // A side without a document hides its text view. isVisibleTo asks about the view relative to
    // its ancestor, so the answer does not depend on the window itself being on the screen.
    EXPECT_FALSE(compare->textViewA()->isVisibleTo(compare->view()));
    controller->buildDocumentMenus();
    choose(controller->toolbar()->popUpButtonA(), left);
    EXPECT_TRUE(compare->textViewA()->isVisibleTo(compare->view()));
    EXPECT_FALSE(compare->textViewB()->isVisibleTo(compare->view()));
    choose(controller->toolbar()->popUpButtonB(), right);
    EXPECT_EQ(compare->textViewA()->string(), QStringLiteral("one\ntwo\nthree\nfour\n"));
    EXPECT_FALSE(compare->textViewA()->isEditable());
    EXPECT_EQ(compare->textViewA()->font(), Prefs::font(Defaults().stringForKey(Prefs::textFont)));
    EXPECT_EQ(markedLines(compare->textViewA()), (std::vector<int>{1}));
    EXPECT_EQ(markedLines(compare->textViewB()), (std::vector<int>{1, 3}));

    // Refresh reads the documents again, edits not yet saved included.
    editorOf(left)->setString(QStringLiteral("one\nTWO\nthree\nfour\n"));
    // The edit in the document's editor has not reached the compare window, which shows the text
    // it read earlier until it is refreshed.
    EXPECT_EQ(markedLines(compare->textViewA()), (std::vector<int>{1}));
    controller->refresh(nullptr);
    EXPECT_EQ(markedLines(compare->textViewA()), (std::vector<int>{}));
    // "TWO" now agrees on both sides, so the added line is the one difference left.
    EXPECT_EQ(markedLines(compare->textViewB()), (std::vector<int>{3}));

    // "No Document" empties its side, on either side.
    controller->toolbar()->popUpButtonA()->setCurrentIndex(0);
    Q_EMIT controller->toolbar()->popUpButtonA()->activated(0);
    EXPECT_EQ(compare->documentA(), nullptr);
    EXPECT_FALSE(compare->textViewA()->isVisibleTo(compare->view()));
    EXPECT_EQ(markedLines(compare->textViewB()), (std::vector<int>{}));
}

// WCAG's contrast of two colours: 1 (none) to 21.
double contrast(const QColor &a, const QColor &b) {
    const auto luminance = [](const QColor &color) {
        // Undoes the sRGB encoding of one channel, given as 0 to 1, since luminance is a weighted
        // sum of linear light.
        const auto linear = [](double c) {
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
               0.0722 * linear(color.blueF());
    };
    // The 0.05 keeps the division defined for black: white on black gives 1.05 / 0.05 = 21, and
    // two equal colours give 1.
    const double la = luminance(a) + 0.05;
    const double lb = luminance(b) + 0.05;
    // Lighter over darker, so the order of the arguments does not matter.
    return std::max(la, lb) / std::min(la, lb);
}

// The theme's text on a differing line stays readable, under every shipped theme.
TEST_F(CompareWindowControllerTest, DifferingLinesAreReadableUnderEveryTheme) {
    // The texts differ in their second line, which starts at offset 5 after "same" and its line
    // feed. The marking colour is read at that offset below.
    Documents::Document *left = open(QStringLiteral("left.txt"), "same\nold\n");
    Documents::Document *right = open(QStringLiteral("right.txt"), "same\nnew\n");
    controller->buildDocumentMenus();
    choose(controller->toolbar()->popUpButtonA(), left);
    choose(controller->toolbar()->popUpButtonB(), right);
    const QVariantList themes = SyntaxThemes::defaultThemes(QString());
    for (int i = 0; i < themes.size(); ++i) {
        // Adds the theme's index to the failure messages, which would otherwise not tell the
        // rounds apart.
        SCOPED_TRACE(i);
        const QVariantMap theme = themes[i].toMap();
        // Both colours have to be stored before the refresh, which marks the lines again with the
        // theme's colours in place.
        Defaults().setObject(theme.value(Prefs::Color::background), Prefs::Color::background);
        Defaults().setObject(theme.value(Prefs::Color::text), Prefs::Color::text);
        controller->refresh(nullptr);
        const QColor shown = compare->textViewA()
                                 ->layoutManager()
                                 ->temporaryAttribute(AttributeName::backgroundColor, 5, nullptr)
                                 .value<QColor>();
        ASSERT_TRUE(shown.isValid());
        const QColor text = Prefs::color(Defaults().colorArrayForKey(Prefs::Color::text));
        // The limit below is 4.5 for a theme whose own contrast is 6 or more. A weaker theme is
        // held to its own measure: with a contrast of 4 it needs 3.
        const QColor background = Prefs::color(Defaults().colorArrayForKey(Prefs::Color::background));
        // As readable as WCAG asks, or at least three quarters of what the theme itself gives.
        EXPECT_GE(contrast(shown, text), std::min(4.5, 0.75 * contrast(background, text)));
        // Good contrast alone would also be reached by not changing the background, so the mark
        // must differ from it.
        EXPECT_NE(shown, Prefs::color(Defaults().colorArrayForKey(Prefs::Color::background)));
    }
    // The settings are not part of the fixture object, so the last theme's colours would otherwise
    // stay set after this test.
    Defaults().removeObjectForKey(Prefs::Color::background);
    Defaults().removeObjectForKey(Prefs::Color::text);
}

TEST_F(CompareWindowControllerTest, ASideWhoseDocumentClosesEmpties) {
    Documents::Document *left = open(QStringLiteral("left.txt"), "a\n");
    Documents::Document *right = open(QStringLiteral("right.txt"), "b\n");
    controller->buildDocumentMenus();
    choose(controller->toolbar()->popUpButtonA(), left);
    choose(controller->toolbar()->popUpButtonB(), right);
    right->close();
    // The side empties some event loop turns after close(), not during it. The loop stops as soon
    // as that has happened and gives up after 20 turns, so a failure shows in the checks and does
    // not hang the test.
    for (int turn = 0; turn < 20 && compare->documentB(); ++turn)
        pumpTurns(1);
    pumpTurns(2);
    EXPECT_EQ(compare->documentB(), nullptr);
    EXPECT_FALSE(compare->textViewB()->isVisibleTo(compare->view()));
    EXPECT_EQ(controller->toolbar()->popUpButtonB()->currentIndex(), 0);
    // "No Document" and left.txt: the closed document is gone from the list and not merely
    // deselected.
    EXPECT_EQ(controller->toolbar()->popUpButtonB()->count(), 2);
    EXPECT_EQ(compare->documentA(), left);
}

TEST_F(CompareWindowControllerTest, ThePopUpsFollowTheSortOrderAndKeepTheChosenDocuments) {
    Documents::Document *beta = open(QStringLiteral("beta.txt"), "b\n");
    Documents::Document *alpha = open(QStringLiteral("alpha.txt"), "a\n");
    Defaults().setInteger(0, Prefs::sortDocuments);
    // The pop-ups are filled by this notification; the test does not call buildDocumentMenus
    // itself.
    NotificationCenter::defaultCenter().post(Notification::documentsChanged);
    QComboBox *left = controller->toolbar()->popUpButtonA();
    // "No Document" and the two open documents.
    ASSERT_EQ(left->count(), 3);
    EXPECT_EQ(left->itemText(0), QStringLiteral("No Document"));
    EXPECT_TRUE(left->itemText(1).startsWith(QStringLiteral("alpha.txt — ")));
    // With alpha.txt first, beta.txt is item 2 at this point.
    choose(left, beta);
    Defaults().setInteger(1, Prefs::sortDocuments);
    // The new order puts beta.txt, which was opened first, at item 1. The selection has to follow
    // the document from 2 to 1; keeping the old index would select alpha.txt.
    NotificationCenter::defaultCenter().post(Notification::documentsChanged);
    EXPECT_TRUE(left->itemText(1).startsWith(QStringLiteral("beta.txt")));
    EXPECT_EQ(left->currentIndex(), 1);
    // The other pop-up was rebuilt as well and still has no document chosen.
    EXPECT_EQ(controller->toolbar()->popUpButtonB()->currentIndex(), 0);
    Defaults().removeObjectForKey(Prefs::sortDocuments);
    (void)alpha;
}

TEST_F(CompareWindowControllerTest, ScrollingOneSideBringsTheMatchingLineOfTheOther) {
    QByteArray a, b = "inserted 1\ninserted 2\ninserted 3\n";
    for (int i = 0; i < 200; ++i) {
        a += "line " + QByteArray::number(i) + "\n";
        b += "line " + QByteArray::number(i) + "\n";
    }
    Documents::Document *left = open(QStringLiteral("left.txt"), a);
    Documents::Document *right = open(QStringLiteral("right.txt"), b);
    controller->buildDocumentMenus();
    choose(controller->toolbar()->popUpButtonA(), left);
    choose(controller->toolbar()->popUpButtonB(), right);
    // A fixed size much lower than 200 lines of text, so that both sides can scroll. The turns
    // that follow let the new size take effect before positions are measured.
    controller->window()->widget()->resize(900, 500);
    pumpTurns(3);
    Editor::TextView *viewA = compare->textViewA();
    Editor::TextView *viewB = compare->textViewB();
    const QString textA = viewA->string();
    // The line feed belongs to the search string so that the whole line is found. The top of the
    // caret's rectangle is then the height at which the line starts.
    const QRectF line100 =
        viewA->caretRectForIndex(textA.indexOf(QStringLiteral("line 100\n")), SelectionAffinity::downstream);
    viewA->scrollToPoint(QPointF(0, line100.top()));
    pumpTurns(2);
    // One point in from the corner, so that the position falls inside the first visible line and
    // not on its edge.
    const qint64 topB = viewB->characterIndexForPoint(viewB->documentVisibleRect().topLeft() + QPointF(1, 1));
    // The eight characters are compared from that index on, so it has to be the start of the line.
    EXPECT_EQ(viewB->string().mid(topB, 8), QStringLiteral("line 100"));
}

// A text too long to compare is refused with an alert, its side left empty; nothing tries to make
// one string of it. The text shares its pieces, so it costs a megabyte, not half a gigabyte.
TEST_F(CompareWindowControllerTest, ATextTooLongToCompareIsRefusedWithAnAlert) {
    Documents::Document *small = open(QStringLiteral("small.txt"), "a\n");
    Documents::Document *huge = open(QStringLiteral("huge.txt"), "b\n");
    TextBuffer text;
    text.append(QString(1 << 20, u'x'));
    // Each round appends the text to itself through a snapshot, so the length doubles from
    // 1,048,576 units and passes the limit after a few rounds. The loop ends at the first length
    // above maximumLength, the shortest of these that must be refused.
    while (text.length() <= CompareViewController::maximumLength)
        text.replaceWithSnapshot(Range(text.length(), 0), text.snapshot());
    editorOf(huge)->setString(text.snapshot());
    controller->buildDocumentMenus();
    choose(controller->toolbar()->popUpButtonA(), small);
    // The text is refused at the moment of choosing, so the alert can be looked for straight after
    // this line.
    choose(controller->toolbar()->popUpButtonB(), huge);
    const std::vector<Alert *> alerts = Alert::presentedAlerts();
    // Exactly one alert, for the long text; the small one on the other side raises none. Fatal,
    // because front() is used next.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.front()->messageText(), QStringLiteral("“huge.txt” is too large to compare."));
    alerts.front()->pressButton(0);
    EXPECT_EQ(compare->documentB(), nullptr);
    EXPECT_EQ(compare->documentA(), small);
    // The pop-up goes back to "No Document" so that it agrees with the empty side, while the
    // document chosen on the left stays.
    EXPECT_EQ(controller->toolbar()->popUpButtonB()->currentIndex(), 0);
    EXPECT_FALSE(compare->textViewB()->isVisibleTo(compare->view()));
    huge->close();
}
