// A large file's window shows before its text is all in (issue 17): the text arrives in batches,
// nothing is edited, saved or lost meanwhile, and a decode that fails late replaces what was shown.
#include "DocumentFixture.h"
#include "documents/TextFileReader.h"
#include "documents/TextReadSteps.h"
#include "pavisk/BasicTextView.h"
#include "platform/text/TextStorageBase.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Window.h"
#include "support/TurnPump.h"

#include <QFileInfo>
#include <vector>

namespace {

// Numbered lines, so that a lost or doubled batch shows.
QByteArray numberedLines(qint64 minimumBytes) {
    // Stops at the first line that reaches the minimum, so the result is longer by less than one
    // line. The 64 spare bytes hold that last line without a new allocation. The text is plain
    // ASCII, so bytes and characters count the same.
    QByteArray bytes;
    bytes.reserve(minimumBytes + 64);
    for (int line = 0; bytes.size() < minimumBytes; ++line)
        bytes += "line " + QByteArray::number(line) + " of a large file, read in steps\n";
    return bytes;
}

// One MiB past the size from which a file is read in steps.
const qint64 largeSize = Documents::Document::readInStepsFromSize + (qint64(1) << 20);

BasicTextView *viewOf(Documents::Document *document) {
    return document->textViewController() ? document->textViewController()->textView() : nullptr;
}

// What the view's storage looked like at each edit of a read.
struct Edit {
    qint64 length;
    bool editable;
    bool reading;
};

// The edits are recorded from the storage's own signal, so they show the view as it was during
// each batch and not only after the read.
class ReadInStepsTest : public DocumentFixture {
protected:
    // Starts opening `path` and answers the document as soon as it is shown, its read under way.
    Documents::Document *startOpening(const QString &path) {
        opened = false;
        documentController().openDocumentWithContentsOfURL(
            QUrl::fromLocalFile(path), true,
            [this](Document *document, bool, const std::optional<PlatformError> &error) {
                openedDocument = document;
                lastError = error;
                opened = true;
            });
        // Asked for before the loop has turned. A document read in steps can already be found
        // here; one read in a single step cannot, and the result is then null.
        Document *document = documentController().documentForURL(QUrl::fromLocalFile(path));
        auto *text = dynamic_cast<Documents::Document *>(document);
        // The connection is made before the first batch can arrive in a later turn, so no batch is
        // missed. The document is its context object, so the connection ends with it.
        if (text && viewOf(text))
            QObject::connect(
                viewOf(text)->textStorage(), &TextStorageBase::didProcessEditing, text, [this, text] {
                    BasicTextView *view = viewOf(text);
                    edits.push_back({view->textStorage()->length(), view->isEditable(), text->isReading()});
                });
        return text;
    }

    bool opened = false;
    // Clears itself when the document is destroyed, so a test can look at it after a close.
    QPointer<Document> openedDocument;
    std::vector<Edit> edits;
    // Outlives the extra windows, which close with the fixture's documents after the members go.
    static inline ExtraWindowRecord extraRecord;
};

} // namespace

TEST_F(ReadInStepsTest, ALargeFileShowsItsWindowFirstThenItsTextInBatchesAndIsEditableOnlyOnceAllIsIn) {
    const QByteArray bytes = numberedLines(largeSize);
    const QString path = files.write(QStringLiteral("large.txt"), bytes);
    Documents::Document *document = startOpening(path);
    ASSERT_NE(document, nullptr);
    BasicTextView *view = viewOf(document);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(document->windowController()->window()->isVisible());
    EXPECT_TRUE(document->isReading());
    EXPECT_FALSE(opened);
    // Refused while the text comes in, in an extra window of the document too.
    view->insertText(QStringLiteral("typed"), Range(0, 0));
    // Zero shows two things: the typing was refused, and no batch has come in yet.
    EXPECT_EQ(view->textStorage()->length(), 0);
    EXPECT_FALSE(document->isDocumentEdited());
    // An extra window has a view of its own, which must be locked during the read and released
    // after it like the main one.
    document->addExtraWindowController(std::make_unique<TestExtraWindow>(document, &extraRecord));
    BasicTextView *extra = document->extraWindowControllers().back()->textViewController()->textView();
    document->makeExtraWindowSyntax(*document->extraWindowControllers().back());
    EXPECT_FALSE(extra->isEditable());

    ASSERT_TRUE(turnUntil([&] { return opened; }));
    EXPECT_FALSE(lastError.has_value());
    EXPECT_EQ(openedDocument.data(), document);
    EXPECT_EQ(view->string(), QString::fromUtf8(bytes));
    ASSERT_GE(edits.size(), 3u);
    // The first batch has exactly this length, which fixes how much text the window shows first.
    EXPECT_EQ(edits.front().length, TextReadSteps::firstStepUnits);
    for (size_t i = 0; i < edits.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(edits[i].editable);
        EXPECT_TRUE(edits[i].reading);
        if (i > 0) {
            // Lengths that strictly grow mean each batch was appended and the text was never
            // started over, unlike in the late failure below.
            EXPECT_GT(edits[i].length, edits[i - 1].length);
        }
    }
    EXPECT_FALSE(document->isReading());
    EXPECT_EQ(document->encoding(), Encodings::utf8);
    EXPECT_FALSE(document->windowController()->window()->progress().has_value());
    EXPECT_TRUE(extra->isEditable());

    view->setSelectedRange(Range(0, 0));
    view->insertText(QStringLiteral("typed "), Range(0, 0));
    pumpTurns(2); // the typing's undo group closes at the end of the turn
    EXPECT_TRUE(view->string().startsWith(QStringLiteral("typed line 0 ")));
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_FALSE(save(document, document->fileURL(), Document::SaveOperation::save).has_value());
    // Compares the whole file, so a save that wrote only the part shown early, or lost the typing,
    // would fail.
    EXPECT_EQ(FileFixture::contents(path), "typed " + bytes);
}

TEST_F(ReadInStepsTest, SavesAskedForWhileTheTailIsReadWaitAndWriteTheWholeFile) {
    const QByteArray bytes = numberedLines(largeSize);
    const QString path = files.write(QStringLiteral("large.txt"), bytes);
    const QString copy = files.path(QStringLiteral("copy.txt"));
    Documents::Document *document = startOpening(path);
    ASSERT_NE(document, nullptr);

    // readingWhenDone starts as true, so the later check passes only if a completion has really
    // recorded that the read was over.
    struct Saved {
        bool done = false;
        std::optional<PlatformError> error;
        bool readingWhenDone = true;
    };
    Saved inPlace, elsewhere;
    // The completions write to the two locals by reference, so the test must not return before
    // both have run; the wait below asks for both.
    const auto saving = [document](Saved &saved) {
        return [document, &saved](const std::optional<PlatformError> &error) {
            saved = {true, error, document->isReading()};
        };
    };
    document->saveToURL(document->fileURL(), document->fileType(), Document::SaveOperation::save,
                        saving(inPlace));
    document->saveToURL(QUrl::fromLocalFile(copy), document->fileType(), Document::SaveOperation::saveTo,
                        saving(elsewhere));
    // Nothing may touch the disk yet: a save in place at this point would overwrite the file that
    // is still being read with the part already in.
    EXPECT_FALSE(inPlace.done);
    EXPECT_FALSE(QFileInfo::exists(copy));

    ASSERT_TRUE(turnUntil([&] { return opened && inPlace.done && elsewhere.done; }));
    EXPECT_FALSE(inPlace.error.has_value());
    EXPECT_FALSE(elsewhere.error.has_value());
    EXPECT_FALSE(inPlace.readingWhenDone);
    EXPECT_EQ(FileFixture::contents(path), bytes);
    EXPECT_EQ(FileFixture::contents(copy), bytes);
}

TEST_F(ReadInStepsTest, ClosingWhileTheTailIsReadStopsTheReadAndLeavesTheFileAlone) {
    const QByteArray bytes = numberedLines(largeSize);
    const QString path = files.write(QStringLiteral("large.txt"), bytes);
    // Taken before the open, because a rewrite with the same bytes would show only in the
    // modification time.
    const QDateTime written = QFileInfo(path).lastModified();
    Documents::Document *document = startOpening(path);
    ASSERT_NE(document, nullptr);
    bool saveDone = false;
    std::optional<PlatformError> saveError;
    // This save waits for the read to end, which the close below prevents; it must then be
    // answered and not dropped.
    document->saveToURL(document->fileURL(), document->fileType(), Document::SaveOperation::save,
                        [&](const std::optional<PlatformError> &error) {
                            saveDone = true;
                            saveError = error;
                        });
    QPointer<Document> closing(document);
    EXPECT_TRUE(document->isReading());
    bool closed = false;
    document->canClose([&](bool may) {
        closed = may;
        if (may)
            document->close();
    });
    // Checked without a turn of the loop: canClose answers within the call, with no question to
    // the user, since nothing has been edited.
    EXPECT_TRUE(closed);

    // All three have to happen: the open and the waiting save are each answered although the read
    // was stopped, and the document is destroyed.
    ASSERT_TRUE(turnUntil([&] { return opened && saveDone && !closing; }));
    // Closed by its user: no error, no document, no alert.
    EXPECT_FALSE(lastError.has_value());
    EXPECT_EQ(openedDocument.data(), nullptr);
    EXPECT_TRUE(Alert::presentedAlerts().empty());
    ASSERT_TRUE(saveError.has_value());
    EXPECT_TRUE(saveError->isUserCancelled());
    // Further turns, so that a batch or a write still queued would have run before the file is
    // compared.
    pumpTurns(5);
    EXPECT_EQ(FileFixture::contents(path), bytes);
    EXPECT_EQ(QFileInfo(path).lastModified(), written);

    // Nothing of the stopped read is left waiting: the file opens again.
    Documents::Document *again = open(path);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(viewOf(again)->string(), QString::fromUtf8(bytes));
}

TEST_F(ReadInStepsTest, ADecodeThatFailsLateInTheFileReplacesTheTextShownWithTheWholeFileRead) {
    // Valid UTF-8 far past the first batches, then a byte UTF-8 has not.
    QByteArray bytes = numberedLines(largeSize);
    // In UTF-8 0xE9 opens a three-byte sequence, which the space after it breaks, and 0xFF occurs
    // nowhere. Both sit at the very end, so the batches before them decode without trouble.
    bytes += "caf\xE9 \xFF at the end\n";
    const QString path = files.write(QStringLiteral("late.txt"), bytes);
    // Decoding the same bytes in one go gives the expected text and encoding, so the test does not
    // name the fallback. The check that it is not UTF-8 makes sure the late failure really takes
    // place.
    const std::optional<TextFileReader::Result> whole = TextFileReader::decode(bytes, {});
    ASSERT_TRUE(whole.has_value());
    ASSERT_NE(whole->encoding, Encodings::utf8);

    Documents::Document *document = startOpening(path);
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(turnUntil([&] { return opened; }));
    EXPECT_FALSE(lastError.has_value());
    EXPECT_EQ(document->encoding(), whole->encoding);
    EXPECT_EQ(viewOf(document)->string(), whole->text.snapshot().toString());
    // Shown in the first attempt's batches, then replaced from the start.
    const auto restart = std::adjacent_find(edits.begin(), edits.end(),
                                            [](const Edit &a, const Edit &b) { return b.length < a.length; });
    // Finds the first edit that left the text shorter than the one before, which is where the
    // replacement began. Without such a drop the second attempt would have been added to the
    // first.
    EXPECT_NE(restart, edits.end());
    EXPECT_FALSE(document->isDocumentEdited());
}

TEST_F(ReadInStepsTest, ASmallFileOpensInOneStepWithItsWindowAfterTheRead) {
    const QByteArray bytes = numberedLines(64 * 1024);
    const QString path = files.write(QStringLiteral("small.txt"), bytes);
    // Null because the document cannot be found by its URL until its read is done. It is taken
    // from the completion instead.
    EXPECT_EQ(startOpening(path), nullptr);
    ASSERT_TRUE(turnUntil([&] { return opened; }));
    auto *document = dynamic_cast<Documents::Document *>(openedDocument.data());
    ASSERT_NE(document, nullptr);
    EXPECT_FALSE(document->isReading());
    EXPECT_TRUE(viewOf(document)->isEditable());
    EXPECT_EQ(viewOf(document)->string(), QString::fromUtf8(bytes));
}
