/*
 * Shared base for tests that need a live editor view. SetUp writes known settings, then builds,
 * shows and focuses the view; tests set text and selection with a compact marked notation and send
 * real key and mouse events. Keys written through set() are recorded, and TearDown removes them
 * after the view is gone. The printers at the top make failed comparisons of strings and ranges
 * readable.
 */
#pragma once

#include "app/AppPrefs.h"
#include "editor/TextView.h"
#include "pavisk/Defaults.h"
#include "platform/core/UndoManager.h"
#include "platform/text/AttributeName.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextStorageBase.h"
#include "platform/ui/Application.h"
#include "support/TurnPump.h"
#include "vintrel/SyntaxColor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// QString. Line ends and tabs are escaped to keep a failure message on one line.
inline void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toUtf8().replace('\n', "\\n").replace('\t', "\\t").toStdString() << '"';
}

inline void PrintTo(const Range &range, std::ostream *out) {
    *out << "(" << range.location << ", " << range.length << ")";
}

// Text with the selection marked: "|" a caret, "[" and "]" a selected range.
struct MarkedText {
    QString text;
    Range selection;

    // The marks are taken out of the text, so positions count only what remains: "a[bc]d" gives
    // "abcd" with the range (1, 2), and "ab|" gives "ab" with a caret at 2. The characters "|",
    // "[" and "]" can therefore not be part of the text itself.
    static MarkedText parse(const QString &marked) {
        MarkedText result;
        qint64 start = -1;
        for (const QChar c : marked) {
            if (c == QLatin1Char('|'))
                result.selection = Range(result.text.size(), 0);
            else if (c == QLatin1Char('['))
                start = result.text.size();
            else if (c == QLatin1Char(']'))
                result.selection = Range(start, result.text.size() - start);
            else
                result.text.append(c);
        }
        return result;
    }

    static QString mark(QString text, Range selection) {
        if (selection.length == 0)
            return text.insert(int(selection.location), QLatin1Char('|'));
        // The end mark goes in first, since inserting "[" would shift the end by one. For "abcd"
        // and (1, 2) the steps are "abc]d" and then "a[bc]d".
        text.insert(int(selection.end()), QLatin1Char(']'));
        return text.insert(int(selection.location), QLatin1Char('['));
    }
};

// An editor text view set up from known settings, shown offscreen with the keyboard focus, with an
// application that counts beeps. The settings it writes are removed again afterwards.
class EditorViewFixture : public ::testing::Test {
protected:
    static inline const QVariantList commentColor{0.0, 0.5, 0.0, 1.0};
    static inline const QVariantList stringColor{0.8, 0.0, 0.0, 1.0};

    void SetUp() override {
        set(Prefs::textFont, QStringLiteral("DejaVu Sans Mono 14"));
        set(Prefs::Color::text, QVariantList{0.0, 0.0, 0.0, 1.0});
        set(Prefs::Color::background, QVariantList{1.0, 1.0, 1.0, 1.0});
        set(Prefs::Color::comment, commentColor);
        set(Prefs::Color::string, stringColor);
        set(Prefs::Indent::newLinesAutomatically, true);
        set(Prefs::Indent::withSpaces, false);
        set(Prefs::tabWidth, 4);
        // Has to come after the comment and string colours are set, so that SyntaxColor works with
        // this test's values.
        SyntaxColor::prepareColors();
        view = std::make_unique<Editor::TextView>();
        view->setUndoManager(&undo);
        view->resize(800, 300);
        view->awakeFromNib();
        view->show();
        QApplication::setActiveWindow(view.get());
        view->setFocus();
    }

    void TearDown() override {
        // The view goes first, so that removing the settings does not change a view that is still
        // alive.
        view.reset();
        for (const QString &key : written)
            Defaults().removeObjectForKey(key);
        // Prepares the colours again from the settings that remain, so that this test's values do
        // not carry over into the next.
        SyntaxColor::prepareColors();
    }

    void set(const QString &key, const QVariant &value) {
        // Recording the key is what lets TearDown remove it; a setting written to Defaults
        // directly would leak into later tests.
        written.append(key);
        Defaults().setObject(value, key);
    }

    // A new text without colours or undo steps, caret at the start.
    void setText(const QString &text) {
        // Runs before setString because the range is measured on the old text.
        view->layoutManager()->removeTemporaryAttribute(AttributeName::foregroundColor,
                                                        Range(0, view->textStorage()->length()));
        view->setString(text);
        // Comes last, so that canUndo() in a test tells only about what the test did afterwards.
        undo.removeAllActions();
    }
    void setMarked(const QString &marked) {
        const MarkedText parsed = MarkedText::parse(marked);
        setText(parsed.text);
        view->setSelectedRange(parsed.selection);
    }
    QString marked() const { return MarkedText::mark(view->string(), view->selectedRange()); }

    // Marks `range` as the syntax colouring marks comments or strings.
    void colour(Range range, const QColor &color) {
        // Temporary attributes belong to the layout manager and not to the text storage, so
        // colouring is no edit of the text.
        view->layoutManager()->addTemporaryAttribute(AttributeName::foregroundColor, color, range);
    }

    // A real key press and release, then the rest of the event loop's turn.
    void key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {}) {
        QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
        QApplication::sendEvent(view.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, code, modifiers, text);
        QApplication::sendEvent(view.get(), &release);
        pumpTurns();
    }

    // A left-button event over the character at index, nearer its leading edge (a click resolves to
    // the nearest caret position).
    void mouse(QEvent::Type type, qint64 index, ulong timestamp) {
        const QRectF left = view->caretRectForIndex(index, SelectionAffinity::downstream);
        const QRectF right = view->caretRectForIndex(index + 1, SelectionAffinity::downstream);
        // A quarter of the way from the leading to the trailing edge: inside the character, yet
        // clearly nearer the position before it.
        const QPointF middle(left.left() + (right.left() - left.left()) / 4, left.center().y());
        const QPoint at = view->viewportPointFromDocument(middle).toPoint();
        // Qt's buttons() lists what is held after the event, so on a release the left button is no
        // longer in it.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        event.setTimestamp(timestamp);
        QApplication::sendEvent(view->viewport(), &event);
    }

    void doubleClick(qint64 index) {
        static ulong time = 100000;
        // Each call moves 10000 ms on, far beyond a double-click interval, so consecutive calls do
        // not run together into a triple click.
        time += 10000;
        mouse(QEvent::MouseButtonPress, index, time);
        mouse(QEvent::MouseButtonRelease, index, time + 10);
        // Qt delivers the second press only as a double-click event.
        mouse(QEvent::MouseButtonDblClick, index, time + 20);
        mouse(QEvent::MouseButtonRelease, index, time + 30);
        pumpTurns();
    }

    Application application;
    // Declared before the view, which keeps a pointer to it, so that it is destroyed after the
    // view.
    UndoManager undo;
    std::unique_ptr<Editor::TextView> view;
    QStringList written;
};
