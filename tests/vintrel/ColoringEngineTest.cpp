#include "vintrel/ColoringEngine.h"

#include "GeneratedCpp.h"
#include "ListSnapshot.h"
#include "support/TurnPump.h"

#include <QStringList>
#include <QThreadPool>
#include <gtest/gtest.h>
#include <random>

namespace {

// A text held as a list of paragraphs, edited the way a text storage reports its changes.
class Paragraphs : public LineProvider {
public:
    explicit Paragraphs(QStringList lines)
        : m_lines(std::move(lines)) {}

    int paragraphCount() const override { return int(m_lines.size()); }
    QString paragraphText(int index) const override { return m_lines.at(index); }

    void replace(ColoringEngine &engine, int first, int removed, const QStringList &inserted) {
        m_lines.erase(m_lines.begin() + first, m_lines.begin() + first + removed);
        for (int i = 0; i < inserted.size(); ++i)
            m_lines.insert(first + i, inserted.at(i));
        engine.paragraphsReplaced(first, removed, int(inserted.size()));
    }
    const QStringList &lines() const { return m_lines; }

private:
    QStringList m_lines;
};

// The same text read on other threads too, as a text storage's snapshots are.
class SnapshotParagraphs : public Paragraphs {
public:
    using Paragraphs::Paragraphs;

    std::shared_ptr<const LineSnapshot> snapshot() const override {
        return std::make_shared<ListSnapshot>(lines());
    }
};

ColorRole roleAt(const ColoringEngine &engine, int paragraph, int offset) {
    for (const ColorRun &run : engine.runs(paragraph)) {
        if (offset >= run.start && offset < run.start + run.length)
            return run.role;
    }
    return ColorRole::text;
}

SyntaxType named(const char *rawValue) {
    return SyntaxType::fromRawValue(QString::fromLatin1(rawValue)).value();
}

// Every paragraph's runs as a fresh engine colours the same text; none outside [runsFirst, runsEnd).
void expectSameAsFresh(const ColoringEngine &engine, SyntaxType type, const Paragraphs &text,
                       int runsFirst = 0, int runsEnd = INT_MAX) {
    Paragraphs copy(text.lines());
    ColoringEngine fresh(type, copy);
    fresh.colorUntil(INT_MAX);
    ASSERT_EQ(engine.coloredCount(), copy.paragraphCount());
    for (int i = 0; i < copy.paragraphCount(); ++i)
        ASSERT_EQ(engine.runs(i), i >= runsFirst && i < runsEnd ? fresh.runs(i) : ColorRuns())
            << "paragraph " << i << ": " << copy.lines().at(i).toStdString();
}

const QStringList cppSample{
    QStringLiteral("#include <vector>"),  QStringLiteral("/** Counts. @param n the number TODO */"),
    QStringLiteral("int count(int n) {"), QStringLiteral("    const char *s = \"a\\tb\"; // note"),
    QStringLiteral("    return n;"),      QStringLiteral("}"),
};

const QStringList pythonSample{
    QStringLiteral("import os"),
    QStringLiteral("def run(x):  # FIXME later"),
    QStringLiteral("    s = f'{x}' + \"\"\"doc"),
    QStringLiteral("still doc\"\"\""),
    QStringLiteral("    return None"),
};

} // namespace

TEST(ColoringEngine, CommentsAndStringsTakeExactlyTheirRole) {
    const struct {
        const char *syntax;
        const QStringList &text;
        int paragraph;
        const char *word;
        ColorRole role;
    } cases[] = {
        {"C++", cppSample, 0, "#include", ColorRole::instruction},
        {"C++", cppSample, 1, "/**", ColorRole::comment},
        {"C++", cppSample, 1, "@param", ColorRole::comment},
        {"C++", cppSample, 1, "TODO", ColorRole::comment},
        {"C++", cppSample, 2, "int", ColorRole::api},
        {"C++", cppSample, 3, "\"a", ColorRole::string},
        {"C++", cppSample, 3, "\\t", ColorRole::string},
        {"C++", cppSample, 3, "// note", ColorRole::comment},
        {"C++", cppSample, 4, "return", ColorRole::keyword},
        {"C++", cppSample, 4, "n;", ColorRole::text},
        {"Python", pythonSample, 0, "import", ColorRole::instruction},
        {"Python", pythonSample, 1, "def", ColorRole::keyword},
        {"Python", pythonSample, 1, "# FIXME", ColorRole::comment},
        {"Python", pythonSample, 1, "FIXME", ColorRole::comment},
        {"Python", pythonSample, 2, "\"\"\"doc", ColorRole::string},
        {"Python", pythonSample, 3, "still", ColorRole::string},
        {"Python", pythonSample, 4, "return", ColorRole::keyword},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.syntax) + ": " + c.word);
        Paragraphs text(c.text);
        ColoringEngine engine(named(c.syntax), text);
        engine.colorUntil(INT_MAX);
        const QString line = c.text.at(c.paragraph);
        const int offset = int(line.indexOf(QString::fromUtf8(c.word)));
        ASSERT_GE(offset, 0);
        for (int i = offset; i < offset + int(qstrlen(c.word)); ++i)
            EXPECT_EQ(roleAt(engine, c.paragraph, i), c.role) << "at " << i;
    }
}

TEST(ColoringEngine, AnEditRecolorsOnlyUntilTheStateMatchesAgain) {
    Paragraphs text({QStringLiteral("int a;"), QStringLiteral("int b;"), QStringLiteral("int c; */"),
                     QStringLiteral("int d;"), QStringLiteral("int e;"), QStringLiteral("int f;")});
    ColoringEngine engine(named("C++"), text);
    EXPECT_EQ(engine.colorUntil(INT_MAX).end, 6);

    // Opening a block comment on paragraph 1 recolours 1 and 2, where the comment closes; 3 stands.
    text.replace(engine, 1, 1, {QStringLiteral("/* int b;")});
    ColoringPass pass = engine.colorUntil(INT_MAX);
    EXPECT_EQ(pass.first, 1);
    EXPECT_EQ(pass.end, 3);
    EXPECT_EQ(roleAt(engine, 2, 0), ColorRole::comment);
    EXPECT_EQ(roleAt(engine, 3, 0), ColorRole::api);
    EXPECT_TRUE(engine.isComplete());

    // Typing inside the comment changes no state: one paragraph.
    text.replace(engine, 2, 1, {QStringLiteral("int cc; */")});
    pass = engine.colorUntil(INT_MAX);
    EXPECT_EQ(pass.first, 2);
    EXPECT_EQ(pass.end, 3);
    expectSameAsFresh(engine, named("C++"), text);
}

TEST(ColoringEngine, VisibleParagraphsFirstThenTheRestInSlices) {
    QStringList lines;
    for (int i = 0; i < 500; ++i)
        lines << (i % 7 == 0   ? QStringLiteral("/* start")
                  : i % 7 == 3 ? QStringLiteral("end */ x = \"s\";")
                               : QStringLiteral("int v%1 = %1;").arg(i));
    Paragraphs text(lines);
    ColoringEngine engine(named("C"), text);
    EXPECT_EQ(engine.colorUntil(40).end, 40);
    EXPECT_EQ(engine.coloredCount(), 40);
    EXPECT_TRUE(engine.runs(41).isEmpty());
    while (!engine.isComplete()) {
        const ColoringPass slice = engine.colorUntil(INT_MAX, 64);
        ASSERT_LE(slice.end - slice.first, 64);
    }
    expectSameAsFresh(engine, named("C"), text);
}

TEST(ColoringEngine, LongParagraphIsPlainAndCarriesTheStateBeforeIt) {
    const QString filler(ColoringEngine::longParagraphLimit + 1, QLatin1Char('x'));
    Paragraphs text({QStringLiteral("/*"), filler, QStringLiteral("*/ int a;"), QStringLiteral("/*") + filler,
                     QStringLiteral("int b;")});
    ColoringEngine engine(named("C++"), text);
    engine.colorUntil(INT_MAX);
    EXPECT_TRUE(engine.runs(1).isEmpty());
    EXPECT_EQ(roleAt(engine, 2, 0), ColorRole::comment);
    EXPECT_EQ(roleAt(engine, 2, 3), ColorRole::api);
    // The comment opened inside a long paragraph is not seen.
    EXPECT_TRUE(engine.runs(3).isEmpty());
    EXPECT_EQ(roleAt(engine, 4, 0), ColorRole::api);
}

// Random edits between partial colourings, on a short text and on one longer than the part the
// engine keeps after colouring a first page; every so often the result must equal a fresh colouring.
// With a runs window (as a view keeps) or without; the window is moved now and then, and edits
// move it along.
TEST(ColoringEngine, EditsInAnyOrderEndAsAFreshColoring) {
    const QStringList pieces{
        QStringLiteral("/* a"),         QStringLiteral("b */ int x;"), QStringLiteral("char *s = \"q\";"),
        QStringLiteral("// c"),         QStringLiteral("#define X 1"), QString(),
        QStringLiteral("return \"s\\"), QStringLiteral("tail\";")};
    for (const bool windowed : {false, true}) {
        for (const int size : {60, 9000}) {
            SCOPED_TRACE(testing::Message() << size << (windowed ? " windowed" : ""));
            std::mt19937 random(7);
            auto piece = [&] { return pieces.at(int(random() % pieces.size())); };
            QStringList lines;
            for (int i = 0; i < size; ++i)
                lines << piece();
            Paragraphs text(lines);
            ColoringEngine engine(named("C"), text);
            int windowFirst = 0;
            int windowEnd = INT_MAX;
            const auto moveWindow = [&] {
                if (!windowed)
                    return;
                windowFirst = int(random() % text.paragraphCount());
                windowEnd = windowFirst + int(random() % 60);
                engine.setRunsWindow(windowFirst, windowEnd);
            };
            moveWindow();
            engine.colorUntil(20);
            for (int step = 0; step < 300; ++step) {
                SCOPED_TRACE(step);
                const int count = text.paragraphCount();
                const int first = int(random() % count);
                const int removed = std::min(int(random() % (step % 10 == 0 ? 3000 : 3)), count - first);
                QStringList inserted;
                for (int i = int(random() % 3); i > 0; --i)
                    inserted << piece();
                if (removed == count && inserted.isEmpty())
                    inserted << piece();
                text.replace(engine, first, removed, inserted);
                // Colour a little now and then, as a view and an idle slice would.
                if (step % 3 == 0)
                    engine.colorUntil(int(random() % (text.paragraphCount() + 1)), int(random() % 8) + 1);
                if (step % 7 == 0)
                    moveWindow();
                if (step % 25 == 0) {
                    moveWindow();
                    engine.colorUntil(INT_MAX);
                    expectSameAsFresh(engine, named("C"), text, windowFirst, windowEnd);
                }
            }
            moveWindow();
            engine.colorUntil(INT_MAX);
            expectSameAsFresh(engine, named("C"), text, windowFirst, windowEnd);
        }
    }
}

TEST(ColoringEngine, ChangeThatDoesNotFitStartsAgain) {
    Paragraphs text({QStringLiteral("/*"), QStringLiteral("x */ int a;")});
    ColoringEngine engine(named("C"), text);
    engine.colorUntil(INT_MAX);
    engine.paragraphsReplaced(1, 5, 1);
    EXPECT_EQ(engine.coloredCount(), 0);
    engine.colorUntil(INT_MAX);
    expectSameAsFresh(engine, named("C"), text);
}

TEST(ColoringEngine, PlainTypeColorsNothing) {
    Paragraphs text({QStringLiteral("int a; /* b */"), QStringLiteral("\"s\"")});
    ColoringEngine engine(SyntaxType::plain, text);
    EXPECT_FALSE(engine.colorsAnything());
    EXPECT_TRUE(engine.colorUntil(INT_MAX).isEmpty());
    EXPECT_TRUE(engine.isComplete());
    EXPECT_TRUE(engine.runs(0).isEmpty());
}

namespace {

constexpr int smallInterval = 16;

// Shows paragraphs [first, first + 50) as a view does: the runs window there, coloured in slices
// until it is done, the checkpoints coming back from the worker threads meanwhile.
void showWindow(ColoringEngine &engine, const Paragraphs &text, int first) {
    const int end = std::min(first + 50, text.paragraphCount());
    engine.setRunsWindow(first, end);
    ASSERT_TRUE(turnUntil([&] {
        engine.colorUntil(end, 64);
        return !engine.isWaitingForStates() && engine.coloredCount() >= end;
    }));
}

// The window's runs are those of a walk over the whole text from the top.
void expectWindowAsFromTheTop(const ColoringEngine &engine, const Paragraphs &text, int first) {
    Paragraphs copy(text.lines());
    ColoringEngine fresh(named("C++"), copy);
    fresh.colorUntil(INT_MAX);
    for (int i = first; i < std::min(first + 50, copy.paragraphCount()); ++i)
        ASSERT_EQ(engine.runs(i), fresh.runs(i))
            << "paragraph " << i << ": " << copy.lines().at(i).toStdString();
}

} // namespace

// A window far below the top is coloured from the checkpoint just above it, not from the top, and
// looks the same; a window near the top or near what is coloured is walked to.
TEST(ColoringEngine, AJumpFarIntoALongTextColorsFromTheNearestCheckpoint) {
    SnapshotParagraphs text(generatedCpp(6000, 21));
    const int insideLongComment =
        int(text.lines().indexOf(QStringLiteral(" * inside \"not a string\" int x;"), 3000));
    ASSERT_GT(insideLongComment, 0);
    const struct {
        const char *name;
        int first;
        bool jumps;
    } cases[] = {
        {"the last page", 5950, true},
        {"the middle", 3000, true},
        {"inside a comment", insideLongComment, true},
        {"back near the top", 20, true},
        {"a little further down", 40, false},
        {"on a checkpoint", 4 * smallInterval * 40, true},
    };
    ColoringEngine engine(named("C++"), text, smallInterval);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = engine.coloredFirst();
        showWindow(engine, text, c.first);
        expectWindowAsFromTheTop(engine, text, c.first);
        EXPECT_LE(engine.coloredFirst(), c.first);
        EXPECT_LE(c.first - engine.coloredFirst(), 2 * smallInterval);
        if (!c.jumps) {
            EXPECT_EQ(engine.coloredFirst(), before);
        }
    }
}

// Edits above a window coloured from a checkpoint (opening a comment, closing one, removing the
// opening again) and edits inside it, some made while the worker threads still scan, leave it
// coloured as a walk from the top colours the new text.
TEST(ColoringEngine, EditsAboveAJumpedWindowRecolorItAsFromTheTop) {
    // The window is in plain code after the generated part, which a comment opened above it reaches.
    QStringList lines = generatedCpp(3800, 8) << QStringLiteral("*/ int closed;");
    while (lines.size() < 4000)
        lines << QStringLiteral("int tail = 1;");
    SnapshotParagraphs text(lines);
    ColoringEngine engine(named("C++"), text, smallInterval);
    const int window = 3900;
    showWindow(engine, text, window);
    const int commentStart = int(text.lines().indexOf(QStringLiteral("/* begins"), 2000));
    ASSERT_GT(commentStart, 0);
    const struct {
        const char *name;
        int first;
        int removed;
        QStringList inserted;
        bool waitFirst;
    } edits[] = {
        {"a comment opened above the window", window - 90, 0, {QStringLiteral("/* opened")}, false},
        {"then a line typed higher up", 300, 1, {QStringLiteral("int typed = 2;")}, true},
        {"that comment closed again", window - 60, 1, {QStringLiteral("*/")}, true},
        {"a line typed far above", 500, 1, {QStringLiteral("int typed = 1;")}, true},
        {"a comment opened above", 1200, 0, {QStringLiteral("/* opened")}, true},
        {"the opening removed again", 1200, 1, {}, true},
        {"a long comment closed early", commentStart + 1, 0, {QStringLiteral("*/ int closed;")}, true},
        {"lines pasted above while it scans", 100, 0, generatedCpp(300, 2), false},
        {"a comment opened just above the window", window - 30, 0, {QStringLiteral("/*")}, false},
        {"a line typed inside the window", window + 10, 1, {QStringLiteral("int x = \"s\";")}, true},
        {"lines removed at the top", 0, 700, {}, true},
    };
    int first = window;
    for (const auto &edit : edits) {
        SCOPED_TRACE(edit.name);
        text.replace(engine, edit.first, edit.removed, edit.inserted);
        first =
            ColoringEngine::movedParagraph(first, false, edit.first, edit.removed, int(edit.inserted.size()));
        if (!edit.waitFirst)
            continue;
        showWindow(engine, text, first);
        expectWindowAsFromTheTop(engine, text, first);
        EXPECT_GT(engine.coloredFirst(), first - 2 * smallInterval - 1);
    }
}

// Every thread of the global pool but the one the scan takes is busy (or there is only that one):
// the scan's chunks still run, in a pool of their own.
TEST(ColoringEngine, AJumpIsColoredWhenTheScanHasTheOnlyThreadOfThePool) {
    QThreadPool *pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    SnapshotParagraphs text(generatedCpp(3000, 4));
    ColoringEngine engine(named("C++"), text, smallInterval);
    showWindow(engine, text, 2900);
    pool->setMaxThreadCount(threads);
    expectWindowAsFromTheTop(engine, text, 2900);
    EXPECT_GT(engine.coloredFirst(), 2900 - 2 * smallInterval - 1);
}
