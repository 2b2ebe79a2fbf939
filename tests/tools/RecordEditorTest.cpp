/*
 * Tests the editing of a stored record list through the snippets editor. A test stores a list,
 * lets editor() load it, acts on the widgets with clicks and keys, then compares the editor's
 * content with what is stored. The order matters: a list stored before editor() is what gets
 * loaded, while one stored later counts as a change by another writer that the open editor has to
 * follow. The selected row, the current record and the detail fields must agree throughout, since
 * an edit goes to the current record.
 */
#include "ToolsFixture.h"
#include "app/AppPrefs.h"
#include "pavisk/BasicTextView.h"
#include "pavisk/Const.h"
#include "pavisk/Defaults.h"
#include "platform/ui/TableView.h"
#include "support/TurnPump.h"
#include "tools/RecordList.h"
#include "tools/SnippetsViewController.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

namespace {

class RecordEditorTest : public ToolsFixture {
protected:
    // An editor of the snippet list as it is stored now.
    std::unique_ptr<SnippetsViewController> editor() {
        auto made = std::make_unique<SnippetsViewController>();
        // The clicks are aimed at row rectangles, so the view needs a real size before any of
        // them.
        made->view()->resize(600, 400);
        return made;
    }
    static QVariantList stored() { return Defaults().arrayForKey(Prefs::snippets); }
    static void select(SnippetsViewController &editor, int row) {
        QTest::mouseClick(editor.tableView->viewport(), Qt::LeftButton, {},
                          editor.tableView->rectOfRow(row).center());
    }
    // As the user types: the field's edit signal, the text view's user change.
    static void typeName(SnippetsViewController &editor, const QString &name) {
        // With the old name selected the first key replaces it. Every key is an edit of its own,
        // so what is compared later is the state after the last one.
        editor.nameTextField->selectAll();
        QTest::keyClicks(editor.nameTextField, name);
    }
    static void typeText(SnippetsViewController &editor, const QString &text) {
        editor.textView->insertText(text, editor.textView->selectedRange());
    }
};

TEST_F(RecordEditorTest, TheListIsWideEnoughForItsNames) {
    const QString name = QStringLiteral("Insert the licence header of the project");
    Defaults().setObject(QVariantList{record("a", "A"), record(name, "B")}, Prefs::snippets);
    auto shown = editor();
    const int needed = QFontMetrics(shown->tableView->font()).horizontalAdvance(name);
    EXPECT_GE(shown->tableView->viewport()->width(), needed);
    // The list may widen for long names, but only up to 400 of the view's 600 pixels.
    EXPECT_LT(shown->tableView->width(), 400 + 1);
}

TEST_F(RecordEditorTest, AMissingOrMalformedListStaysAsItIsUntilTheFirstStore) {
    // Nothing stored, a value that is no list, and a list whose entries are no records. All three
    // load as an empty list, and loading must not write anything back over them.
    for (const QVariant &value :
         {QVariant(), QVariant(QStringLiteral("no list")), QVariant(QVariantList{1, 2})}) {
        Defaults().setObject(value, Prefs::snippets);
        auto shown = editor();
        EXPECT_TRUE(shown->content.isEmpty());
        EXPECT_EQ(Defaults().objectForKey(Prefs::snippets), value);
        EXPECT_FALSE(shown->nameTextField->isEnabled());
        EXPECT_FALSE(shown->textView->isEditable());
        EXPECT_FALSE(shown->deleteButton->isEnabled());
        EXPECT_FALSE(shown->insertButton->isEnabled());
    }
}

TEST_F(RecordEditorTest, AddRenameAndEditStoreTheWholeListAndKeepOtherKeys) {
    QVariantMap flagged = record("b", "B");
    // A key the editor does not know. It has to survive the rename below, so a record must be
    // changed in place and not built anew from the detail fields.
    flagged[QStringLiteral("extra")] = 7;
    Defaults().setObject(QVariantList{flagged, record("a", "A")}, Prefs::snippets);
    auto shown = editor();
    EXPECT_EQ(namesOf(shown->content), (QVariantList{"a", "b"})) << "sorted on loading";

    shown->addButton->click();
    EXPECT_EQ(shown->content.size(), 3);
    EXPECT_EQ(shown->tableView->selectedRow(), 0);
    EXPECT_EQ(stored().size(), 2) << "a new record is not stored before its first edit";
    typeName(*shown, QStringLiteral("z"));
    typeText(*shown, QStringLiteral("Z text"));
    EXPECT_EQ(stored().value(0), QVariant(record("z", "Z text")));
    EXPECT_EQ(namesOf(shown->content), (QVariantList{"z", "a", "b"})) << "stays at the top until reloaded";

    // The unsorted order is now z, a, b, so row 2 is the record with the extra key.
    select(*shown, 2);
    typeName(*shown, QStringLiteral("renamed"));
    QVariantMap renamed = flagged;
    renamed[Const::Key::name] = QStringLiteral("renamed");
    EXPECT_EQ(stored().value(2), QVariant(renamed));

    // Changes made in code are not the user's: nothing is stored.
    shown->nameTextField->setText(QStringLiteral("programmatic"));
    EXPECT_EQ(stored().value(2), QVariant(renamed));
}

TEST_F(RecordEditorTest, DeletionsUndoAndRedoTheWholeRecordInTheWindowsOwnHistory) {
    // Two records share name and text and differ only in the inline flag, so a deletion that went
    // by name could take the wrong one.
    QVariantMap duplicate = record("same", "text");
    duplicate[Const::Key::inline_] = true;
    Defaults().setObject(QVariantList{duplicate, record("same", "text"), record("z", "Z")}, Prefs::snippets);
    auto shown = editor();
    select(*shown, 1);
    ASSERT_EQ(shown->current, std::optional(record("same", "text")));
    shown->deleteButton->click();
    EXPECT_EQ(stored(), (QVariantList{duplicate, record("z", "Z")}));
    EXPECT_EQ(shown->tableView->selectedRow(), -1);
    EXPECT_FALSE(shown->nameTextField->isEnabled());
    EXPECT_EQ(shown->undoManager().undoActionName(), QStringLiteral("Delete Snippet"));

    shown->undo(nullptr);
    EXPECT_EQ(stored(), (QVariantList{duplicate, record("z", "Z"), record("same", "text")}))
        << "back at the end";
    // Undo put the record at the end, behind its namesake at row 0. Redo therefore can rely
    // neither on the old row, which now holds "z", nor on the name, and has to find the equal
    // record.
    shown->redo(nullptr);
    EXPECT_EQ(stored(), (QVariantList{duplicate, record("z", "Z")}))
        << "the equal record goes, not its namesake";
    shown->undo(nullptr);
    EXPECT_EQ(stored().size(), 3);

    // A record without a name is restored and removed again too.
    select(*shown, 2);
    // Row 2 is the record that the last undo put back. Without its name it can be found again only
    // by comparing the whole record.
    ASSERT_TRUE(shown->current);
    shown->current->remove(Const::Key::name);
    shown->saveCurrent();
    shown->deleteObject();
    shown->undo(nullptr);
    EXPECT_EQ(stored().size(), 3);
    shown->redo(nullptr);
    EXPECT_EQ(stored(), (QVariantList{duplicate, record("z", "Z")}));

    // The detail's typing has a history of its own.
    EXPECT_NE(&shown->undoManager(), shown->textView->undoManager());
}

TEST_F(RecordEditorTest, AnOutsideStoreNeverLetsAnEditLandOnAnotherRecord) {
    Defaults().setObject(QVariantList{record("a", "A"), record("b", "B")}, Prefs::snippets);
    auto shown = editor();
    select(*shown, 1);

    // Another writer puts a record in front: "b" moves down a row and stays the one edited.
    Defaults().setObject(QVariantList{record("b", "B"), record("a", "A"), record("0", "zero")},
                         Prefs::snippets);
    // The editor sorts what the other writer stored, so "b" moves from row 1 to row 2. Had the
    // selection stayed at row 1, the typing below would have renamed "a".
    EXPECT_EQ(namesOf(shown->content), (QVariantList{"0", "a", "b"}));
    EXPECT_EQ(shown->tableView->selectedRow(), 2);
    typeName(*shown, QStringLiteral("b2"));
    EXPECT_EQ(namesOf(stored()), (QVariantList{"0", "a", "b2"}));

    // The record shown is gone: the detail is cleared, typing changes nothing.
    Defaults().setObject(QVariantList{record("a", "A")}, Prefs::snippets);
    EXPECT_EQ(shown->tableView->selectedRow(), -1);
    EXPECT_FALSE(shown->nameTextField->isEnabled());
    // The text view still takes text from code when no record is selected, but there is no record
    // it could be stored in.
    typeText(*shown, QStringLiteral("lost?"));
    EXPECT_EQ(stored(), (QVariantList{record("a", "A")}));
}

TEST_F(RecordEditorTest, ClickingBelowTheRowsLeavesNothingToEdit) {
    Defaults().setObject(QVariantList{record("a", "A")}, Prefs::snippets);
    auto shown = editor();
    select(*shown, 0);
    EXPECT_TRUE(shown->nameTextField->isEnabled());
    // 200 pixels below the middle of the only row is empty space, still within the 400 pixels of
    // the view's height.
    QTest::mouseClick(shown->tableView->viewport(), Qt::LeftButton, {},
                      shown->tableView->rectOfRow(0).center() + QPoint(0, 200));
    EXPECT_EQ(shown->current, std::nullopt);
    EXPECT_FALSE(shown->nameTextField->isEnabled());
    typeText(*shown, QStringLiteral("x"));
    EXPECT_EQ(stored(), (QVariantList{record("a", "A")}));
}

TEST_F(RecordEditorTest, DroppedTextAndTheRowActionMakeAndDeleteRecords) {
    Defaults().setObject(QVariantList{record("a", "A")}, Prefs::snippets);
    auto shown = editor();
    QMimeData text;
    text.setText(QStringLiteral("dropped"));
    QMimeData image;
    image.setImageData(QImage(1, 1, QImage::Format_RGB32));
    // An image carries no text, so the drop is refused and no record is made.
    EXPECT_FALSE(shown->acceptDrop(shown->tableView, &image, 0, TableViewDataSource::DropOperation::on));
    EXPECT_TRUE(shown->acceptDrop(shown->tableView, &text, 1, TableViewDataSource::DropOperation::above));
    // The new record goes to the top although the drop was aimed at row 1, and it has no name. It
    // is stored at once, unlike one made with the Add button, which waits for its first edit.
    EXPECT_EQ(stored(), (QVariantList{QVariantMap{{Const::Key::text, "dropped"}}, record("a", "A")}));
    EXPECT_EQ(shown->textView->string(), QStringLiteral("dropped"));

    const std::vector<TableViewRowAction> actions =
        shown->rowActionsForRow(shown->tableView, 1, TableViewRowAction::Edge::trailing);
    EXPECT_TRUE(shown->rowActionsForRow(shown->tableView, 1, TableViewRowAction::Edge::leading).empty());
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].title, QStringLiteral("Delete"));
    // The action was made for row 1, which holds "a" after the drop, so the dropped record is the
    // one left.
    actions[0].handler();
    EXPECT_EQ(stored(), (QVariantList{QVariantMap{{Const::Key::text, "dropped"}}}));
}

TEST_F(RecordEditorTest, InsertAndDoubleClickPutTheSnippetIntoTheCurrentDocument) {
    Defaults().setObject(QVariantList{record("a", "first"), record("b", "second")}, Prefs::snippets);
    auto shown = editor();
    // No document: nothing happens, silently.
    select(*shown, 0);
    shown->insertButton->click();
    // Having no document to insert into is not treated as an error, so there is no beep.
    EXPECT_EQ(application.beepCount(), 0);

    // The local editor is also called shown and hides the fixture's function, hence the qualified
    // name.
    Documents::Document *document = ToolsFixture::shown(QStringLiteral("x"), Range(1, 0));
    shown->insertButton->click();
    QTest::mouseDClick(shown->tableView->viewport(), Qt::LeftButton, {},
                       shown->tableView->rectOfRow(1).center());
    // The caret starts behind "x" and has to move behind each insertion, or "second" would stand
    // before "first".
    EXPECT_EQ(viewOf(document).string(), QStringLiteral("xfirstsecond"));
}

} // namespace
