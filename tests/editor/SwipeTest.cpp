/*
 * Checks that a trackpad swipe over an editor moves to the neighbouring document, in either
 * direction, and does nothing while the gesture setting is off. A small document class is
 * registered with the document controller, which then creates untitled documents that each have a
 * window around an editor view. The tests bring one window to the front, deliver a swipe to its
 * editor and ask the controller which document is current. The gesture setting is stored outside
 * the fixture, so it is removed again afterwards.
 */
#include "EditorViewFixture.h"
#include "app/AppDelegate.h"
#include "app/AppDocument.h"
#include "app/AppDocumentController.h"
#include "app/DocumentWindowRole.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowController.h"
#include "platform/ui/WindowList.h"

#include <QNativeGestureEvent>
#include <QTouchDevice>

namespace {

// Joins a plain window controller with the document window role. Classes with Q_OBJECT in a source
// file need the moc include at the end of that file.
class SwipeWindowController final : public WindowController, public DocumentWindowRole {
    Q_OBJECT
};

// A document whose window shows an editor text view.
class SwipeDocument final : public Document, public AppDocument {
    Q_OBJECT

public:
    static inline const QString type = QStringLiteral("org.tervane.test-swipe");

    // A guarded pointer: it turns null when the view is destroyed, and textView() then returns
    // null instead of a dangling address.
    QPointer<Editor::TextView> editor;

    // The date is the same for every document, so it cannot decide their order; the untitled
    // numbers have to.
    QDateTime sortDate() override { return QDateTime::fromSecsSinceEpoch(0); }
    QString toolTip() const override { return {}; }
    DocumentSidebar *documentsViewController() const override { return nullptr; }
    DocumentTabStrip *tabViewController() const override { return nullptr; }
    EditorTextView *textView() const override { return editor; }
    void showInfo(QObject *) override {}
    void showExtra() override {}
    void showQuickLook(QObject *) override {}
    void showPreview(QObject *) override {}
    void previewExternal(QObject *) override {}
    void revealInFinder(QObject *) override {}
    bool readFromData(const QByteArray &, const QString &, PlatformError *) override { return true; }
    void makeWindowControllers() override {
        auto controller = std::make_unique<SwipeWindowController>();
        editor = new Editor::TextView;
        controller->window()->setContentView(editor);
        // The window is filled before this line because the move hands the controller to the
        // document and leaves the local pointer null.
        addWindowController(std::move(controller));
    }
};

class SwipeTest : public ::testing::Test {
protected:
    SwipeTest() {
        application.setDelegate(&delegate);
        // The untitled documents must come from this factory, because newDocument() casts them to
        // SwipeDocument without a check.
        controller().registerDocumentType({SwipeDocument::type, {QStringLiteral("txt")}, {}, [] {
                                               return std::make_unique<SwipeDocument>();
                                           }});
    }
    ~SwipeTest() override {
        for (Document *document : controller().documents())
            document->close();
        for (Window *window : WindowList::shared().orderedWindows())
            window->orderOut(nullptr);
        // Work that closing has put off runs here, while the delegate and the application still
        // exist.
        pumpTurns(3);
        Defaults().removeObjectForKey(Prefs::multiTouchGestures);
    }

    AppDocumentController &controller() { return delegate.documentController(); }
    SwipeDocument *newDocument(int number) {
        PlatformError error;
        auto *document =
            static_cast<SwipeDocument *>(controller().openUntitledDocumentAndDisplay(true, &error));
        document->setUntitledNumber(number);
        return document;
    }

    // A trackpad swipe as the platform reports it: its direction as an angle in degrees.
    static void swipe(QWidget *view, qreal angle) {
        // The angle travels as the event's real value. sendEvent delivers it before returning, so
        // the tests can check the current document at once.
        QNativeGestureEvent event(Qt::SwipeNativeGesture, nullptr, QPointF(), QPointF(), QPointF(), angle, 0,
                                  0);
        QApplication::sendEvent(view, &event);
    }

    // Declared before the application, so it is destroyed after it: the application holds only a
    // pointer to this delegate.
    AppDelegate delegate;
    Application application;
};

// "Untitled", "Untitled 2", "Untitled 3" in that order: a swipe from the middle one goes to a neighbour.
TEST_F(SwipeTest, SwipesGoToTheNeighbouringDocuments) {
    // A braced list is evaluated from left to right, so the documents are created in the order of
    // their numbers.
    const std::vector<SwipeDocument *> documents = {newDocument(1), newDocument(2), newDocument(3)};
    const struct {
        const char *name;
        qreal angle;
        bool gestures;
        int to;
    } cases[] = {
        {"positive horizontal delta: previous", 180, true, 0},
        {"negative horizontal delta: next", 0, true, 2},
        {"positive vertical delta: previous", 90, true, 0},
        {"negative vertical delta: next", 270, true, 2},
        {"gestures off: nothing", 180, false, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Defaults().setBool(c.gestures, Prefs::multiTouchGestures);
        // The round before may have moved to another document, so each one starts again from the
        // middle. With `to` at 1 the swipe must leave it there.
        DocumentWindowRole::windowOf(documents[1])->makeKeyAndOrderFront(nullptr);
        ASSERT_EQ(controller().currentDocument(), documents[1]);
        swipe(documents[1]->editor, c.angle);
        EXPECT_EQ(controller().currentDocument(), documents[size_t(c.to)]);
    }
}

TEST_F(SwipeTest, SwipeWithoutDeltasGoesToTheNextDocument) {
    const std::vector<SwipeDocument *> documents = {newDocument(1), newDocument(2)};
    Defaults().setBool(true, Prefs::multiTouchGestures);
    DocumentWindowRole::windowOf(documents[0])->makeKeyAndOrderFront(nullptr);
    // The editor is called directly, since an angle describes a direction and cannot express a
    // swipe with both deltas at zero.
    documents[0]->editor->swipeWithEvent(QPointF(0, 0));
    EXPECT_EQ(controller().currentDocument(), documents[1]);
}

} // namespace

#include "SwipeTest.moc"
