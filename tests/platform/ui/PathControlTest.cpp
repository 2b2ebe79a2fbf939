/*
 * Checks how a path control splits a URL into items, which item a click reports and which items
 * give way when space is short. setURL() fills pathItems(), and rectForItem() and itemIndexAt()
 * use the same indexes, so a test can turn an item into a point, send mouse events there through
 * click() and read clickedPathItem() while the clicked signal is being delivered. The tests resize
 * the control before they ask for rectangles, because the layout follows its width.
 */
#include "platform/ui/PathControl.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

QStringList titles(const PathControl &control) {
    QStringList result;
    for (const PathControl::PathItem &item : control.pathItems())
        result.append(item.title);
    return result;
}

// sendEvent() delivers synchronously, so slots connected to the control have run by the time this
// returns and no event loop is needed. Separate press and release points make drags possible. The
// release names the left button as its cause but passes NoButton as the state, since nothing is
// held down any more.
void click(PathControl &control, QPoint press, QPoint release) {
    QMouseEvent down(QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&control, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, release, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&control, &up);
}

} // namespace

TEST(PathControl, ItemsRunFromTheRootDownToTheURL) {
    struct Case {
        QUrl url;
        QStringList titles;
        QList<QUrl> urls;
        bool lastIsFolder;
    };
    // The third case has a doubled slash and a parent step: "/tmp//a/../b.c" must give the three
    // items "/", "tmp" and "b.c", with no item for "a".
    const std::vector<Case> cases{
        {QUrl::fromLocalFile(QStringLiteral("/")),
         {QStringLiteral("/")},
         {QUrl(QStringLiteral("file:///"))},
         true},
        {QUrl::fromLocalFile(QStringLiteral("/home/ann/notes.txt")),
         {QStringLiteral("/"), QStringLiteral("home"), QStringLiteral("ann"), QStringLiteral("notes.txt")},
         {QUrl(QStringLiteral("file:///")), QUrl(QStringLiteral("file:///home")),
          QUrl(QStringLiteral("file:///home/ann")), QUrl(QStringLiteral("file:///home/ann/notes.txt"))},
         false},
        {QUrl::fromLocalFile(QStringLiteral("/tmp//a/../b.c")),
         {QStringLiteral("/"), QStringLiteral("tmp"), QStringLiteral("b.c")},
         {QUrl(QStringLiteral("file:///")), QUrl(QStringLiteral("file:///tmp")),
          QUrl(QStringLiteral("file:///tmp/b.c"))},
         false},
        {QUrl(QStringLiteral("https://example.org/docs/")),
         {QStringLiteral("example.org"), QStringLiteral("docs")},
         {QUrl(QStringLiteral("https://example.org/")), QUrl(QStringLiteral("https://example.org/docs"))},
         true},
    };
    // One control serves all cases, so setURL() must replace the earlier items: the four of
    // notes.txt are followed by the three of b.c.
    PathControl control;
    for (const Case &test : cases) {
        SCOPED_TRACE(test.url.toString().toStdString());
        control.setURL(test.url);
        // The URL comes back as it was set, even where the items are built from a tidied path.
        EXPECT_EQ(control.url(), test.url);
        EXPECT_EQ(titles(control), test.titles);
        QList<QUrl> urls;
        for (const PathControl::PathItem &item : control.pathItems())
            urls.append(item.url);
        EXPECT_EQ(urls, test.urls);
        // A trailing slash marks the last item as a folder, although the item's own URL is
        // compared without that slash ("docs/" becomes ".../docs").
        EXPECT_EQ(control.pathItems().back().isFolder, test.lastIsFolder);
    }
    control.setURL(QUrl());
    EXPECT_TRUE(control.pathItems().empty());
}

TEST(PathControl, AClickReportsTheItemItWasPressedAndReleasedOn) {
    PathControl control;
    control.resize(600, 22);
    control.setURL(QUrl::fromLocalFile(QStringLiteral("/home/ann/notes.txt")));
    // An empty optional stands for a click that was signalled without an item, which differs from
    // no signal at all.
    std::vector<std::optional<QUrl>> reported;
    QObject::connect(&control, &PathControl::clicked, [&] {
        const PathControl::PathItem *item = control.clickedPathItem();
        reported.push_back(item ? std::optional<QUrl>(item->url) : std::nullopt);
    });
    const QPoint folder = control.rectForItem(2).center();
    const QPoint file = control.rectForItem(3).center();
    // An empty rectangle has no useful centre, so the clicks below would prove nothing.
    ASSERT_FALSE(control.rectForItem(3).isEmpty());
    EXPECT_EQ(control.itemIndexAt(folder), 2);

    click(control, folder, folder);
    click(control, file, file);
    click(control, folder, file);                     // dragged off: no item
    click(control, QPoint(590, 11), QPoint(590, 11)); // beside the items
    click(control, folder, QPoint(700, 11));          // released outside
    // Five clicks give four entries: the last release, at x 700 in a control 600 wide, emits no
    // signal.
    EXPECT_EQ(reported,
              (std::vector<std::optional<QUrl>>{QUrl::fromLocalFile(QStringLiteral("/home/ann")),
                                                QUrl::fromLocalFile(QStringLiteral("/home/ann/notes.txt")),
                                                std::nullopt, std::nullopt}));
    // The clicked item is available only while the signal is delivered.
    EXPECT_EQ(control.clickedPathItem(), nullptr);
}

TEST(PathControl, ANarrowControlShrinksTheLeadingFoldersFirst) {
    PathControl control;
    control.setURL(QUrl::fromLocalFile(QStringLiteral("/usr/share/doc/somepackage/README.Debian")));
    // At the size hint the items have their full widths, which are the yardstick for the narrower
    // sizes below.
    control.resize(control.sizeHint());
    const int fullLast = control.rectForItem(5).width();
    const int fullFirstFolder = control.rectForItem(1).width();

    control.resize(control.sizeHint().width() - 40, 22);
    EXPECT_LT(control.rectForItem(1).width(), fullFirstFolder);
    EXPECT_EQ(control.rectForItem(5).width(), fullLast);
    EXPECT_LE(control.rectForItem(5).right(), control.width());

    // Room for the file name and 60 more: the root item vanishes while the last one keeps its full
    // width.
    control.resize(fullLast + 60, 22);
    EXPECT_TRUE(control.rectForItem(0).isEmpty());
    EXPECT_EQ(control.rectForItem(5).width(), fullLast);
    EXPECT_LE(control.rectForItem(5).right(), control.width());

    // Now even the last item must shrink, yet it still has to answer hit tests within its reduced
    // rectangle.
    control.resize(60, 22);
    EXPECT_TRUE(control.rectForItem(4).isEmpty());
    EXPECT_LT(control.rectForItem(5).width(), fullLast);
    EXPECT_LE(control.rectForItem(5).right(), control.width());
    EXPECT_EQ(control.itemIndexAt(control.rectForItem(5).center()), 5);
}
