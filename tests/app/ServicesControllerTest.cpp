/*
 * Sends text to the insert and open services and checks where it lands, whether the application
 * comes forward and which failure string is answered. A request goes in through performService or
 * insertSelection, the fake clock is moved by ServicesController::insertionDelay, and pumped turns
 * let the waiting work run before the callback's answer is read. Tests make a document current by
 * making its window key, then set the text and selection of its editor directly.
 */
#include "app/ServicesController.h"

#include "AppCoreTestSupport.h"
#include "support/FakeClock.h"

namespace {

class ServicesControllerTest : public AppCoreTest {
protected:
    // What the service answered ("" for done), once it has answered.
    std::optional<QString> perform(const QString &service, const QString &text) {
        // Stays nullopt until the callback runs. A nullopt never equals a QString, so comparing
        // the result with QString() also fails when no answer came at all.
        std::optional<QString> answer;
        servicesController().performService(service, text,
                                            [&answer](const QString &failure) { answer = failure; });
        // The insertion waits on the fake clock, so the delay has to be passed before the turns
        // are pumped; pumping alone would leave the request pending.
        clock.advance(ServicesController::insertionDelay);
        pumpTurns(2);
        return answer;
    }

    // The cast is unchecked, so pass only documents that really are CoreDocument objects.
    static CoreDocument *coreDocument(Document *document) { return static_cast<CoreDocument *>(document); }

    FakeClock clock;
};

TEST_F(ServicesControllerTest, InsertingPutsTheTextAndALineBreakAtTheSelectionOfTheCurrentDocument) {
    for (const char *service : {"insertSelection", "insertSelectionQuietly"}) {
        SCOPED_TRACE(service);
        CoreDocument *document = newDocument();
        windowOf(document)->makeKeyAndOrderFront(nullptr);
        // Starting inactive makes the check of isActive() below show whether the service itself
        // activated the application.
        application.setActive(false);
        document->editor->text = QStringLiteral("one two");
        // Four characters in and three long, this selects "two", so inserting "2" turns "one two"
        // into "one 2" plus the line break.
        document->editor->selection = Range(4, 3);
        EXPECT_EQ(perform(QString::fromLatin1(service), QStringLiteral("2")), QString());
        EXPECT_EQ(document->editor->text, QStringLiteral("one 2\n"));
        EXPECT_EQ(document->editor->steps, QStringList{"2"}) << "one step";
        EXPECT_EQ(application.isActive(), QByteArray(service) == "insertSelection")
            << "only the loud service brings the application forward";
        // Each service gets its own document, so the closed one must be gone before the next
        // round.
        document->close();
        pumpTurns(2);
    }
}

TEST_F(ServicesControllerTest, TheTextGoesWhereTheSelectionWasWhenTheRequestArrived) {
    CoreDocument *document = newDocument();
    windowOf(document)->makeKeyAndOrderFront(nullptr);
    document->editor->text = QStringLiteral("abc");
    document->editor->selection = Range(1, 0);
    std::optional<QString> answer;
    // Calls the service directly rather than through perform(), because the selection and the
    // current document have to change between the request and the end of the delay.
    servicesController().insertSelection(QStringLiteral("X"),
                                         [&answer](const QString &failure) { answer = failure; });
    document->editor->selection = Range(3, 0);
    CoreDocument *other = newDocument(2);
    windowOf(other)->makeKeyAndOrderFront(nullptr);
    clock.advance(ServicesController::insertionDelay);
    pumpTurns(2);
    EXPECT_EQ(answer, QString());
    // The insertion point was 1 at the request, between "a" and "bc". Using the later selection
    // would give "abcX" and a break, and using the later current document would fill the other
    // editor.
    EXPECT_EQ(document->editor->text, QStringLiteral("aX\nbc"));
    EXPECT_EQ(other->editor->text, QString());
}

TEST_F(ServicesControllerTest, WithoutADocumentANewOneTakesTheText) {
    EXPECT_EQ(perform(QStringLiteral("insertSelection"), QStringLiteral("hello")), QString());
    // Stops the test here if no document was made, as front() on an empty list is undefined.
    ASSERT_EQ(controller().documents().size(), 1u);
    EXPECT_EQ(coreDocument(controller().documents().front())->editor->text, QStringLiteral("hello\n"));

    // Opening makes a new document every time, with no line break.
    EXPECT_EQ(perform(QStringLiteral("openSelection"), QStringLiteral("second")), QString());
    ASSERT_EQ(controller().documents().size(), 2u);
    EXPECT_EQ(coreDocument(controller().documents().back())->editor->text, QStringLiteral("second"));
}

TEST_F(ServicesControllerTest, ARequestThatInsertsNothingSaysWhyAndAddsNoLineBreak) {
    CoreDocument *document = newDocument();
    windowOf(document)->makeKeyAndOrderFront(nullptr);
    document->editor->text = QStringLiteral("kept");
    EXPECT_EQ(perform(QStringLiteral("insertSelection"), QString()),
              QStringLiteral("There is no text to insert."));
    EXPECT_EQ(perform(QStringLiteral("openSelection"), QString()),
              QStringLiteral("There is no text to open."));
    // An unknown service name is refused with the name quoted in the message.
    EXPECT_EQ(perform(QStringLiteral("rot13"), QStringLiteral("x")),
              QStringLiteral("There is no service “rot13”."));
    document->editor->editable = false;
    EXPECT_EQ(perform(QStringLiteral("insertSelection"), QStringLiteral("x")),
              QStringLiteral("The document does not accept the text."));
    EXPECT_EQ(document->editor->text, QStringLiteral("kept"));
    EXPECT_EQ(controller().documents().size(), 1u) << "no document was made for refused text";

    // Closed while the request waited.
    document->editor->editable = true;
    std::optional<QString> answer;
    // The document has to close while the insertion is still waiting, which perform() leaves no
    // room for.
    servicesController().insertSelection(QStringLiteral("x"),
                                         [&answer](const QString &failure) { answer = failure; });
    document->close();
    pumpTurns(3); // the closed document goes
    clock.advance(ServicesController::insertionDelay);
    pumpTurns(2);
    EXPECT_EQ(answer, QStringLiteral("The document was closed before the text arrived."));

    // A current document without a text view takes nothing, and no other is made.
    CoreDocument *viewless = newDocument();
    windowOf(viewless)->makeKeyAndOrderFront(nullptr);
    // The document stays current but has lost its editor. That gives another answer than an editor
    // which exists and is not editable.
    viewless->editor.reset();
    EXPECT_EQ(perform(QStringLiteral("insertSelection"), QStringLiteral("x")),
              QStringLiteral("No document can take the text."));
    EXPECT_EQ(controller().documents().size(), 1u);
}

} // namespace
