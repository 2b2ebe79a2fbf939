/*
 * Opens the information, go to line and hex panels from a real editor pane and compares what they
 * show with a known text and selection. Panels are reached through the pane's segues, and a test
 * settles background work before reading their fields, because counts and dumps arrive later. Some
 * tests call the controllers' static helpers directly, for limits that need no pane. The last test
 * covers text inserted as a single undo step.
 */
#include "PanelFixture.h"
#include "editor/GoToLineViewController.h"
#include "editor/HexViewController.h"
#include "editor/InfoViewController.h"
#include "platform/core/UndoManager.h"
#include "platform/files/FileAttributes.h"
#include "platform/files/PrivateTemporaryFolder.h"
#include "platform/text/TextBuffer.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowController.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdlib>

namespace {

using Segue = TextViewController::SegueIdentifier;

class PanelsTest : public PanelFixture {
protected:
    // The segue is performed first, one turn lets the panel appear, and the member pointer then
    // asks the pane which panel it holds. The cast gives null if there is none or it has another
    // type, so callers check the result before using it.
    template <typename Panel> Panel *open(Segue segue, ViewController *(TextViewController::*slot)() const) {
        EXPECT_TRUE(pane->performSegueWithIdentifier(segue, nullptr));
        pumpTurns(1);
        return qobject_cast<Panel *>((pane.get()->*slot)());
    }

    // Settling waits for the background work and then pumps turns, so the fields hold their final
    // values on return.
    InfoViewController *openInfo() {
        auto *info = open<InfoViewController>(Segue::infoSegue, &TextViewController::infoViewController);
        settle();
        return info;
    }

    HexViewController *openHex() {
        auto *hex = open<HexViewController>(Segue::hexSegue, &TextViewController::hexViewController);
        settle();
        return hex;
    }

    static QStringList temporaryFiles() {
        return QDir(PrivateTemporaryFolder::path().value()).entryList(QDir::Files);
    }
};

QString valueOf(InfoViewController *info, InfoViewController::Row row) {
    return info->valueField(row)->text();
}

TEST_F(PanelsTest, TheInformationPanelOfASavedFile) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("draw.cpp"));
    const QByteArray bytes = "int x;\nvoid draw() {\n}\n";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    // Closing flushes the bytes to disk; before that the file size could still read as less than
    // 23.
    file.close();
    document->addWindowController(std::make_unique<WindowController>());
    document->setFileURL(QUrl::fromLocalFile(path));
    document->setEncoding(Encodings::utf8);
    show(QString::fromUtf8(bytes), {Range(9, 3)}); // "id " on the function's line
    document->setManuallySetSyntaxName(QStringLiteral("C++"));
    document->createSyntaxType();

    InfoViewController *info = openInfo();
    ASSERT_NE(info, nullptr);
    const FileAttributes attributes = FileAttributes::ofPath(path).value();
    using Row = InfoViewController::Row;
    EXPECT_EQ(valueOf(info, Row::name), QStringLiteral("draw.cpp"));
    EXPECT_FALSE(valueOf(info, Row::where).isEmpty());
    EXPECT_EQ(valueOf(info, Row::fileSize), QStringLiteral("23 bytes"));
    EXPECT_FALSE(valueOf(info, Row::modified).isEmpty());
    EXPECT_EQ(valueOf(info, Row::created).isEmpty(), !attributes.creationDate) << "no made-up birth time";
    EXPECT_EQ(valueOf(info, Row::position), QStringLiteral("2 - 9"));
    // The final line break opens an empty fourth line, which counts in the total.
    EXPECT_EQ(valueOf(info, Row::lines), QStringLiteral("2 - 4"));
    EXPECT_EQ(valueOf(info, Row::encoding), QStringLiteral("Unicode (UTF-8)"));
    EXPECT_EQ(valueOf(info, Row::lineEnding), QStringLiteral("LF"));
    EXPECT_EQ(valueOf(info, Row::syntax), QStringLiteral("C++"));
    EXPECT_EQ(valueOf(info, Row::function), QStringLiteral("void draw()"));
    EXPECT_EQ(valueOf(info, Row::words), QStringLiteral("4"));
    EXPECT_EQ(valueOf(info, Row::characters), QStringLiteral("23"));
    EXPECT_EQ(valueOf(info, Row::selection), QStringLiteral("3 - 1"));
    EXPECT_EQ(info->labelField(Row::fileSize)->text(), QStringLiteral("file size"));
    EXPECT_EQ(info->valueField(Row::words)->palette().color(QPalette::WindowText),
              info->valueField(Row::name)->palette().color(QPalette::WindowText))
        << "a count that arrived is in the text colour";
}

TEST_F(PanelsTest, TheInformationPanelOfAnUntitledDocument) {
    show(QStringLiteral("ab\r\ncd\r\nef"), {Range(8, 0)});
    InfoViewController *info = openInfo();
    ASSERT_NE(info, nullptr);
    using Row = InfoViewController::Row;
    EXPECT_EQ(valueOf(info, Row::name), document->displayName());
    for (Row row : {Row::where, Row::fileSize, Row::created, Row::modified, Row::function, Row::selection})
        EXPECT_EQ(valueOf(info, row), row == Row::selection ? QStringLiteral("0 - 0") : QString())
            << int(row);
    EXPECT_EQ(valueOf(info, Row::position), QStringLiteral("0 - 8"));
    EXPECT_EQ(valueOf(info, Row::lines), QStringLiteral("3 - 3"));
    EXPECT_EQ(valueOf(info, Row::lineEnding), QStringLiteral("CRLF"));
    EXPECT_EQ(valueOf(info, Row::syntax), QStringLiteral("Tervane"));
    EXPECT_EQ(valueOf(info, Row::characters), QStringLiteral("8"));

    // The same command closes it; counts that arrive after it closed are dropped.
    document->showInfo(nullptr);
    pumpTurns(2);
    EXPECT_EQ(pane->infoViewController(), nullptr);
}

TEST(InfoViewController, ALongFunctionNameIsCutAtWholeCharacters) {
    const QString exactly = QString(32, QLatin1Char('f'));
    EXPECT_EQ(InfoViewController::shortenedFunctionName(exactly), exactly);
    EXPECT_EQ(InfoViewController::shortenedFunctionName(exactly + "g"), exactly + QChar(0x2026));
    // 31 letters, then a letter with its combining accent and an emoji: no half is left behind.
    const QString accented = QString(31, QLatin1Char('f')) + "e\u0301\U0001F600";
    // The accented e takes two UTF-16 units, at 31 and 32, so a plain cut after 32 units would
    // lose the accent.
    EXPECT_EQ(InfoViewController::shortenedFunctionName(accented),
              QString(31, QLatin1Char('f')) + "e\u0301" + QChar(0x2026));
    // Here a cut after 32 units would split the first emoji's surrogate pair; the whole emoji
    // stays and the second one goes.
    const QString emoji = QString(31, QLatin1Char('f')) + "\U0001F600\U0001F600";
    EXPECT_EQ(InfoViewController::shortenedFunctionName(emoji),
              QString(31, QLatin1Char('f')) + "\U0001F600" + QChar(0x2026));
}

TEST_F(PanelsTest, GoToLineSelectsANumberedLineAndBeepsForAnythingElse) {
    show(QStringLiteral("one\ntwo\nthree\nfour\nfive"), {Range(5, 0)});
    // The text has five lines, so 6 is just past the end. A plus sign is accepted, but a leading
    // space, trailing letter or lone sign is not. The long number does not fit in 64 bits, and the
    // last entry is an Arabic-Indic three, a digit outside ASCII.
    const struct {
        const char *typed;
        qint64 selectsLine; // 0: beeps, panel stays open
    } cases[] = {
        {"5", 5},
        {"+3", 3},
        {"1", 1},
        {"6", 0},
        {"0", 0},
        {"-2", 0},
        {" 3", 0},
        {"3a", 0},
        {"", 0},
        {"+", 0},
        {"99999999999999999999", 0},
        {"\u0663", 0},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.typed);
        pane->textView()->setSelectedRange(Range(5, 0));
        auto *panel =
            open<GoToLineViewController>(Segue::goToLineSegue, &TextViewController::goToLineViewController);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->lineTextField()->text(), QStringLiteral("2")) << "opens on the caret's line";
        ASSERT_NE(panel->viewWindow(), nullptr);
        EXPECT_EQ(panel->viewWindow()->title(), QStringLiteral("Go to Line"));
        // The count runs on through the rows, so the checks compare against its value just before
        // the entry is submitted.
        const int beeps = application.beepCount();
        panel->lineTextField()->setText(QString::fromUtf8(row.typed));
        panel->go();
        pumpTurns(2);
        if (row.selectsLine) {
            EXPECT_EQ(pane->textView()->currentLineNumber(), row.selectsLine);
            EXPECT_EQ(application.beepCount(), beeps);
            EXPECT_EQ(pane->goToLineViewController(), nullptr) << "the panel closes";
        } else {
            EXPECT_EQ(pane->textView()->selectedRange(), Range(5, 0));
            EXPECT_EQ(application.beepCount(), beeps + 1);
            ASSERT_NE(pane->goToLineViewController(), nullptr) << "the panel stays open";
            // A refused entry leaves the panel up, so the command is sent again to put it away
            // before the next row opens its own.
            document->showGoToLine();
            pumpTurns(2);
        }
    }
}

TEST_F(PanelsTest, TheHexViewDumpsTheTextOrItsSelectionAndLeavesNoTemporaryFile) {
    // Listing the folder beforehand lets the last check ignore files that were already there.
    const QStringList before = temporaryFiles();
    show(QStringLiteral("Grüße\n"), {Range(6, 0)});
    HexViewController *hex = openHex();
    ASSERT_NE(hex, nullptr);
    ASSERT_NE(hex->viewWindow(), nullptr);
    EXPECT_EQ(hex->viewWindow()->title(), QStringLiteral("Hex View"));
    // With nothing selected the whole text is dumped, as UTF-8: six characters become eight bytes,
    // since "ü" and "ß" take two each. Bytes outside printable ASCII show as dots, and the closing
    // offset is the byte count.
    EXPECT_EQ(
        hex->textView()->string(),
        QStringLiteral("00000000  47 72 c3 bc c3 9f 65 0a                           |Gr....e.|\n00000008\n"));
    document->showHex();
    pumpTurns(2);
    EXPECT_EQ(pane->hexViewController(), nullptr);

    // One selected character, "ü", gives two bytes, and offsets start from zero again instead of
    // from its place in the text.
    pane->textView()->setSelectedRange(Range(2, 1));
    hex = openHex();
    EXPECT_EQ(hex->textView()->string(),
              QStringLiteral("00000000  c3 bc                                             |..|\n00000002\n"));
    EXPECT_EQ(temporaryFiles(), before);
}

TEST_F(PanelsTest, TheHexViewSaysWhyWhenTheProgramIsMissing) {
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir empty;
    // A search path holding just an empty folder makes the lookup of the dump program fail.
    qputenv("PATH", QFile::encodeName(empty.path()));
    const QStringList before = temporaryFiles();
    show(QStringLiteral("text"), {Range(0, 0)});
    HexViewController *hex = openHex();
    // Restored ahead of the assertions, because a failing ASSERT returns at once and would leave
    // later tests with the empty path. The dump has already been tried by now, as opening the
    // panel settles.
    qputenv("PATH", path);
    ASSERT_NE(hex, nullptr);
    EXPECT_TRUE(hex->textView()->string().startsWith(QStringLiteral("The hex dump could not be made: ")))
        << hex->textView()->string().toStdString();
    EXPECT_EQ(temporaryFiles(), before);
}

TEST(HexViewController, ALongTextIsCutAtTheLimitAndTheDumpSaysSo) {
    // The limit counts bytes, not characters: each "é" takes two in UTF-8, so this text is twice
    // too long.
    const TextBuffer text(QString(HexViewController::dumpLimit, QChar(0x00e9)));
    bool cut = false;
    const QByteArray input = HexViewController::dumpInput(text, Range(0, text.length()), &cut);
    EXPECT_TRUE(cut);
    EXPECT_EQ(input.size(), HexViewController::dumpLimit);
    EXPECT_TRUE(input.startsWith("\xc3\xa9\xc3\xa9"));
    // Sixteen bytes are enough to see the first row; the flag alone brings the closing sentence,
    // whatever the length of the input.
    const QString shown = HexViewController::dump(input.left(16), true);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("00000000  c3 a9 c3 a9")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("The text is longer: the dump shows its first 1.0 MB.\n")))
        << shown.toStdString();
    // The flag is still true from the first call, so this also shows that a text that fits resets
    // it.
    HexViewController::dumpInput(TextBuffer(QStringLiteral("short")), Range(0, 5), &cut);
    EXPECT_FALSE(cut);
}

TEST_F(PanelsTest, TheHexViewOfNoDocumentBeeps) {
    HexViewController hex;
    // The controller belongs to no pane, and showing its view is enough to bring the beep.
    hex.view()->show();
    EXPECT_EQ(application.beepCount(), 1);
    EXPECT_EQ(hex.textView()->string(), QString());
}

} // namespace

namespace {

// Text that other programs send goes in as one undo step of its own, line break and indentation
// included, and a view that takes no edits changes nothing.
TEST_F(PanelFixture, ServiceTextIsOneUndoStepWithItsLineBreak) {
    Editor::TextView *view = pane->textView();
    show(QStringLiteral("    abc"), {Range(7, 0)});
    // Typing first gives the undo something to stop at. A single undo must take back "de", the
    // line break and the four spaces copied from the line's indentation together, yet leave the
    // "!".
    view->insertText(QStringLiteral("!"), Range(7, 0));
    ASSERT_TRUE(view->insertTextAsOneStep(QStringLiteral("de"), Range(8, 0), true));
    EXPECT_EQ(view->string(), QStringLiteral("    abc!de\n    "));
    document->undoManager()->undo();
    EXPECT_EQ(view->string(), QStringLiteral("    abc!")) << "the typing before stays";
    view->setEditable(false);
    EXPECT_FALSE(view->insertTextAsOneStep(QStringLiteral("x"), Range(0, 0), true));
    EXPECT_EQ(view->string(), QStringLiteral("    abc!"));
}

} // namespace
