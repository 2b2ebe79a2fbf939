/*
 * Loads documents into the web preview and inspects the resulting page from inside. A test writes
 * its files, opens a document, shows the preview and waits for the load to finish; then it runs
 * small scripts in the page to read text or image widths. Requests that the view turned down are
 * read from a list on HTMLView, and links handed to the desktop land in a recording workspace. The
 * wait must follow directly on whatever starts a load, because it sees just the signals that
 * arrive while its own event loop runs.
 */
#include "output/PreviewViewController.h"

#include "../PrintFixture.h"
#include "output/PreviewWindowController.h"
#include "platform/text/TextBuffer.h"
#include "platform/ui/Alert.h"
#include "platform/ui/HTMLView.h"
#include "platform/ui/RecordingWorkspace.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

namespace {

// Null when no preview controller exists, which the test of an overlong text relies on.
PreviewViewController *previewOf(Documents::Document *document) {
    return qobject_cast<PreviewViewController *>(document->previewViewController());
}

// Runs the event loop until the view finished a load (or 30 s passed).
bool waitForLoad(HTMLView *view) {
    // The nested loop ends on the first loadFinished or on the timeout. In the second case the
    // flag keeps its initial false, so a load that never ends and a load that failed look the same
    // to the caller.
    QEventLoop loop;
    bool loaded = false;
    const QMetaObject::Connection done = QObject::connect(view, &HTMLView::loadFinished, [&](bool ok) {
        loaded = ok;
        loop.quit();
    });
    // The loop is the timer's receiver, so a timer still pending when the function returns dies
    // with it and calls nothing.
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    // The view outlives this function while the lambda refers to its local variables. Left
    // connected, the next load would write to a stack frame that is gone.
    QObject::disconnect(done);
    return loaded;
}

// Runs a script in the page (scripts are off for pages, not for the view's own questions).
QVariant evaluate(HTMLView *view, const QString &script) {
    // runJavaScript answers through a callback, so a nested loop turns it into a plain return
    // value. The application world shares the page's elements but not its script variables, which
    // lets the tests read the DOM without running anything as the page itself.
    QEventLoop loop;
    QVariant result;
    qobject_cast<QWebEngineView *>(view->webView())
        ->page()
        ->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant &value) {
            result = value;
            loop.quit();
        });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    return result;
}

// Clicks the middle of an element with the mouse, as a user does.
void clickElement(HTMLView *view, const QString &id) {
    // The script returns the element's centre as a list of x and y in the page's viewport. An id
    // that does not exist makes the script throw, so no list of two comes back and the size check
    // stops the click.
    const QVariantList box =
        evaluate(view, QStringLiteral(
                           "(function() { const r = document.getElementById('%1')"
                           ".getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()")
                           .arg(id))
            .toList();
    ASSERT_EQ(box.size(), 2);
    // A web engine view takes its input in an inner widget that it exposes as its focus proxy; a
    // click sent to the view itself would not reach the page.
    QWidget *target = view->webView()->focusProxy();
    ASSERT_TRUE(target);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(box[0].toInt(), box[1].toInt()));
}

} // namespace

// Replaces the application's workspace with one that records the URLs it is asked to open, so a
// clicked link can be checked without starting a browser or a mail program.
class PreviewViewControllerTest : public PrintFixture {
protected:
    PreviewViewControllerTest() {
        // The application takes ownership through the unique_ptr, while the assignment inside the
        // argument keeps a plain pointer for the tests to read. Member initialisers run before the
        // constructor's body, so the nullptr below does not overwrite it.
        application.setWorkspace(std::unique_ptr<Workspace>(workspace = new RecordingWorkspace));
    }
    RecordingWorkspace *workspace = nullptr;
};

TEST_F(PreviewViewControllerTest, ARelativeImageNextToTheFileLoadsAndTheTitleNamesTheDocument) {
    // The width serves as the proof of loading: naturalWidth reports 7 for this picture and 0 for
    // an image that did not load.
    QImage picture(7, 5, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(folder.filePath(QStringLiteral("pic.png"))));
    Documents::Document *document =
        open(QStringLiteral("page.html"), "<html><body><img id='i' src='pic.png'></body></html>");
    document->showPreview(nullptr);
    PreviewViewController *preview = previewOf(document);
    ASSERT_TRUE(preview);
    ASSERT_TRUE(waitForLoad(preview->webView()));
    // Relative addresses replace whatever follows the base's last slash. Without the slash at the
    // end, "pic.png" would be looked up beside the folder rather than in it.
    EXPECT_EQ(preview->webView()->baseURL().toString().back(), u'/');
    EXPECT_EQ(
        evaluate(preview->webView(), QStringLiteral("document.getElementById('i').naturalWidth")).toInt(), 7);
    EXPECT_EQ(preview->viewWindow()->title(), QStringLiteral("Preview — page.html"));
    document->showPreview(nullptr);
    EXPECT_EQ(previewOf(document), preview);
}

TEST_F(PreviewViewControllerTest, NothingFromTheNetworkLoadsAndScriptsDoNotRun) {
    // Names under .invalid are reserved and never resolve, so an image that fails to show would
    // prove nothing by itself. The test therefore looks for the address in the list of refused
    // requests.
    Documents::Document *document = open(
        QStringLiteral("remote.html"), "<html><head><script src='https://remote.invalid/tracker.js'></script>"
                                       "<script>document.title = 'ran';</script></head>"
                                       "<body><img src='http://remote.invalid/pixel.png'></body></html>");
    document->showPreview(nullptr);
    PreviewViewController *preview = previewOf(document);
    ASSERT_TRUE(waitForLoad(preview->webView()));
    const QList<QUrl> refused = HTMLView::refusedRequests();
    EXPECT_TRUE(refused.contains(QUrl(QStringLiteral("http://remote.invalid/pixel.png"))));
    // The inline script needs no request and so cannot appear in the refused list. Its one trace
    // would be the changed title, and evaluate can read that although the page's own scripts are
    // off.
    EXPECT_NE(evaluate(preview->webView(), QStringLiteral("document.title")).toString(),
              QStringLiteral("ran"));
}

// Opened through a linked folder: the page is served under the path as the document names it.
TEST_F(PreviewViewControllerTest, ALargeDocumentShowsWithItsRelativeImages) {
    QImage picture(9, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("real")));
    // The first argument is the target and the second the link. The picture is saved under "real"
    // and the page opened under "linked", so "big.png" is found only if the link's folder is
    // accepted as the page's own.
    ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("real")), folder.filePath(QStringLiteral("linked"))));
    ASSERT_TRUE(picture.save(folder.filePath(QStringLiteral("real/big.png"))));
    QByteArray html = "<html><body><img id='i' src='big.png'>";
    const QByteArray paragraph = "<p>" + QByteArray(200, 'x') + "</p>\n";
    // Each paragraph adds 208 bytes, so some fifteen thousand of them bring the page past 3 MiB.
    while (html.size() < 3 * 1024 * 1024)
        html += paragraph;
    // The marker stands at the very end, so reading it back shows that the text was not cut short
    // on its way to the page.
    html += "<p id='end'>end</p></body></html>";
    Documents::Document *document = open(QStringLiteral("linked/big.html"), html);
    document->showPreview(nullptr);
    PreviewViewController *preview = previewOf(document);
    ASSERT_TRUE(waitForLoad(preview->webView()));
    EXPECT_EQ(
        evaluate(preview->webView(), QStringLiteral("document.getElementById('end').textContent")).toString(),
        QStringLiteral("end"));
    EXPECT_EQ(
        evaluate(preview->webView(), QStringLiteral("document.getElementById('i').naturalWidth")).toInt(), 9);
}

// Typing changes nothing; a save of any document reloads the editor's text.
TEST_F(PreviewViewControllerTest, ASaveOfAnyDocumentReloadsTheEditorsText) {
    Documents::Document *document = open(QStringLiteral("page.html"), "<p id='p'>before</p>");
    Documents::Document *other = open(QStringLiteral("other.txt"), "x");
    document->showPreview(nullptr);
    PreviewViewController *preview = previewOf(document);
    ASSERT_TRUE(waitForLoad(preview->webView()));
    // The editor's text changes without a save. After the turns below the page must still hold the
    // old paragraph, which shows that the reload further down comes from the notification and not
    // from the edit.
    editorOf(document)->setString(QStringLiteral("<p id='p'>after</p>"));
    pumpTurns(3);
    EXPECT_EQ(
        evaluate(preview->webView(), QStringLiteral("document.getElementById('p').textContent")).toString(),
        QStringLiteral("before"));
    // The notification names the other document on purpose: one page may include files that are
    // edited in another window, so the preview must not filter by its own document.
    NotificationCenter::defaultCenter().post(Notification::documentSaved, other);
    ASSERT_TRUE(waitForLoad(preview->webView()));
    EXPECT_EQ(
        evaluate(preview->webView(), QStringLiteral("document.getElementById('p').textContent")).toString(),
        QStringLiteral("after"));
}

TEST_F(PreviewViewControllerTest, AClickedLinkOpensInTheBrowserNotInThePreview) {
    Documents::Document *document = open(
        QStringLiteral("links.html"), "<a id='a' href='https://example.org/page'>out</a><p id='p'>here</p>");
    document->showPreview(nullptr);
    PreviewViewController *preview = previewOf(document);
    ASSERT_TRUE(waitForLoad(preview->webView()));
    // The script ends in a plain 1 because click() itself returns undefined. The link is followed
    // asynchronously, so the answer may arrive before the workspace has been asked to open
    // anything.
    evaluate(preview->webView(), QStringLiteral("document.getElementById('a').click(); 1"));
    // Waits in steps of 10 ms until a URL is recorded, for about two seconds at most; the
    // comparison below then fails if none came.
    for (int turn = 0; turn < 200 && workspace->opened.isEmpty(); ++turn) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    EXPECT_EQ(workspace->opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/page"))});
    // The paragraph is still there, so the preview did not navigate away when the link was handed
    // over.
    EXPECT_EQ(
        evaluate(preview->webView(), QStringLiteral("document.getElementById('p').textContent")).toString(),
        QStringLiteral("here"));
}

// A page sees its own folder and below, nothing else on the disk, whether it names a file
// outright, climbs out with "..", goes through a link or uses the view's own scheme.
TEST_F(PreviewViewControllerTest, LocalFilesLoadOnlyFromThePagesFolderAndBelow) {
    QImage picture(7, 5, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("site/sub")));
    for (const QString &name : {QStringLiteral("site/sub/in.png"), QStringLiteral("out.png")})
        ASSERT_TRUE(picture.save(folder.filePath(name)));
    // The link's name lies inside the page's folder but its target lies outside. A check on the
    // path as written would let it through; the link has to be resolved before the folder is
    // compared.
    ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("out.png")),
                            folder.filePath(QStringLiteral("site/linked.png"))));
    // The same string goes into the page and into the check for refused requests, so both sides
    // spell the address alike.
    const QString outside = QUrl::fromLocalFile(folder.filePath(QStringLiteral("out.png"))).toString();
    // The image "in" is the one that may load. The next four all lead to the same out.png by
    // different routes, and the frame asks for a file far outside the folder.
    const QByteArray page = "<html><body>"
                            "<img id='in' src='sub/in.png'>"
                            "<img id='up' src='../out.png'>"
                            "<img id='linked' src='linked.png'>"
                            "<img id='named' src='" +
                            outside.toUtf8() +
                            "'>"
                            "<img id='scheme' src='tervane-page:" +
                            folder.filePath(QStringLiteral("out.png")).toUtf8() +
                            "'>"
                            "<iframe src='file:///etc/hostname'></iframe>";
    struct Case {
        const char *name;
        QByteArray html;
    };
    // The large page comes through the view's own scheme, the small one inline.
    const Case cases[] = {{"small.html", page + "</body></html>"},
                          {"large.html", page + QByteArray(2 * 1024 * 1024, ' ') + "</body></html>"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Documents::Document *document = open(QStringLiteral("site/") + QLatin1String(c.name), c.html);
        document->showPreview(nullptr);
        PreviewViewController *preview = previewOf(document);
        ASSERT_TRUE(preview);
        ASSERT_TRUE(waitForLoad(preview->webView()));
        const auto width = [&](const char *id) {
            return evaluate(
                       preview->webView(),
                       QStringLiteral("document.getElementById('%1').naturalWidth").arg(QLatin1String(id)))
                .toInt();
        };
        // This is the control for the zeros that follow: the same picture loads from below the
        // page's folder, so a width of 0 is due to the route and not to the image file.
        EXPECT_EQ(width("in"), 7);
        for (const char *id : {"up", "linked", "named", "scheme"})
            EXPECT_EQ(width(id), 0) << id;
        EXPECT_TRUE(HTMLView::refusedRequests().contains(QUrl(QStringLiteral("file:///etc/hostname"))));
        EXPECT_TRUE(HTMLView::refusedRequests().contains(QUrl(outside)));
        // Closes this case's document and lets the closing run before the next page opens.
        document->close();
        pumpTurns(3);
    }
}

TEST_F(PreviewViewControllerTest, OnlyWebAndMailLinksOpenOutside) {
    Documents::Document *document =
        open(QStringLiteral("links.html"), "<a id='l0' href='file:///usr/bin/env'>program</a>"
                                           "<a id='l1' href='evilscheme://run'>scheme</a>"
                                           "<a id='l2' href='mailto:someone@example.org'>mail</a>"
                                           "<a id='l3' href='http://example.org/'>web</a>");
    document->showPreview(nullptr);
    PreviewViewController *preview = previewOf(document);
    ASSERT_TRUE(waitForLoad(preview->webView()));
    // Clicked with the mouse, as only a user's gesture lets the engine hand a URL of another scheme
    // to the desktop; one at a time, and the refused ones get as long as the opened ones take.
    for (int link = 0; link < 4; ++link) {
        // The count before the click is what the inner loop compares with. An opened link ends the
        // wait at once, while a refused one uses up the full 100 steps of 10 ms, about a second.
        const qsizetype before = workspace->opened.size();
        clickElement(preview->webView(), QStringLiteral("l%1").arg(link));
        for (int turn = 0; turn < 100 && workspace->opened.size() == before; ++turn) {
            QEventLoop loop;
            QTimer::singleShot(10, &loop, &QEventLoop::quit);
            loop.exec();
        }
    }
    // The lists are compared whole and in order: l2 and then l3, with nothing from l0 or l1. A
    // refused link that opened late would still show up here.
    EXPECT_EQ(workspace->opened, (QList<QUrl>{QUrl(QStringLiteral("mailto:someone@example.org")),
                                              QUrl(QStringLiteral("http://example.org/"))}));
}

// A text too long for one page is refused before any page is made, with an alert saying so; its
// pieces are shared, so it costs a megabyte.
TEST_F(PreviewViewControllerTest, ATextTooLongForAPageIsRefusedWithAnAlert) {
    Documents::Document *document = open(QStringLiteral("huge.html"), "<p>x</p>");
    TextBuffer text;
    text.append(QString(1 << 20, u'x'));
    // Each round inserts the buffer's own snapshot at its end and so doubles the length: 1, 2, 4
    // times 1048576 characters and so on, until the limit is passed for the first time. The limit
    // itself is still an allowed length, hence the "<=".
    while (text.length() <= HTMLView::maximumLength)
        text.replaceWithSnapshot(Range(text.length(), 0), text.snapshot());
    editorOf(document)->setString(text.snapshot());
    document->showPreview(nullptr);
    // The refusal comes before a controller exists, so there is no half-built preview left on the
    // document.
    EXPECT_EQ(previewOf(document), nullptr);
    const std::vector<Alert *> alerts = Alert::presentedAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.front()->messageText(), QStringLiteral("“huge.html” cannot be previewed."));
    EXPECT_EQ(alerts.front()->informativeText(),
              QStringLiteral("The document is too large to preview as a web page."));
    alerts.front()->pressButton(0);
}
