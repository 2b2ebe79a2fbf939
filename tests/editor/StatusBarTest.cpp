/*
 * Checks the text of the status bar, both through a pane with a document and by running the
 * counting operation directly. A change to the text, the selection or a part setting leads to a
 * new count, and the result ends up in the bar's text field. Some tests also record what the field
 * shows over time, because a wrong intermediate text would not be seen in the final one.
 */
#include "PanelFixture.h"
#include "editor/StatusOperation.h"

namespace {

const QString dot = QStringLiteral("  \u00b7  ");

// Every text the field is given from now on.
QStringList &recordShown(QLineEdit *field) {
    // The list belongs to the field: it is freed when the field is destroyed, so the returned
    // reference must not be used after that. QLineEdit emits textChanged only when the text
    // differs, so setting the same text again adds no entry.
    auto *shown = new QStringList;
    QObject::connect(field, &QLineEdit::textChanged, field,
                     [shown](const QString &text) { shown->append(text); });
    QObject::connect(field, &QObject::destroyed, [shown] { delete shown; });
    return *shown;
}

TEST_F(PanelFixture, TheStatusTextCountsCharactersSelectionPositionAndWords) {
    // Characters are counted as a reader sees them, while positions are UTF-16 offsets: "ab\r\ncd"
    // has 5 characters, but its end is offset 6. Position gives the offset within the line and
    // then within the text: 4 in "ab\ncd" is "1 - 4", as the second line starts at 3. Selection
    // gives the selected characters and then the lines, added up over the ranges: Range(1, 3)
    // covers "b\nc", so "3 - 2". Words are counted in the whole text, not in the selection.
    const struct {
        const char *name;
        QString text;
        QList<Range> selection;
        bool position;
        bool words;
        QString expected;
    } cases[] = {
        {"caret, parts off", "ab\ncd", {Range(4, 0)}, false, false, "Characters: 5"},
        {"caret with position",
         "ab\ncd",
         {Range(4, 0)},
         true,
         false,
         "Characters: 5" + dot + "Position: 1 - 4"},
        {"selection across lines",
         "ab\ncd",
         {Range(1, 3)},
         false,
         true,
         "Characters: 5" + dot + "Selection: 3 - 2" + dot + "Words: 2"},
        {"two selected ranges",
         "one two three",
         {Range(0, 3), Range(8, 5)},
         true,
         true,
         "Characters: 13" + dot + "Selection: 8 - 2" + dot + "Position: 0 - 0" + dot + "Words: 3"},
        {"surrogate pair",
         "a\U0001F600b",
         {Range(3, 0)},
         true,
         false,
         "Characters: 3" + dot + "Position: 3 - 3"},
        {"combining mark", "e\u0301", {Range(2, 0)}, true, false, "Characters: 1" + dot + "Position: 2 - 2"},
        {"CRLF",
         "ab\r\ncd",
         {Range(6, 0)},
         true,
         true,
         "Characters: 5" + dot + "Position: 2 - 6" + dot + "Words: 2"},
        {"empty last line", "ab\n", {Range(3, 0)}, true, false, "Characters: 3" + dot + "Position: 0 - 3"},
        {"empty document",
         "",
         {Range(0, 0)},
         true,
         true,
         "Characters: 0" + dot + "Position: 0 - 0" + dot + "Words: 0"},
    };
    for (const auto &row : cases) {
        // Both settings are written in each round, since a value from the row before would
        // otherwise still apply.
        SCOPED_TRACE(row.name);
        set(Prefs::StatusBar::position, row.position);
        set(Prefs::StatusBar::words, row.words);
        show(row.text, row.selection);
        EXPECT_EQ(statusText(), row.expected);
    }
}

TEST(StatusOperation, RangesThatAreEmptyOrBeyondTheTextAreLeftOutAndThePositionIsClamped) {
    const TextBuffer text(QStringLiteral("abc def"));
    // Only Range(4, 3), "def", counts here: Range(0, 0) is empty, and Range(5, 9) would end at 14
    // in a text of 7.
    StatusOperation operation(text, {Range(4, 3), Range(0, 0), Range(5, 9)}, {true, false});
    operation.start();
    EXPECT_EQ(operation.statusBarString(),
              "Characters: 7" + dot + "Selection: 3 - 1" + dot + "Position: 4 - 4");
    // Offset 20 lies past the 7 characters and is reported as 6, the index of the last one.
    StatusOperation beyond(text, {Range(20, 0)}, {true, false});
    beyond.start();
    EXPECT_EQ(beyond.statusBarString(), "Characters: 7" + dot + "Position: 6 - 6");
    StatusOperation cancelled(text, {}, {true, true});
    cancelled.cancel();
    cancelled.start();
    EXPECT_EQ(cancelled.statusBarString(), QString());
}

TEST_F(PanelFixture, ThePartSettingsRecountAtOnceAndShowingTheBarAgainDoesNot) {
    show(QStringLiteral("ab cd"), {Range(5, 0)});
    EXPECT_EQ(statusText(), QStringLiteral("Characters: 5"));
    set(Prefs::StatusBar::words, true);
    EXPECT_EQ(statusText(), "Characters: 5" + dot + "Words: 2");

    const QStringList &shown = recordShown(statusBar()->statusBarTextField());
    set(Prefs::showStatusBar, false);
    pane->textView()->insertText(QStringLiteral("!"), Range(5, 0));
    set(Prefs::showStatusBar, true);
    EXPECT_EQ(statusText(), "Characters: 5" + dot + "Words: 2") << "no count while hidden, none on showing";
    // An empty record shows that the field was not even rewritten for a moment, which the final
    // text alone could not tell.
    EXPECT_EQ(shown, QStringList());
    // This edit happens with the bar visible, so the count catches up with both insertions: 5 + 1
    // + 1 = 7.
    pane->textView()->insertText(QStringLiteral("?"), Range(6, 0));
    EXPECT_EQ(statusText(), "Characters: 7" + dot + "Words: 2");
}

TEST_F(PanelFixture, OnlyTheNewestOfTwoQuickEditsIsShown) {
    set(Prefs::StatusBar::position, true);
    show(QStringLiteral("abc"), {Range(3, 0)});
    // The result is dropped: the call comes before recording starts, so that the text for "abc"
    // does not get into the list.
    statusText();
    const QStringList &shown = recordShown(statusBar()->statusBarTextField());
    pane->textView()->insertText(QStringLiteral("d"), Range(3, 0));
    // No turn of the event loop runs between the two edits, so the first count, which would read
    // 4, is outdated before it can be shown.
    pane->textView()->insertText(QStringLiteral("e"), Range(4, 0));
    EXPECT_EQ(statusText(), "Characters: 5" + dot + "Position: 5 - 5");
    EXPECT_EQ(shown, QStringList{"Characters: 5" + dot + "Position: 5 - 5"})
        << "the first edit's count never lands";
}

// The pane is made (and its status bar attached) before its document: the bar must follow the
// document's storage, and no longer the one the text view had before.
TEST_F(PanelFixture, TheBarFollowsTheStorageOfTheDocumentSetLast) {
    show(QStringLiteral("first"), {Range(0, 0)});
    EXPECT_EQ(statusText(), QStringLiteral("Characters: 5"));
    QPointer<TextStorageBase> earlier = document->textStorage();
    Documents::Document second;
    second.setTextViewController(pane.get());
    EXPECT_EQ(statusText(), QStringLiteral("Characters: 0"));
    // The edit goes straight to the storage, past the text view, so only a bar that follows the
    // storage can notice it.
    second.textStorage()->replaceCharacters(Range(0, 0), u"changed text");
    EXPECT_EQ(statusText(), QStringLiteral("Characters: 12"));
    // The old storage now holds 10 characters, so a bar still listening to it would no longer show
    // 12.
    earlier->replaceCharacters(Range(0, 0), u"more ");
    EXPECT_EQ(statusText(), QStringLiteral("Characters: 12")) << "edits of the storage before do not count";
    // `second` is destroyed at the end of this test, before the fixture's pane, so the pane lets
    // go of it first.
    pane->setDocument(nullptr);
}

} // namespace
