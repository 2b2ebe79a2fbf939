/*
 * Takes documents from opening to closing with files on disk and a text view, and compares the
 * bytes written, the state in memory and the dialogs shown. Many tests write a file, open it, edit
 * it through the view and save it, then check both the file and the edited mark. A typing step
 * closes only as the event loop turns, so tests that depend on the change count pump turns after
 * an edit. Dialogs are answered by button index, and an optional that the callback fills tells a
 * decision still pending from one that was made.
 */
#include "DocumentFixture.h"
#include "app/AppPrefs.h"
#include "app/DocumentSidebar.h"
#include "documents/SaveErrors.h"
#include "documents/VersionStore.h"
#include "pavisk/BasicTextView.h"
#include "pavisk/Defaults.h"
#include "pavisk/LineEnding.h"
#include "pavisk/Notification.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UndoManager.h"
#include "platform/encoding/EncodingAttribute.h"
#include "platform/files/ExtendedAttributes.h"
#include "platform/files/FileAttributes.h"
#include "platform/ui/Alert.h"
#include "platform/ui/SavePanel.h"
#include "platform/ui/Window.h"
#include "support/FakeClock.h"
#include "support/QtPrinters.h"
#include "support/TurnPump.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTextCodec>
#include <QThreadPool>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace Encodings;

// The text in the bytes of another encoding, so that a case can hold both from one string. The
// name has to be one Qt knows, as codecForName gives null for others.
QByteArray encoded(const char *codec, const QString &text) {
    return QTextCodec::codecForName(codec)->fromUnicode(text);
}

// Null until a pane is attached. For a document from untitled() that means until
// makeWindowControllers() has run.
BasicTextView *viewOf(Documents::Document *document) {
    return document->textViewController() ? document->textViewController()->textView() : nullptr;
}

// Versions kept for a file of this name.
int keptVersions(const QString &fileName) {
    // Copies are matched by the end of their name, after a dash, so the count covers files of this
    // name from different folders and earlier rounds. A version folder that does not exist lists
    // nothing and counts as 0.
    return int(QDir(VersionStore::shared().folder())
                   .entryList({QStringLiteral("*-") + fileName}, QDir::Files)
                   .size());
}

// Keeps the changes in the order they were reported, so a test can check how often one kind came.
class RecordingSidebar final : public QObject, public DocumentSidebar {
public:
    std::vector<DocumentChange> changes;
    void documentChanged(::Document *, DocumentChange change) override { changes.push_back(change); }
    void setDocument(::Document *) override {}
};

// Counts the posts of one notification about one object.
struct PostCounter {
    // The callback holds `this`, so the counter has to stay where it was made; its QObject member
    // already rules out copying and moving.
    PostCounter(const QString &name, QObject *object) {
        NotificationCenter::defaultCenter().addObserver(
            &context, name, object, [this](const NotificationCenter::Posted &) { ++count; });
    }
    QObject context;
    int count = 0;
};

// While it lives, the shared version store's folder cannot be made, even by root: where its
// parent should be lies a regular file.
class BrokenVersionFolder {
public:
    // With a version folder /a/b, the folder /a is renamed to /a.aside and a regular file takes
    // the name /a. Making /a/b then fails because /a is no folder, which no permission can change.
    BrokenVersionFolder()
        : m_parent(QFileInfo(VersionStore::shared().folder()).absolutePath())
        , m_aside(m_parent + QStringLiteral(".aside")) {
        // This fails when the parent does not exist yet. Nothing has to be put back then, and the
        // destructor only removes the blocking file.
        m_movedAside = QDir().rename(m_parent, m_aside);
        QFile blocker(m_parent);
        // NewOnly refuses a name already taken, so if the folder could not be moved away, m_made
        // stays false instead of reporting a block that is not there.
        m_made = blocker.open(QIODevice::WriteOnly | QIODevice::NewOnly) && blocker.write("not a folder") > 0;
    }
    ~BrokenVersionFolder() {
        // The blocking file has to go first, because a folder cannot be renamed onto a regular
        // file.
        QFile::remove(m_parent);
        if (m_movedAside)
            QDir().rename(m_aside, m_parent);
    }
    // Tests assert this right after construction, since without the block the copies would be kept
    // and the checks would be about something else.
    explicit operator bool() const { return m_made; }

private:
    // Declared before m_aside, which is initialized from it; members are initialized in the order
    // of their declaration.
    QString m_parent;
    QString m_aside;
    bool m_movedAside = false;
    bool m_made = false;
};

using DocumentTest = DocumentFixture;

} // namespace

// What the open finds out about the file must be enough for the save to write the same bytes
// again, including the byte order mark and the line endings.
TEST_F(DocumentTest, OpensEachFileAndSavesItBackUnchanged) {
    const QString russian = QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю.\n");
    // The UTF-16 row is FF FE, then 61 00, E9 00 and 0A 00: a mark and three little-endian units
    // for "a", "é" and the newline. Its length, 8, is passed because the bytes contain zeros, at
    // which a plain C string would end.
    const struct {
        const char *name;
        QByteArray bytes;
        Encoding encoding;
        QString text;
        // When set, detection is passed over: "é" is C3 A9 in UTF-8, and read byte by byte as
        // Latin-1 that gives "Ã©".
        bool alwaysLatin1 = false;
    } cases[] = {
        {"utf8.txt", QStringLiteral("Grüße €\r\nzweite Zeile").toUtf8(), utf8,
         QStringLiteral("Grüße €\r\nzweite Zeile")},
        {"cp1251.txt", encoded("windows-1251", russian), windowsCP1251, russian},
        {"utf16.txt",
         QByteArray("\xFF\xFE"
                    "a\0\xE9\0\n\0",
                    8),
         utf16, QStringLiteral("aé\n")},
        {"always-latin1.txt", QStringLiteral("é").toUtf8(), isoLatin1, QStringLiteral("Ã©"), true},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        // Both settings are written in each round. With the flag off, the rows must still open in
        // their own encodings although Latin-1 is the encoding chosen.
        Defaults().setBool(row.alwaysLatin1, Prefs::alwaysUseTextEncoding);
        Defaults().setInteger(isoLatin1, Prefs::encodingsPopUp);
        const QString path = files.write(QString::fromUtf8(row.name), row.bytes);
        Documents::Document *document = open(path);
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(document->encoding(), row.encoding);
        EXPECT_EQ(document->text(), row.text);
        // The initial text is only held until a pane takes it over; after an open with a window
        // none may be left.
        EXPECT_FALSE(document->initialText());

        EXPECT_EQ(save(document, document->fileURL(), ::Document::SaveOperation::save), std::nullopt);
        EXPECT_EQ(FileFixture::contents(path), row.bytes);
        EXPECT_EQ(FileFixture::encodingAttribute(path), EncodingAttribute::value(row.encoding));
        // The save overwrites the file that was opened, so one earlier version is kept even though
        // the bytes do not change.
        EXPECT_EQ(keptVersions(QString::fromUtf8(row.name)), 1);
        document->close();
    }
}

// The fixture files, as a user finds them: each opens in its encoding with its text, and an
// unedited save gives back its bytes, mode, extended attributes and hard links.
TEST_F(DocumentTest, EveryFixtureOpensInItsEncodingAndAnUneditedSaveWritesTheSameFile) {
    const QString latin = QStringLiteral("Voilà l'été à Paris: café, crème brûlée.\nGrüße aus Köln.\n");
    const QString russian = QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей "
                                           "чаю.\nШирокая электрификация южных губерний.\n");
    const QString japanese =
        QStringLiteral("いろはにほへと ちりぬるを、日本語の文章です。\n漢字とかなの混じった文。\n");
    // A UTF-16 file with a mark opens as utf16, since the mark tells the byte order, while one
    // without a mark opens as the encoding that names its order. The invalid UTF-8 file falls back
    // to Latin-1, and a NUL character does not keep a file from being read as UTF-8.
    const struct {
        const char *name;
        Encoding encoding;
        QString text;
    } cases[] = {
        {"utf8.txt", utf8, latin},
        {"utf8-bom.txt", utf8, latin},
        {"utf16le-bom.txt", utf16, latin},
        {"utf16be-bom.txt", utf16, latin},
        {"utf16le.txt", utf16LittleEndian, latin},
        {"utf16be.txt", utf16BigEndian, latin},
        {"utf32le-bom.txt", utf32, latin},
        {"crlf.txt", utf8, QStringLiteral("first line\r\nsecond line\r\n")},
        {"cr.txt", utf8, QStringLiteral("first line\rsecond line\r")},
        {"mixed-endings.txt", utf8, QStringLiteral("one\r\ntwo\nthree\rfour\u2028five")},
        {"windows-1251.txt", windowsCP1251, russian},
        {"shift_jis.txt", shiftJIS, japanese},
        {"gb18030.txt", fromCoreFoundation(0x0632),
         QStringLiteral("我能吞下玻璃而不伤身体。这是一段中文文字，其中包含常见的汉字。\n")},
        {"euc-kr.txt", fromCoreFoundation(0x0422),
         QStringLiteral(
             "다람쥐 헌 쳇바퀴에 타고파. 한국어 문장을 올바르게 판별하는지 확인하기 위한 예문입니다.\n")},
        {"iso-2022-jp.txt", iso2022JP, japanese},
        {"invalid-utf8.txt", isoLatin1, QStringLiteral("café au lait, crème\n")},
        {"nul-in-utf8.txt", utf8, QStringLiteral("é") + QChar(0) + QStringLiteral("ü\n")},
        {"nul-in-ascii.txt", utf8, QStringLiteral("ab") + QChar(0) + QStringLiteral("\n")},
        {"empty.txt", utf8, QString()},
    };
    Defaults().setBool(true, Prefs::utf8WithBOM); // decides for new files only
    const QDir fixtures(qEnvironmentVariable("TERVANE_FIXTURES") + QStringLiteral("/encodings"));
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        const QByteArray bytes = FileFixture::contents(fixtures.filePath(QString::fromUtf8(row.name)));
        // A fixture that yields no bytes stops the test here, unless it is the one meant to be
        // empty.
        ASSERT_TRUE(bytes.size() > 0 || QByteArray(row.name) == "empty.txt");
        const QString path = files.write(QString::fromUtf8(row.name), bytes);
        const QString link = path + QStringLiteral(".link");
        // A second name for the same file. A save that wrote a new file and renamed it into place
        // would cut this name off.
        ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
        // This needs a file system that takes user attributes; without one the test stops here.
        ASSERT_EQ(ExtendedAttributes::set(path, QStringLiteral("user.test.kept"), "yes").status,
                  ExtendedAttributes::Status::done);

        Documents::Document *document = open(path);
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(document->encoding(), row.encoding);
        EXPECT_EQ(document->text(), row.text);
        EXPECT_EQ(save(document, document->fileURL(), ::Document::SaveOperation::save), std::nullopt);

        EXPECT_EQ(FileFixture::contents(path), bytes);
        EXPECT_EQ(FileFixture::contents(link), bytes);
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
        // The mask drops the file type bits and keeps the permission, set-id and sticky bits, so a
        // stray special bit would show too.
        EXPECT_EQ(info.st_mode & 07777, 0640u);
        // The link would hold the same bytes even if it had been cut off, because the text was not
        // edited. Only the count of 2 shows that both names still lead to one file.
        EXPECT_EQ(info.st_nlink, 2u);
        EXPECT_EQ(ExtendedAttributes::get(path, QStringLiteral("user.test.kept")).value, QByteArray("yes"));
        document->close();
        // Lets the closing finish before the next file is opened.
        pumpTurns(2);
    }
}

// "UTF8WithBOM" decides the mark only where the file has no form of its own in the encoding saved
// in: a new file, or one converted to UTF-8.
TEST_F(DocumentTest, TheUtf8MarkSettingDecidesOnlyForNewAndConvertedFiles) {
    Defaults().setBool(true, Prefs::utf8WithBOM);
    // E9 followed by a newline is not valid UTF-8, so the file opens in another encoding. Which
    // one does not matter here, only that it is not UTF-8, so that setEncoding() below is a real
    // conversion.
    const QString latin = files.write(QStringLiteral("latin.txt"), "caf\xE9\n");
    Documents::Document *document = open(latin);
    ASSERT_NE(document, nullptr);
    ASSERT_NE(document->encoding(), utf8);
    document->setEncoding(utf8);
    EXPECT_EQ(save(document, document->fileURL(), ::Document::SaveOperation::save), std::nullopt);
    // The literal is split after the mark because a hex escape takes in each hex digit that
    // follows, and "c", "a" and "f" are all hex digits.
    EXPECT_EQ(FileFixture::contents(latin), QByteArray("\xEF\xBB\xBF"
                                                       "caf\xC3\xA9\n"));
    document->close();

    const QString unmarked = files.write(QStringLiteral("unmarked.txt"), "plain\n");
    document = open(unmarked);
    ASSERT_NE(document, nullptr);
    // Away and back: the file's own form holds again.
    document->setEncoding(isoLatin1);
    document->setEncoding(utf8);
    EXPECT_EQ(save(document, document->fileURL(), ::Document::SaveOperation::save), std::nullopt);
    // No mark is written although the setting is on: the file was read as UTF-8 without one, and
    // passing through Latin-1 has not made the document count as converted.
    EXPECT_EQ(FileFixture::contents(unmarked), QByteArray("plain\n"));
}

TEST_F(DocumentTest, AFileThatCannotBeReadOpensNoDocument) {
    const QString regular = files.write(QStringLiteral("regular.txt"), "text");
    QDir().mkpath(files.path(QStringLiteral("folder")));
    // Three different causes: a name that does not exist, a folder where a file is expected, and a
    // path that leads through a regular file as if it were a folder.
    const struct {
        QString path;
        QString name;
    } cases[] = {
        {files.path(QStringLiteral("missing.txt")), QStringLiteral("missing.txt")},
        {files.path(QStringLiteral("folder")), QStringLiteral("folder")},
        {regular + QStringLiteral("/under.txt"), QStringLiteral("under.txt")},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.path.toStdString());
        // open() sets this only when its callback runs, so an error left from the round before
        // could otherwise pass for this one's.
        lastError.reset();
        EXPECT_EQ(open(row.path), nullptr);
        ASSERT_TRUE(lastError);
        EXPECT_EQ(lastError->localizedDescription(),
                  QStringLiteral("The document “%1” could not be opened.").arg(row.name));
        EXPECT_FALSE(lastError->localizedRecoverySuggestion().isEmpty());
        // A failed open must not leave a half-made document in the controller's list.
        EXPECT_TRUE(documentController().documents().empty());
    }
}

TEST_F(DocumentTest, SavingWritesTheSettingsFormAndTheAttribute) {
    // In the second row both the "\n" and the lone "\r" become "\r\n": three bytes of mark and two
    // lines of three bytes each make nine. The third row has the mark setting on too, but Latin-1
    // has no place for a mark, so only E9 and the newline are written.
    const struct {
        const char *name;
        QString text;
        Encoding encoding;
        bool utf8WithBOM;
        bool convertToCRLF;
        QByteArray bytes;
        QByteArray attribute;
    } cases[] = {
        {"an empty text saves", QString(), utf8, false, false, QByteArray(), "utf-8;134217984"},
        {"mark and converted endings", QStringLiteral("a\nb\r"), utf8, true, true,
         "\xEF\xBB\xBF"
         "a\r\nb\r\n",
         "utf-8;134217984"},
        {"no mark outside UTF-8", QStringLiteral("é\n"), isoLatin1, true, false, "\xE9\n",
         EncodingAttribute::value(isoLatin1)},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        Defaults().setBool(row.utf8WithBOM, Prefs::utf8WithBOM);
        Defaults().setBool(row.convertToCRLF, Prefs::convertLineEndings);
        // The ending is CRLF in each row, yet it applies only where converting is on; the third
        // row keeps its "\n".
        Defaults().setInteger(int(LineEnding::crlf), Prefs::lineEndings);
        Documents::Document *document = untitled();
        // untitled() makes no window, so without this there is no view to put the text into.
        document->makeWindowControllers();
        document->setEncoding(row.encoding);
        viewOf(document)->setString(row.text);
        const QString path = files.path(QString::fromUtf8(row.name));
        // Typing after a save is a step of its own.
        document->undoManager()->startCoalescing(viewOf(document));

        EXPECT_EQ(save(document, QUrl::fromLocalFile(path), ::Document::SaveOperation::saveAs), std::nullopt);
        // The save has ended the run opened above. Otherwise typing after it could join the step
        // from before, and one undo would take back text from both sides of the save.
        EXPECT_FALSE(document->undoManager()->isCoalescing(viewOf(document)));
        EXPECT_EQ(FileFixture::contents(path), row.bytes);
        EXPECT_EQ(FileFixture::encodingAttribute(path), row.attribute);
        EXPECT_TRUE(document->hasSavedOnce());
        document->close();
    }
}

TEST_F(DocumentTest, AnEuroInLatin1FailsAndLeavesTheFileAlone) {
    const QByteArray bytes = "caf\xE9\n";
    const QString path = files.write(QStringLiteral("latin1.txt"), bytes);
    QFile(path).setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
    const QDateTime before = FileAttributes::ofPath(path).value().modificationDate;
    Documents::Document *document = open(path);
    ASSERT_NE(document, nullptr);
    // Set outright, so that the test does not depend on which encoding was detected for the single
    // E9 byte.
    document->setEncoding(isoLatin1);
    // Latin-1 has no euro sign, unlike windows-1252, so this one character makes the whole text
    // impossible to convert.
    viewOf(document)->insertText(QStringLiteral("€"), Range(0, 0));

    const std::optional<PlatformError> error =
        save(document, document->fileURL(), ::Document::SaveOperation::save);
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, SaveErrors::cannotConvertToEncoding().nsError());
    EXPECT_EQ(
        error->localizedRecoverySuggestion(),
        QStringLiteral("This document cannot be saved using its current encoding so please choose another "
                       "encoding such as UTF-8 from the Text menu"));
    EXPECT_EQ(FileFixture::contents(path), bytes);
    EXPECT_EQ(FileAttributes::ofPath(path).value().modificationDate, before);
    // True although this save failed, so the flag cannot be read as proof that the present text is
    // on disk.
    EXPECT_TRUE(document->hasSavedOnce());
    // The edit is in no file yet, so a failed save must leave the mark on.
    EXPECT_TRUE(document->isDocumentEdited());
}

// Text the document's encoding cannot hold never keeps the document from closing or the program
// from quitting: the failed save's review offers Save As… (with the encodings), Don't Save (the
// text kept with the earlier versions) and Cancel.
TEST_F(DocumentTest, AnEditTheEncodingCannotHoldIsNeverTrapped) {
    // With autosave on, closing and quitting try to save without asking first, so the first dialog
    // to appear is the one about the failed save.
    Defaults().setBool(true, Prefs::autoSave);
    const QByteArray bytes = "caf\xE9\n";
    // The answers are indexes into the button titles checked below: 0 is Save As…, 1 is Cancel and
    // 2 is Don't Save. Cancel is the one answer after which the document may not close.
    const struct {
        const char *name;
        bool quitting;
        int answer; // the button pressed in the review
        bool closes;
    } cases[] = {
        {"close, Cancel", false, 1, false},           {"close, Don't Save", false, 2, true},
        {"close, Save As… in UTF-8", false, 0, true}, {"quit, Don't Save", true, 2, true},
        {"quit, Save As… in UTF-8", true, 0, true},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        const QString path = files.write(QStringLiteral("cp1252.txt"), bytes);
        Documents::Document *document = open(path);
        ASSERT_NE(document, nullptr);
        document->setEncoding(windowsCP1252);
        // Windows-1252 holds the euro sign but not "ж", so it is the first character that makes
        // the save fail.
        viewOf(document)->insertText(QStringLiteral("ж€"), Range(0, 0));
        pumpTurns(2); // the typing step closes
        ASSERT_TRUE(document->isDocumentEdited());

        // Empty while the review is open, then the decision. The test can so wait for an answer
        // without assuming which one it will be.
        std::optional<bool> closes;
        // Quitting goes through the controller, closing asks the document alone; both ways have to
        // end in the same dialog.
        if (row.quitting)
            documentController().reviewUnsavedDocuments([&](bool mayQuit) { closes = mayQuit; });
        else
            document->canClose([&](bool mayClose) { closes = mayClose; });
        ASSERT_TRUE(turnUntil([] { return !Alert::presentedAlerts().empty(); }));
        Alert *alert = Alert::presentedAlerts().front();
        EXPECT_EQ(alert->messageText(), QStringLiteral("The document “cp1252.txt” could not be saved."));
        EXPECT_TRUE(alert->informativeText().startsWith(
            SaveErrors::cannotConvertToEncoding().localizedRecoverySuggestion));
        EXPECT_EQ(alert->buttonTitles(), (QStringList{"Save As…", "Cancel", "Don’t Save"}));
        // Taken before the button is pressed, as earlier rows leave copies of the same file name
        // behind. Only the difference belongs to this row.
        const int versionsBefore = keptVersions(QStringLiteral("cp1252.txt"));
        alert->pressButton(row.answer);
        const QString savedAs = files.path(QStringLiteral("saved-as.txt"));
        if (row.answer == 0) {
            ASSERT_EQ(SavePanel::presentedPanels().size(), 1u);
            SavePanel *panel = SavePanel::presentedPanels().front();
            // An encoding must already be selected, and it is UTF-8, so a user who accepts the
            // panel as it stands gets a file that can hold the text.
            ASSERT_GE(panel->selectedChoice(), 0);
            EXPECT_EQ(panel->choiceTitles().value(panel->selectedChoice()),
                      QStringLiteral("Unicode (UTF-8)"));
            panel->finish(QUrl::fromLocalFile(savedAs));
        }
        ASSERT_TRUE(turnUntil([&] { return closes.has_value(); }));
        EXPECT_EQ(*closes, row.closes);
        // The file itself keeps what it had: the text did not fit it.
        EXPECT_EQ(FileFixture::contents(path), bytes);
        if (row.answer == 0) {
            EXPECT_EQ(FileFixture::contents(savedAs), QStringLiteral("ж€café\n").toUtf8());
        }
        // Only Don't Save adds a copy, since it is the answer that would otherwise lose the text.
        // Save As… has written it elsewhere, and after Cancel it is still in the open document.
        EXPECT_EQ(keptVersions(QStringLiteral("cp1252.txt")), versionsBefore + (row.answer == 2 ? 1 : 0));
        // Cancel leaves the document open. The next row opens the same path again, and a quit row
        // reviews the documents that are open, so none may remain.
        for (Document *open : documentController().documents())
            open->close();
        pumpTurns(2);
        QFile::remove(savedAs);
    }
}

// A full disk may fail the save and the keeping of the text alike: Don't Save then does not drop
// the text unsaid, it asks once more.
TEST_F(DocumentTest, TextThatCannotBeSavedNorKeptGoesOnlyWhenTheUserSaysSoKnowingIt) {
    Defaults().setBool(true, Prefs::autoSave);
    const QString path = files.write(QStringLiteral("cp1252.txt"), "caf\xE9\n");
    Documents::Document *document = open(path);
    ASSERT_NE(document, nullptr);
    document->setEncoding(windowsCP1252);
    viewOf(document)->insertText(QStringLiteral("ж"), Range(0, 0));
    pumpTurns(2); // the typing step closes
    // Blocked only after the file was opened and edited. From here on neither the save, for the
    // encoding, nor the copy, for the folder, can succeed.
    const BrokenVersionFolder broken;
    ASSERT_TRUE(broken);
    // Both answers are given to the same document, so Cancel has to come first and leave it ready
    // for a second attempt. These indexes belong to the second dialog, where 0 is Cancel and 1 is
    // Don't Save.
    for (const int answer : {0, 1}) {
        SCOPED_TRACE(answer == 0 ? "Cancel" : "Don't Save");
        std::optional<bool> closes;
        document->canClose([&](bool mayClose) { closes = mayClose; });
        ASSERT_TRUE(turnUntil([] { return !Alert::presentedAlerts().empty(); }));
        Alert::presentedAlerts().front()->pressButton(2); // Don't Save, after the failed save
        // The first dialog must have left the list when its button was pressed, or this would find
        // it again; the message checked below tells the two apart.
        ASSERT_TRUE(turnUntil([] { return !Alert::presentedAlerts().empty(); }));
        Alert *alert = Alert::presentedAlerts().front();
        EXPECT_EQ(alert->messageText(), QStringLiteral("The text of “cp1252.txt” could not be kept."));
        EXPECT_FALSE(alert->informativeText().isEmpty());
        EXPECT_EQ(alert->buttonTitles(), (QStringList{"Cancel", "Don’t Save"}));
        // The close is still undecided while the second question is open.
        EXPECT_FALSE(closes.has_value());
        alert->pressButton(answer);
        ASSERT_TRUE(turnUntil([&] { return closes.has_value(); }));
        EXPECT_EQ(*closes, answer == 1);
        // canClose() only reports the decision and leaves the edited mark as it was, even after
        // Don't Save. Closing is a step of its own, done after the loop.
        EXPECT_TRUE(document->isDocumentEdited());
    }
    document->close();
    pumpTurns(2);
}

TEST_F(DocumentTest, ASaveWritesTheTextAsItWasWhenTheSaveStarted) {
    const QString path = files.write(QStringLiteral("snapshot.txt"), "before\n");
    Documents::Document *document = open(path);
    ASSERT_NE(document, nullptr);
    viewOf(document)->insertText(QStringLiteral("saved "), Range(0, 0));

    // The save is written out here because the fixture's save() returns only once it is complete,
    // and the next edit has to come before that.
    bool done = false;
    std::optional<PlatformError> error;
    document->saveToURL(document->fileURL(), document->fileType(), ::Document::SaveOperation::save,
                        [&](const std::optional<PlatformError> &e) {
                            error = e;
                            done = true;
                        });
    // Inserted after the save has started. The text goes from "before" to "saved before", which
    // the file gets, and then to "later saved before", which only the view shows.
    viewOf(document)->insertText(QStringLiteral("later "), Range(0, 0));
    ASSERT_TRUE(turnUntil([&] { return done; }));
    EXPECT_EQ(error, std::nullopt);
    EXPECT_EQ(FileFixture::contents(path), QByteArray("saved before\n"));
    EXPECT_EQ(document->text(), QStringLiteral("later saved before\n"));
    // The end of the save may clear only the changes it wrote; the later one has to keep the
    // document edited.
    EXPECT_TRUE(document->isDocumentEdited());
}

// Return typed in a file keeps the file's line endings: no mixed endings after an edit.
TEST_F(DocumentTest, ANewLineTypedInAFileIsSavedWithTheFilesLineEnding) {
    const struct {
        const char *name;
        QByteArray bytes;
        QByteArray edited; // Return typed after the first line's "a"
    } cases[] = {
        {"crlf.txt", "a\r\nb\r\n", "a\r\n\r\nb\r\n"},
        {"cr.txt", "a\rb\r", "a\r\rb\r"},
        {"lf.txt", "a\nb\n", "a\n\nb\n"},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        const QString path = files.write(QString::fromUtf8(row.name), row.bytes);
        Documents::Document *document = open(path);
        ASSERT_NE(document, nullptr);
        // A save without an edit comes first, so that any difference after the second save stems
        // from the key press alone.
        EXPECT_EQ(save(document, document->fileURL(), ::Document::SaveOperation::save), std::nullopt);
        EXPECT_EQ(FileFixture::contents(path), row.bytes); // unedited: the same bytes

        BasicTextView *view = viewOf(document);
        // Location 1 lies between the "a" and its line ending, so in the CRLF file "a\r\nb\r\n"
        // becomes "a\r\n\r\nb\r\n". An insertion of "\n" alone would show up as a mixed ending.
        view->setSelectedRange(Range(1, 0));
        // The event carries "\r" whatever the file holds, so the ending that is saved has to come
        // from the document and not from the key.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(view, &press);
        EXPECT_EQ(save(document, document->fileURL(), ::Document::SaveOperation::save), std::nullopt);
        EXPECT_EQ(FileFixture::contents(path), row.edited);
        document->close();
    }
}

TEST_F(DocumentTest, AKeyTypedJustAsASaveStartsStaysUnsaved) {
    const QString path = files.write(QStringLiteral("typing.txt"), "x\n");
    Documents::Document *document = open(path);
    ASSERT_NE(document, nullptr);
    BasicTextView *view = viewOf(document);
    view->setSelectedRange(Range(0, 0));
    // Sent as key presses instead of calls to insertText, so that the letters take the way of real
    // typing and can be coalesced into one undo step.
    const auto type = [view](Qt::Key key, const QString &text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(view, &press);
    };
    type(Qt::Key_A, QStringLiteral("a"));
    pumpTurns(2); // the typing's undo group closes; its coalescing goes on

    bool done = false;
    document->saveToURL(document->fileURL(), document->fileType(), ::Document::SaveOperation::save,
                        [&](const std::optional<PlatformError> &) { done = true; });
    type(Qt::Key_B, QStringLiteral("b")); // already waiting when the save started
    ASSERT_TRUE(turnUntil([&] { return done; }));
    // The file gets "ax", the text when the save started; with the second letter the view shows
    // "abx".
    EXPECT_EQ(FileFixture::contents(path), QByteArray("ax\n"));
    EXPECT_EQ(document->text(), QStringLiteral("abx\n"));
    // The "b" has to count as a change of its own. Merged into the step of the "a", which the save
    // covers, it could leave the document looking saved while the file lacks it.
    EXPECT_TRUE(document->isDocumentEdited());
}

TEST_F(DocumentTest, RevertingPutsTheFilesTextInPlaceBeforeItCountsAsSaved) {
    // Another file: a change to the document's own would start a re-read of its own.
    const QString other = files.write(QStringLiteral("reverted.txt"), "new\n");
    Documents::Document *document = open(files.write(QStringLiteral("revert.txt"), "old\n"));
    ASSERT_NE(document, nullptr);

    // The outer optional is empty until the callback has run, and the inner one is empty when the
    // revert succeeded, so "not finished" and "no error" stay apart.
    std::optional<std::optional<PlatformError>> result;
    document->revertToContentsOfURL(QUrl::fromLocalFile(other), document->fileType(),
                                    [&](const std::optional<PlatformError> &error) { result = error; });
    EXPECT_EQ(document->text(), QStringLiteral("old\n")); // read in the background
    ASSERT_TRUE(turnUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, std::nullopt);
    EXPECT_EQ(document->text(), QStringLiteral("new\n"));
    EXPECT_FALSE(document->isDocumentEdited());
    // No undo step may be left that would lead back to the text replaced.
    EXPECT_FALSE(document->undoManager()->canUndo());
}

TEST_F(DocumentTest, TextAndPaneInEitherOrderEndWithTextSelectionAndSyntax) {
    const QString text = QStringLiteral("import os\nprint(os.sep)\n");
    const QString path = files.write(QStringLiteral("script.py"), text.toUtf8());
    // Read first, the text has no pane to go to and waits as the initial text until the window
    // controllers are made. With the pane there first, it goes to the view directly. Both ways
    // have to end in the same state.
    for (const bool textFirst : {true, false}) {
        SCOPED_TRACE(textFirst ? "text first" : "pane first");
        Documents::Document *document = untitled();
        document->setFileURL(QUrl::fromLocalFile(path));
        // "import os" and its newline take 10 characters, so location 10 with length 5 selects the
        // word "print".
        document->setRestoredRange(Range(10, 5));
        const auto read = [&] {
            PlatformError error;
            // A failing ASSERT leaves only this lambda, not the test; the checks after the call
            // still run.
            ASSERT_TRUE(document->readFromURL(document->fileURL(), Documents::Document::typeName, &error));
            pumpTurns(2);
        };
        if (textFirst) {
            read();
            ASSERT_TRUE(document->initialText());
            EXPECT_EQ(document->initialText()->toString(), text);
            document->makeWindowControllers();
        } else {
            document->makeWindowControllers();
            pumpTurns(2);
            read();
        }
        ASSERT_NE(viewOf(document), nullptr);
        EXPECT_EQ(document->text(), text);
        EXPECT_EQ(document->selectedRange(), Range(10, 5));
        // The range has been used up, so a later read cannot move the user's selection back to it.
        EXPECT_FALSE(document->restoredRange());
        EXPECT_FALSE(document->initialText());
        ASSERT_TRUE(document->syntaxType());
        EXPECT_EQ(document->syntaxType()->rawValue(), SyntaxType::python.rawValue());
        ASSERT_NE(document->syntax(), nullptr);
        // The view's delegate has to be the document's present syntax object, whichever of the two
        // was there first.
        EXPECT_EQ(viewOf(document)->delegate(), document->syntax());

        // Detection of the same type makes nothing new.
        Syntax *made = document->syntax();
        document->createSyntaxType();
        EXPECT_EQ(document->syntax(), made);
        document->close();
    }
}

TEST_F(DocumentTest, RestoringARangeOnlyWhenItFits) {
    // Starting at huge - 2, a length of 5 ends 3 past the largest qint64. The fit must therefore
    // be decided without relying on that sum.
    const qint64 huge = std::numeric_limits<qint64>::max();
    const struct {
        const char *name;
        Range restored;
        Range selected;
    } cases[] = {
        {"past the end", Range(10, 5), Range(1, 1)},
        {"to the end", Range(7, 5), Range(7, 5)},
        {"an end that overflows", Range(huge - 2, 5), Range(1, 1)},
        {"a negative location", Range(-3, 2), Range(1, 1)},
    };
    Documents::Document *document = untitled();
    document->makeWindowControllers();
    // The text has 12 characters: the range (7, 5) ends at exactly 12 and fits, while (10, 5)
    // would end at 15 and is refused.
    viewOf(document)->setString(QStringLiteral("twelve chars"));
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        // A known selection to start from. A range that is refused must leave (1, 1) as it is and
        // must not be cut down to fit.
        viewOf(document)->setSelectedRange(Range(1, 1));
        document->setRestoredRange(row.restored);
        document->restoreRange();
        EXPECT_EQ(viewOf(document)->selectedRange(), row.selected);
        // The range is used up even when it was refused, so it is not tried again on a later text.
        EXPECT_FALSE(document->restoredRange());
    }

    // The loop has left no range pending, so only a scroll point is restored here, and the
    // selection moves from where it was to the start.
    document->setRestoredScrollPoint(QPointF(0, 0));
    document->restoreRange();
    EXPECT_EQ(document->restoredScrollPoint(), QPointF(0, 0));
    EXPECT_EQ(viewOf(document)->selectedRange(), Range::zero());
    // A point other than (0, 0) is needed to see that it is used up: the one above started at the
    // value that restoring resets it to.
    document->setRestoredScrollPoint(QPointF(0, 40));
    document->restoreRange();
    EXPECT_EQ(document->restoredScrollPoint(), QPointF(0, 0));
}

TEST_F(DocumentTest, TheEditedMarkFollowsTheChangeCount) {
    const QString path = files.write(QStringLiteral("marked.txt"), "text\n");
    Documents::Document *document = open(path);
    ASSERT_NE(document, nullptr);
    RecordingSidebar sidebar;
    document->setDocumentsViewController(&sidebar);
    // The counters start after the open, so posts made while opening are not counted.
    PostCounter saved(Notification::documentSaved, document);
    PostCounter moved(Notification::urlChanged, document);
    Window *window = document->windowController()->window();
    viewOf(document)->insertText(QStringLiteral("more "), Range(0, 0));
    pumpTurns(2); // the typing's undo group closes at the end of the turn
    EXPECT_TRUE(window->isDocumentEdited());

    // Save To writes a copy elsewhere. It is announced as a save, but the document's own file
    // still lacks the edit, so the mark stays on.
    EXPECT_EQ(save(document, QUrl::fromLocalFile(files.path(QStringLiteral("copy.txt"))),
                   ::Document::SaveOperation::saveTo),
              std::nullopt);
    EXPECT_EQ(saved.count, 1);
    EXPECT_TRUE(window->isDocumentEdited());

    // Setting the URL the document already has is no move and must not be announced as one.
    document->setFileURL(document->fileURL());
    pumpTurns(2);
    EXPECT_EQ(moved.count, 0);
    document->setFileURL(QUrl::fromLocalFile(files.path(QStringLiteral("renamed.txt"))));
    pumpTurns(2);
    // A new URL posts the saved notification as well, so the count goes from 1 to 2 although
    // nothing was saved in between.
    EXPECT_EQ(saved.count, 2);
    EXPECT_EQ(moved.count, 1);
    EXPECT_EQ(std::count(sidebar.changes.begin(), sidebar.changes.end(), DocumentChange::rename), 1);
    EXPECT_TRUE(window->isDocumentEdited());

    // Neither the copy nor the new URL cleared the mark; this save of the document to its own URL
    // does.
    EXPECT_EQ(save(document, document->fileURL(), ::Document::SaveOperation::save), std::nullopt);
    EXPECT_FALSE(window->isDocumentEdited());
}

TEST_F(DocumentTest, TheFirstEditOfAPlainDocumentDetectsOnceMore) {
    // The extension does not decide while the file has no text: it opens as plain and becomes HTML
    // only with the first edit.
    const QString page = files.write(QStringLiteral("new.html"), QByteArray());
    const struct {
        const char *name;
        QString path;
        QString typed;
        SyntaxType expected;
    } cases[] = {
        {"untitled shell script", QString(), QStringLiteral("#!/bin/sh\n"), SyntaxType::shellScript},
        {"empty html file", page, QStringLiteral("<p>"), SyntaxType::html},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        Documents::Document *document = row.path.isEmpty() ? untitled() : open(row.path);
        ASSERT_NE(document, nullptr);
        // open() brings a window with it, while an untitled document needs one made before it has
        // a view.
        if (row.path.isEmpty())
            document->makeWindowControllers();
        document->createSyntaxType();
        ASSERT_TRUE(document->syntaxType());
        EXPECT_EQ(*document->syntaxType(), SyntaxType::plain);

        viewOf(document)->insertText(row.typed, Range(0, 0));
        pumpTurns(2);
        ASSERT_TRUE(document->syntaxType());
        EXPECT_EQ(document->syntaxType()->rawValue(), row.expected.rawValue());
        EXPECT_TRUE(document->hasCheckedForExtensionLessSyntax());

        // At the very start of the text this would point to PHP, but the extra detection has
        // already been spent on the first edit, so the type must not change again.
        viewOf(document)->insertText(QStringLiteral("<?php\n"), Range(0, 0));
        pumpTurns(2);
        EXPECT_EQ(document->syntaxType()->rawValue(), row.expected.rawValue());
        document->close();
    }
}

TEST_F(DocumentTest, ExtraWindowsFollowTypeChangesAndCloseWithTheDocument) {
    Documents::Document *document = untitled();
    document->makeWindowControllers();
    viewOf(document)->setString(QStringLiteral("body {}\n"));
    // These live on the test's stack, so the counts can still be read after the document has
    // destroyed the windows.
    ExtraWindowRecord first, second;
    document->addExtraWindowController(std::make_unique<TestExtraWindow>(document, &first));
    document->addExtraWindowController(std::make_unique<TestExtraWindow>(document, &second));

    // Two types in turn, so that the second change has to replace a syntax that each extra window
    // already has.
    for (const SyntaxType type : {SyntaxType::css, SyntaxType::php}) {
        document->setManuallySetSyntaxName(type.rawValue());
        document->createSyntaxType();
        for (const auto &extra : document->extraWindowControllers()) {
            ASSERT_NE(extra->syntax(), nullptr);
            // Each window's view answers to that window's own syntax object and not to the
            // document's.
            EXPECT_EQ(extra->textViewController()->textView()->delegate(), extra->syntax());
        }
    }
    // Each window is told of an edit once, however often the type changed.
    viewOf(document)->insertText(QStringLiteral("x"), Range(0, 0));
    // Exactly 1: a syntax replaced by the type change must not go on passing edits to the window
    // beside its successor.
    EXPECT_EQ(first.changeCounts, 1);
    EXPECT_EQ(second.changeCounts, 1);

    // Each window leaves the list as it closes; every one is closed.
    document->close();
    // Exactly 1 for both: the list shrinks while it is being worked through, and no window may be
    // skipped or closed twice for that.
    EXPECT_EQ(first.closes, 1);
    EXPECT_EQ(second.closes, 1);
    EXPECT_TRUE(document->extraWindowControllers().empty());
    EXPECT_EQ(document->syntax(), nullptr);
}

// A version folder that cannot be made never blocks a save the user asks for: the file is written,
// and the first such save of the document says that no earlier version was kept before it
// completes (a closing window is still there for it).
TEST_F(DocumentTest, ASaveGoesAheadWhenTheEarlierVersionCannotBeKeptAndSaysSoOnce) {
    Defaults().setBool(true, Prefs::autoSave);
    // The warning has to appear in the same way for a save by command, for the closing of the
    // window and for a quit.
    enum class How { save, close, quit };
    const struct {
        const char *name;
        How how;
    } cases[] = {{"save", How::save}, {"close", How::close}, {"quit", How::quit}};
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        // A file of its own each time: a file overwritten without its copy has nothing left to keep.
        const QString name = QString::fromUtf8(row.name) + QStringLiteral(".txt");
        const QString path = files.write(name, "original");
        Documents::Document *document = open(path);
        ASSERT_NE(document, nullptr);
        const BrokenVersionFolder broken;
        ASSERT_TRUE(broken);
        document->insertText(QStringLiteral("A"));
        pumpTurns(2);

        // Filled by the callbacks of the save and the quit. Closing the window has no callback
        // here, so that row waits for the list of documents to become empty instead.
        std::optional<bool> done;
        if (row.how == How::save)
            document->saveDocumentWithCompletion([&](const std::optional<PlatformError> &e) { done = !e; });
        else if (row.how == How::close)
            document->windowForSheet()->performClose(nullptr);
        else
            documentController().reviewUnsavedDocuments([&](bool mayQuit) { done = mayQuit; });
        ASSERT_TRUE(turnUntil([] { return !Alert::presentedAlerts().empty(); }));
        ASSERT_EQ(Alert::presentedAlerts().size(), 1u);
        Alert *alert = Alert::presentedAlerts().front();
        EXPECT_EQ(alert->messageText(),
                  QStringLiteral("The earlier version of “%1” could not be kept.").arg(name));
        EXPECT_EQ(alert->informativeText(),
                  QStringLiteral("The folder for earlier versions cannot be made."));
        EXPECT_EQ(alert->buttonTitles(), QStringList{"OK"});
        // While the dialog is still open, the file is already written, but the completion has not
        // been called and the document has not gone. The order is write, tell, complete.
        EXPECT_EQ(FileFixture::contents(path), QByteArray("Aoriginal"));
        EXPECT_FALSE(done);
        EXPECT_EQ(documentController().documents().size(), 1u);
        alert->pressButton(0);
        if (row.how == How::close) {
            EXPECT_TRUE(turnUntil([&] { return documentController().documents().empty(); }));
        } else {
            ASSERT_TRUE(turnUntil([&] { return done.has_value(); }));
            EXPECT_TRUE(*done);
        }
        // What follows needs a document that stays open after its save.
        if (row.how != How::save)
            continue;

        // Told once: a save over another file that cannot be kept either writes without a word.
        EXPECT_FALSE(document->isDocumentEdited());
        const QString other = files.write(QStringLiteral("other.txt"), "other");
        document->insertText(QStringLiteral("B"));
        // Saving over an existing file would again call for a copy that cannot be made. The "B"
        // was typed behind the "A", hence "ABoriginal".
        EXPECT_EQ(save(document, QUrl::fromLocalFile(other), ::Document::SaveOperation::saveAs),
                  std::nullopt);
        EXPECT_TRUE(Alert::presentedAlerts().empty());
        EXPECT_EQ(FileFixture::contents(other), QByteArray("ABoriginal"));
        document->close();
    }
}

// An autosave never writes without the copy: it waits, and the window says so, until the copy can
// be made again or a save the user asks for goes ahead without it.
TEST_F(DocumentTest, AutosaveWaitsForTheEarlierVersionAndTheWindowShowsThePause) {
    Defaults().setBool(true, Prefs::autoSave);
    for (const bool mendedByASave : {false, true}) {
        SCOPED_TRACE(mendedByASave ? "an explicit save" : "the folder works again");
        // Lets the autosave delay pass by advancing the clock instead of waiting.
        FakeClock clock;
        // The order matters: the clock passes the delay by one unit so that the autosave falls
        // due, then its background work ends, then the pumped turns bring the result back to this
        // thread.
        const auto autosaveTime = [&] {
            clock.advance(::Document::autosaveDelay + 1);
            QThreadPool::globalInstance()->waitForDone();
            pumpTurns(3);
        };
        const QString name = mendedByASave ? QStringLiteral("saved.txt") : QStringLiteral("mended.txt");
        const QString path = files.write(name, "original");
        Documents::Document *document = open(path);
        ASSERT_NE(document, nullptr);
        // Held in an optional so that one round can end the block early; in the other it lasts
        // until the end of the round.
        auto broken = std::make_optional<BrokenVersionFolder>();
        ASSERT_TRUE(*broken);
        document->insertText(QStringLiteral("A"));
        pumpTurns(2); // the typing step closes
        autosaveTime();
        EXPECT_TRUE(turnUntil([&] { return document->isAutosavePaused(); }));
        EXPECT_EQ(FileFixture::contents(path), QByteArray("original"));
        EXPECT_EQ(document->windowForSheet()->title(), name + QStringLiteral(" (autosave paused)"));
        EXPECT_TRUE(document->isDocumentEdited());
        // The user did not ask for this save, so the pause shows only in the title and raises no
        // dialog.
        EXPECT_TRUE(Alert::presentedAlerts().empty());

        if (mendedByASave) {
            std::optional<bool> saved;
            document->saveDocumentWithCompletion([&](const std::optional<PlatformError> &e) { saved = !e; });
            ASSERT_TRUE(turnUntil([] { return !Alert::presentedAlerts().empty(); }));
            // Confirms the warning, whose one button is OK; the save completes only after that.
            Alert::presentedAlerts().front()->pressButton(0);
            ASSERT_TRUE(turnUntil([&] { return saved.has_value(); }));
            // The save went ahead without the copy and has lifted the pause, although the folder
            // is still blocked.
            EXPECT_FALSE(document->isAutosavePaused());
        } else {
            // Puts the folder back by running the destructor. The pause itself is lifted only by
            // the next autosave, once it can keep the copy.
            broken.reset();
        }
        // Autosave writes again, the folder still broken after an explicit save: that save already
        // replaced what there was to keep.
        document->insertText(QStringLiteral("B"));
        pumpTurns(2); // the typing step closes
        autosaveTime();
        EXPECT_TRUE(turnUntil([&] { return !document->isDocumentEdited(); }));
        // When the folder is mended, this autosave is the first to write the "A" as well; after
        // the explicit save only the "B" was still to be written.
        EXPECT_EQ(FileFixture::contents(path), QByteArray("ABoriginal"));
        EXPECT_FALSE(document->isAutosavePaused());
        EXPECT_EQ(document->windowForSheet()->title(), name);
        // In the mended round, "original" was copied before it was overwritten. In the other it
        // was replaced with the folder blocked, so there is no copy to count.
        EXPECT_EQ(keptVersions(name), mendedByASave ? 0 : 1);
        document->close();
    }
}
