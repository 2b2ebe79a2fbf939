/*
 * Drives syntax colouring through a shown text view and reads the colours back from the temporary
 * attributes of its layout manager. The fixture sets known theme colours, open() joins a text, a
 * view and a syntax object, and the tests then edit, scroll, change preferences or ask for the
 * whole document. Part of the colouring happens in later event turns, so tests pump turns before
 * they look. Where no fixed colours can be listed, a second view that colours the same text afresh
 * serves as the reference.
 */
#include "pavisk/BasicTextView.h"
#include "pavisk/Defaults.h"
#include "pavisk/Notification.h"
#include "pavisk/Prefs.h"
#include "platform/core/NotificationCenter.h"
#include "platform/text/AttributeName.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextStorageBase.h"
#include "support/TurnPump.h"
#include "vintrel/SyntaxColor.h"
#include "vintrel/SyntaxDefinitionPreferences.h"
#include "vintrel/SyntaxHelper.h"
#include "vintrel/SyntaxPrintClient.h"

#include <QColor>
#include <gtest/gtest.h>
#include <random>

namespace {

// The preferences the tests write, removed before and after each test. A test that sets another
// key has to add it here, or its value stays for the tests that follow.
const QStringList settingKeys{Prefs::showSyntaxColors, Prefs::highlightLine,       Prefs::Color::keyword,
                              Prefs::Color::api,       Prefs::Color::instruction,  Prefs::Color::string,
                              Prefs::Color::comment,   Prefs::Color::highlightLine};

QVariantList rgb(double red, double green, double blue) {
    return {red, green, blue, 1.0};
}

// Differs from the theme colours set in SetUp(). Painted over a line, it shows whether that line
// was coloured again: if the marker is still there, nobody touched the line.
const QColor marker(Qt::magenta);

SyntaxType named(const char *rawValue) {
    return SyntaxType::fromRawValue(QString::fromLatin1(rawValue)).value();
}

// A shown text view with colours on, its syntax object following its storage as a document's does.
class SyntaxFixture : public ::testing::Test {
protected:
    // The colours are all different, so a run given the wrong role cannot pass by having the right
    // colour by chance. They are stored before prepareColors(), and the pumped turns let the
    // settings' own delayed work finish before a test begins.
    void SetUp() override {
        clear();
        Defaults().setBool(true, Prefs::showSyntaxColors);
        Defaults().setObject(rgb(0.0, 0.0, 0.8), Prefs::Color::keyword);
        Defaults().setObject(rgb(0.4, 0.0, 0.4), Prefs::Color::api);
        Defaults().setObject(rgb(0.6, 0.3, 0.0), Prefs::Color::instruction);
        Defaults().setObject(rgb(0.8, 0.0, 0.0), Prefs::Color::string);
        Defaults().setObject(rgb(0.0, 0.5, 0.0), Prefs::Color::comment);
        Defaults().setObject(rgb(1.0, 1.0, 0.6), Prefs::Color::highlightLine);
        SyntaxColor::prepareColors();
        view.resize(400, 300);
        view.show();
        pumpTurns(2); // the colour settings' own turn
    }
    // The syntax object goes first, while its view and the test's colours are still in place.
    // Preparing the colours again after clearing keeps this test's theme out of the next one.
    void TearDown() override {
        syntax.reset();
        clear();
        SyntaxColor::prepareColors();
    }
    static void clear() {
        for (const QString &key : settingKeys)
            Defaults().removeObjectForKey(key);
    }

    // The observers are registered last, so for the new object setting the text is not an edit.
    // The first colouring is done by recolorPage() before this returns, which is why tests can
    // read colours straight after it.
    void open(SyntaxType type, const QString &text) {
        view.setString(text);
        // When a test opens a second text, the new object is created before the assignment
        // destroys the old one, so both exist for a moment on the same view.
        syntax = SyntaxHelper::createClass(type, &view);
        view.setDelegate(syntax.get());
        syntax->recolorPage(true);
        syntax->registerTextStorageObservers(view.textStorage());
    }

    // Colouring goes on in slices of a few milliseconds per turn: turns until done() holds.
    static void pumpUntil(const std::function<bool()> &done) {
        // The limit keeps a condition that never holds from hanging the test. Reaching it is not
        // reported, so callers check the result themselves afterwards.
        for (int turn = 0; turn < 20000 && !done(); ++turn)
            pumpTurns(1);
    }

    TextStorageBase &storage() { return *view.textStorage(); }
    LayoutManager &manager() { return *view.layoutManager(); }

    qint64 offsetOf(int line, const char *word) {
        const TextSnapshot &text = storage().string();
        const qint64 start = text.offsetForLineIndex(line);
        const qint64 found = text.substring(Range(start, text.offsetForLineIndex(line + 1) - start))
                                 .indexOf(QString::fromUtf8(word));
        EXPECT_GE(found, 0) << word;
        return start + found;
    }
    // Gives an invalid QVariant where no colour has been laid, which equals none below.
    QVariant colorAt(qint64 offset) {
        return manager().temporaryAttribute(AttributeName::foregroundColor, offset, nullptr);
    }
    QVariant colorAt(int line, const char *word) { return colorAt(offsetOf(line, word)); }
    // Covers the line with its line end, up to the start of the next line. This is a temporary
    // attribute and not an edit of the storage.
    void mark(int line) {
        const TextSnapshot &text = storage().string();
        const qint64 start = text.offsetForLineIndex(line);
        manager().addTemporaryAttribute(AttributeName::foregroundColor, marker,
                                        Range(start, text.offsetForLineIndex(line + 1) - start));
    }
    // Word must be plain ASCII: qstrlen() counts bytes, while offsets in the text count UTF-16
    // units.
    void replace(int line, const char *word, const char *with) {
        storage().replaceCharacters(Range(offsetOf(line, word), qstrlen(word)), QString::fromUtf8(with));
    }

    // Declared before the syntax object, which was created for this view, so the view is destroyed
    // after it.
    BasicTextView view;
    std::unique_ptr<Syntax> syntax;
};

// The value colorAt() gives for text that has no colour of its own.
const QVariant none;
// To be called inside a test, after SetUp() has prepared the colours. The result is a copy of the
// colour at that time, not one that follows later theme changes.
QVariant colorOf(ColorRole role) {
    return SyntaxColor::color(role);
}

const QString cppText = QStringLiteral("#include <map>\n"
                                       "/* block\n"
                                       "   comment */ int x = 1;\n"
                                       "const char *s = \"text\"; // line comment\n"
                                       "return x;\n");
const QString pythonText = QStringLiteral("import os\n"
                                          "def run(value):  # note\n"
                                          "    return 'word' + \"\"\"doc\n"
                                          "more\"\"\"\n");

} // namespace

TEST_F(SyntaxFixture, ColorsOnTheLayoutManagerAreTheThemeColors) {
    const struct {
        const char *syntax;
        const QString &text;
        int line;
        const char *word;
        QVariant color;
    } cases[] = {
        {"C++", cppText, 0, "#include", colorOf(ColorRole::instruction)},
        {"C++", cppText, 1, "block", SyntaxColor::commentColor()},
        {"C++", cppText, 2, "comment */", SyntaxColor::commentColor()},
        {"C++", cppText, 2, "int", colorOf(ColorRole::api)},
        {"C++", cppText, 2, "x =", none},
        {"C++", cppText, 3, "\"text\"", SyntaxColor::stringColor()},
        {"C++", cppText, 3, "// line comment", SyntaxColor::commentColor()},
        {"C++", cppText, 4, "return", colorOf(ColorRole::keyword)},
        {"Python", pythonText, 0, "import", colorOf(ColorRole::instruction)},
        {"Python", pythonText, 1, "def", colorOf(ColorRole::keyword)},
        {"Python", pythonText, 1, "# note", SyntaxColor::commentColor()},
        {"Python", pythonText, 2, "'word'", SyntaxColor::stringColor()},
        {"Python", pythonText, 3, "more\"\"\"", SyntaxColor::stringColor()},
        {"Python", pythonText, 2, "return", colorOf(ColorRole::keyword)},
    };
    // Each row opens its text anew and checks the word one character at a time, so a run that
    // covers only part of the word fails and the message names the offset.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.syntax) + ": " + c.word);
        open(named(c.syntax), c.text);
        const qint64 start = offsetOf(c.line, c.word);
        for (qint64 i = start; i < start + qint64(qstrlen(c.word)); ++i)
            EXPECT_EQ(colorAt(i), c.color) << "at " << i;
    }
    // Relies on the last row of the table being Python, since the syntax object left by the loop
    // is the one asked.
    EXPECT_EQ(syntax->commentString(), QStringLiteral("#"));
}

TEST_F(SyntaxFixture, EditsRecolorUntilTheStateMatchesAgain) {
    open(named("C++"), QStringLiteral("int a;\nint b;\nint c; */\nint d;\nint e;\n"));
    EXPECT_EQ(colorAt(2, "c;"), none);

    // Opening a comment on line 1 colours it to the close on line 2; line 3 is not touched again.
    mark(3);
    replace(1, "int b", "/* int b");
    pumpTurns(1);
    EXPECT_EQ(colorAt(1, "int b"), SyntaxColor::commentColor());
    EXPECT_EQ(colorAt(2, "int c; */"), SyntaxColor::commentColor());
    EXPECT_EQ(colorAt(3, "int"), QVariant(marker));

    // Typing inside the comment recolours that line only.
    mark(4);
    replace(2, "c;", "cc;");
    pumpTurns(1);
    EXPECT_EQ(colorAt(2, "cc"), SyntaxColor::commentColor());
    EXPECT_EQ(colorAt(4, "int"), QVariant(marker));

    // Without its close the comment runs on to the end.
    replace(2, "*/", "");
    pumpTurns(1);
    EXPECT_EQ(colorAt(3, "int d"), SyntaxColor::commentColor());
    EXPECT_EQ(colorAt(4, "int e"), SyntaxColor::commentColor());

    // Changed text paints the window again.
    mark(0);
    // The text has not changed since the last turn, so this call alone has to replace the marker,
    // without a turn in between.
    syntax->recolorPage(true);
    EXPECT_EQ(colorAt(0, "int"), colorOf(ColorRole::api));
}

TEST_F(SyntaxFixture, AttributeEditsAreIgnoredOnlyWhileTrackingIsOff) {
    for (const bool tracking : {false, true}) {
        SCOPED_TRACE(tracking);
        open(named("C++"), QStringLiteral("int a;\nint b;\n"));
        mark(1);
        syntax->setEditTrackingEnabled(tracking);
        storage().addAttribute(QStringLiteral("Folded"), true, Range(0, storage().length()));
        // Tracking is on again before the turn runs, so an edit made while it was off has to be
        // dropped for good, not kept for later.
        syntax->setEditTrackingEnabled(true);
        pumpTurns(1);
        EXPECT_EQ(colorAt(1, "int"), tracking ? colorOf(ColorRole::api) : QVariant(marker));
    }
}

namespace {

// Counts the completion calls. A test sets inRecolor around recolorPage(), so a call made from
// inside it fails here, at the moment it happens.
class RecordingClient : public QObject, public SyntaxPrintClient {
public:
    void coloringCompleted() override {
        ++calls;
        EXPECT_EQ(inRecolor, false);
    }
    int calls = 0;
    bool inRecolor = false;
};

} // namespace

TEST_F(SyntaxFixture, WholeDocumentColoringTellsThePrintClientOnceAfterwards) {
    QString text;
    for (int i = 0; i < 6000; ++i)
        text += QStringLiteral("int v%1 = 0; // c\n").arg(i);
    text += QStringLiteral("return 0;");
    open(named("C++"), text);
    RecordingClient client;
    syntax->setPrintClient(&client);
    // The text ends without a newline, so the last line is the "return 0;" line: 6001 lines give
    // index 6000.
    const int last = int(storage().string().lineCount()) - 1;

    client.inRecolor = true;
    // The second argument asks for the whole document. The rest of the work is left to later
    // turns, so the client must not have been called when this returns.
    syntax->recolorPage(false, true);
    client.inRecolor = false;
    EXPECT_EQ(client.calls, 0);
    pumpUntil([&] { return client.calls > 0; });
    EXPECT_EQ(client.calls, 1);
    EXPECT_EQ(colorAt(last, "return"), colorOf(ColorRole::keyword));
    EXPECT_EQ(colorAt(last - 1, "// c"), SyntaxColor::commentColor());

    // Everything is in place: asking again colours nothing later.
    client.inRecolor = true;
    // The flag catches a completion call made at once, and the three turns below catch a late one.
    // The count has to stay at 1.
    syntax->recolorPage(false, true);
    client.inRecolor = false;
    pumpTurns(3);
    EXPECT_EQ(client.calls, 1);

    // Back to a window: the colours far from the visible lines go.
    syntax->recolorPage(false);
    // The far colours have to be gone when the call returns, with no turn pumped, while those in
    // the visible window are kept.
    EXPECT_EQ(colorAt(last, "return"), none);
    EXPECT_EQ(colorAt(0, "int"), colorOf(ColorRole::api));
}

TEST_F(SyntaxFixture, ScrollingMovesTheColoredWindow) {
    QString text;
    for (int i = 0; i < 3000; ++i)
        text += QStringLiteral("x%1 = \"s\";\n").arg(i);
    open(named("JavaScript"), text);
    // The final newline adds an empty last line, so the last line with text is two below the
    // count: 3001 lines give index 2999.
    const int last = int(storage().string().lineCount()) - 2;
    EXPECT_EQ(colorAt(0, "\"s\""), SyntaxColor::stringColor());
    EXPECT_EQ(colorAt(last, "\"s\""), none);

    view.scrollToPoint(QPointF(0, view.documentSize().height()));
    // Waits for any colour at the bottom, then checks that it is the right one. By that time the
    // top line must have lost its colour, as the window has moved away from it.
    pumpUntil([&] { return colorAt(last, "\"s\"").isValid(); });
    EXPECT_EQ(colorAt(last, "\"s\""), SyntaxColor::stringColor());
    EXPECT_EQ(colorAt(0, "\"s\""), none);
}

// Only the window is coloured, from states found on the way down: a construct opened far above the
// window colours it after a jump, and an edit far above recolours it, exactly as colouring the
// whole text does.
TEST_F(SyntaxFixture, AJumpColorsTheWindowAsWholeColoringDoes) {
    const auto lines = [](const char *line, int count) {
        QString text;
        for (int i = 0; i < count; ++i)
            text += QString::fromUtf8(line).arg(i) + QLatin1Char('\n');
        return text;
    };
    const struct {
        const char *syntax;
        QString text;
        Range edit; // replaced by `with`, far above the end
        const char *with;
    } cases[] = {
        {"C",
         QStringLiteral("/* opened\n") + lines("int v%1 = 1;", 2500) + QStringLiteral("*/ int end;\n") +
             lines("return %1 + 1", 40),
         Range(0, 2), "//"},
        {"C", lines("int v%1 = 1;", 2500) + lines("return %1; /* x */", 40), Range(0, 0), "/*"},
        {"Python", QStringLiteral("s = \"\"\"\n") + lines("value%1 = 1", 2500), Range(4, 3), "''"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.left(20).toStdString());
        open(named(c.syntax), c.text);
        // The order matters: the first pass tests the jump to the end, and the second edits the
        // start while the window is already there, so the visible lines have to follow a change
        // far above them.
        for (const bool edited : {false, true}) {
            SCOPED_TRACE(edited);
            if (edited)
                storage().replaceCharacters(c.edit, QString::fromUtf8(c.with));
            view.scrollToPoint(QPointF(0, view.documentSize().height()));
            // A new view with the same size and text, coloured as a whole, gives the reference. It
            // is built after the edit so that it sees the same text.
            BasicTextView whole;
            whole.resize(400, 300);
            whole.show();
            whole.setString(storage().string().toString());
            const std::unique_ptr<Syntax> reference = SyntaxHelper::createClass(named(c.syntax), &whole);
            RecordingClient done;
            reference->setPrintClient(&done);
            reference->recolorPage(true, true);
            // Only the last ten lines are compared, the empty one after the final newline
            // included, because the tested view colours its window and not the whole text.
            const qint64 from = storage().string().offsetForLineIndex(storage().string().lineCount() - 10);
            // Returns the first offset whose colours differ, or -1 when they agree. It is called
            // again after each turn, as the two views finish at different times.
            const auto differsAt = [&] {
                for (qint64 i = from; i < storage().length(); ++i) {
                    if (colorAt(i) !=
                        whole.layoutManager()->temporaryAttribute(AttributeName::foregroundColor, i, nullptr))
                        return i;
                }
                return qint64(-1);
            };
            // The client's call comes first in the condition: before the reference is complete,
            // two stretches without colour could agree and end the wait too early.
            pumpUntil([&] { return done.calls > 0 && differsAt() < 0; });
            EXPECT_EQ(differsAt(), -1);
            EXPECT_TRUE(colorAt(storage().length() - 2).isValid()); // the comparison saw colours
        }
    }
}

// Random edits of lines that open and close comments and strings, with turns now and then; the
// colours must end as a fresh object colours the same text.
TEST_F(SyntaxFixture, EditsInAnyOrderEndAsAFreshColoring) {
    // The pieces leave comments open, close ones that were never opened, carry a string over a
    // line end, mix "\r\n" with "\n" and, with "int", join the next piece on the same line.
    const QStringList pieces{QStringLiteral("/* a\n"),
                             QStringLiteral("b */ int x;\n"),
                             QStringLiteral("char *s = \"q\";\n"),
                             QStringLiteral("// c\n"),
                             QStringLiteral("\n"),
                             QStringLiteral("return \"s\\\n"),
                             QStringLiteral("t\";\r\n"),
                             QStringLiteral("int")};
    // The seed is fixed, so a failure at a given step comes back with the same edits.
    std::mt19937 random(11);
    auto piece = [&] { return pieces.at(int(random() % pieces.size())); };
    QString text;
    for (int i = 0; i < 12; ++i)
        text += piece();
    open(named("C"), text);
    for (int step = 0; step < 150; ++step) {
        SCOPED_TRACE(step);
        const qint64 length = storage().length();
        // The position can equal the length, so text is also added at the very end.
        const qint64 at = qint64(random() % quint64(length + 1));
        // Up to 11 characters go, but never more than are left: with length 20, position 15 and a
        // draw of 9, only 5 are removed. One edit in three inserts nothing.
        const qint64 removed = std::min<qint64>(qint64(random() % 12), length - at);
        storage().replaceCharacters(Range(at, removed), random() % 3 == 0 ? QString() : piece());
        // Turns run only on every fourth step, so several edits pile up and have to be coloured
        // together, with offsets that later edits have moved.
        if (step % 4 == 0)
            pumpTurns(1);
        // Compares after steps 29, 59, 89, 119 and 149; building a second view at each step would
        // cost far more.
        if (step % 30 != 29)
            continue;
        pumpTurns(2);
        BasicTextView fresh;
        fresh.resize(400, 300);
        fresh.show();
        fresh.setString(storage().string().toString());
        const std::unique_ptr<Syntax> reference = SyntaxHelper::createClass(named("C"), &fresh);
        reference->recolorPage(true);
        // Lines both windows hold, however far an edit widened this one's.
        const qint64 compared = storage().string().offsetForLineIndex(30);
        // The assertion ends the test at the first difference, so the whole text is printed once
        // and not for each wrong character.
        for (qint64 i = 0; i < compared; ++i)
            ASSERT_EQ(colorAt(i),
                      fresh.layoutManager()->temporaryAttribute(AttributeName::foregroundColor, i, nullptr))
                << "at " << i << " of " << storage().string().toString().toStdString();
    }
}

TEST_F(SyntaxFixture, ViewMenuNotificationsSwitchColorsAndTheLineHighlight) {
    open(named("C++"), QStringLiteral("int a;\nint b;\n"));
    NotificationCenter &center = NotificationCenter::defaultCenter();
    const auto highlightAt = [&](qint64 offset) {
        return manager().temporaryAttribute(AttributeName::backgroundColor, offset, nullptr);
    };
    const QVariant highlight = QColor::fromRgbF(1.0, 1.0, 0.6);

    // Each switch stores the preference first and then posts the notification. No turn is pumped
    // before the checks, so the change has to be complete when post() returns.
    Defaults().setBool(false, Prefs::showSyntaxColors);
    center.post(Notification::removeAllColors);
    EXPECT_EQ(colorAt(1, "int"), none);
    Defaults().setBool(true, Prefs::showSyntaxColors);
    center.post(Notification::turnOnSyntaxColors);
    EXPECT_EQ(colorAt(1, "int"), colorOf(ColorRole::api));

    Defaults().setBool(true, Prefs::highlightLine);
    // With the preference on, moving the insertion point is enough to highlight its line; no
    // notification is posted here.
    view.setSelectedRange(Range(offsetOf(1, "b"), 0));
    EXPECT_EQ(highlightAt(offsetOf(1, "int")), highlight);
    Defaults().setBool(false, Prefs::highlightLine);
    center.post(Notification::resetHighlightLine);
    EXPECT_EQ(highlightAt(offsetOf(1, "int")), none);
    Defaults().setBool(true, Prefs::highlightLine);
    center.post(Notification::turnOnHighlightLine);
    EXPECT_EQ(highlightAt(offsetOf(1, "int")), highlight);
    EXPECT_EQ(highlightAt(offsetOf(0, "int")), none);
    // The highlight has to move with the insertion point: the new line gets it and the old one
    // loses it.
    view.setSelectedRange(Range(offsetOf(0, "a"), 0));
    EXPECT_EQ(highlightAt(offsetOf(0, "int")), highlight);
    EXPECT_EQ(highlightAt(offsetOf(1, "int")), none);

    Defaults().setBool(false, Prefs::highlightLine);
    center.post(Notification::resetHighlightLine);
    EXPECT_EQ(highlightAt(offsetOf(0, "int")), none);
}

TEST_F(SyntaxFixture, PlainTypeColorsNothingAndNoViewGivesNoObject) {
    open(named("C++"), cppText);
    open(SyntaxType::plain, cppText); // the colours of the object it replaces go
    for (qint64 i = 0; i < storage().length(); ++i)
        ASSERT_EQ(colorAt(i), none) << i;
    EXPECT_EQ(syntax->commentString(), QString());
    // Without a view there is nothing to colour, so the result is a null pointer that callers have
    // to expect.
    EXPECT_EQ(SyntaxHelper::createClass(named("C++"), nullptr), nullptr);
}

TEST_F(SyntaxFixture, ThemePreviewColorsWhateverTheViewMenuSaysAndFollowsTheTheme) {
    // The switch for document colours is off here, yet the preview still has to show the theme it
    // is there to display.
    Defaults().setBool(false, Prefs::showSyntaxColors);
    view.setString(QStringLiteral("function f() { return 'x'; } // done"));
    SyntaxDefinitionPreferences preview(&view);
    preview.recolorPage(false);
    EXPECT_EQ(colorAt(0, "return"), colorOf(ColorRole::keyword));
    EXPECT_EQ(colorAt(0, "'x'"), SyntaxColor::stringColor());

    // The pane lays its own colour over part of the sample; a new theme colour leaves it there.
    manager().addTemporaryAttribute(AttributeName::foregroundColor, marker, Range(0, 8));
    // Only the preference is written; the test does not call prepareColors(), so the preview has
    // to notice the change by itself within one turn.
    Defaults().setObject(rgb(0.2, 0.6, 0.9), Prefs::Color::keyword);
    pumpTurns(1);
    EXPECT_EQ(colorAt(0, "return"), QVariant(QColor::fromRgbF(0.2, 0.6, 0.9)));
    EXPECT_EQ(colorAt(0, "function"), QVariant(marker));

    // Each run is repainted once, so swapped colours end swapped.
    Defaults().setObject(rgb(0.0, 0.5, 0.0), Prefs::Color::string);
    // SetUp() made strings red and comments green, and these two lines swap them. Replacing one
    // colour by another across the text would fail: strings turned green in a first step would
    // turn red again when green is replaced for comments.
    Defaults().setObject(rgb(0.8, 0.0, 0.0), Prefs::Color::comment);
    pumpTurns(1);
    EXPECT_EQ(colorAt(0, "'x'"), QVariant(QColor::fromRgbF(0.0, 0.5, 0.0)));
    EXPECT_EQ(colorAt(0, "// done"), QVariant(QColor::fromRgbF(0.8, 0.0, 0.0)));
}
