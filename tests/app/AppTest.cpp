/*
 * Checks the shared App object: the order of the sorted documents, the syntax list with the user's
 * extension overrides, and the items offered for sharing. The first two take a setting from
 * Defaults and the last takes the state of one document, so the tests are tables of inputs with
 * the exact result for each. Settings carry over from row to row within a test, so a row has to
 * set or remove its key itself.
 */
#include "app/App.h"

#include "AppCoreTestSupport.h"
#include "support/QtPrinters.h"
#include "vintrel/SyntaxHelper.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

class AppTest : public AppCoreTest {
protected:
    // Positions in `documents` of the sorted list's entries.
    std::vector<int> sortedPositions(const std::vector<Document *> &documents) {
        // Turns pointers into opening positions, which read better in a failure. A document
        // missing from `documents` gives its size, here 4, and so a mismatch instead of an error.
        std::vector<int> positions;
        for (Document *document : app().sortedDocuments())
            positions.push_back(
                int(std::find(documents.begin(), documents.end(), document) - documents.begin()));
        return positions;
    }
};

TEST_F(AppTest, SortedDocumentsFollowTheSettingWithNumbersByValueAndTiesInOpeningOrder) {
    const auto day = [](int d) { return QDateTime(QDate(2020, 1, d), QTime(12, 0), Qt::UTC); };
    // "Untitled 10", "Untitled 2" and two "Untitled 3" (equal dates as well).
    const std::vector<std::pair<int, QDateTime>> made = {{10, day(2)}, {2, day(3)}, {3, day(1)}, {3, day(1)}};
    std::vector<Document *> documents;
    for (const auto &[number, date] : made) {
        CoreDocument *document = newDocument(number);
        document->date = date;
        documents.push_back(document);
    }
    ASSERT_EQ(documents[0]->displayName(), QStringLiteral("Untitled 10"));

    // Settings 0 and 1 sort by name up and down, 2 and 3 by date up and down. By value the names
    // run 2, 3, 3, 10, which is {1, 2, 3, 0}; compared as plain text, "Untitled 10" would come
    // first. The equal documents 2 and 3 keep their opening order in the descending rows too, so
    // those orders cannot be had by reversing the ascending ones.
    const struct {
        qint64 setting;
        std::vector<int> order;
    } table[] = {
        {0, {1, 2, 3, 0}}, {1, {0, 2, 3, 1}}, {2, {2, 3, 0, 1}},
        {3, {1, 0, 2, 3}}, {4, {1, 2, 3, 0}}, {-1, {1, 2, 3, 0}}, // out of range: the registered order
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.setting);
        Defaults().setInteger(row.setting, QStringLiteral("SortDocuments"));
        EXPECT_EQ(sortedPositions(documents), row.order);
    }
}

TEST_F(AppTest, SortedDocumentsAreEmptyWhenADocumentIsNotTheProgramsOwn) {
    newDocument();
    EXPECT_EQ(app().sortedDocuments().size(), 1u);
    // A plain Document does not have the AppDocument role. It empties the whole result and is not
    // just left out, so callers must expect an empty list while documents are open.
    controller().addDocument(new Document);
    EXPECT_TRUE(app().sortedDocuments().empty());
}

TEST_F(AppTest, SyntaxArrayTakesOnlyWellFormedExtensionOverridesOfExistingSyntaxes) {
    const std::vector<SyntaxInfo> &framework = SyntaxHelper::syntaxInfoArray();
    const QString python = SyntaxType::python.rawValue();
    const auto pythonIndex =
        size_t(std::find_if(framework.begin(), framework.end(),
                            [](const SyntaxInfo &info) { return info.type == SyntaxType::python; }) -
               framework.begin());
    // Without the entry the index would equal the size, and no row would notice that its override
    // had no effect.
    ASSERT_LT(pythonIndex, framework.size());

    const struct {
        const char *name;
        QVariant setting; // invalid: absent
        bool changesPython;
    } table[] = {
        {"absent", QVariant(), false},
        {"one syntax", QVariantMap{{python, ".py.pyw.x."}}, true},
        {"unknown and letter case", QVariantMap{{python.toUpper(), ".x."}, {"NoSuchSyntax", ".y."}}, false},
        {"not a dictionary", QStringLiteral(".x."), false},
        {"a value that is no string", QVariantMap{{python, ".x."}, {"Ruby", qint64(3)}}, false},
    };
    // Overrides are taken or refused as a whole: in the last row the number given for Ruby also
    // discards the well-formed entry for Python. Names must match in letter case, so the
    // upper-case key counts as an unknown syntax.
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        // An invalid QVariant stands for no setting, so the value left by an earlier row has to be
        // removed.
        if (row.setting.isValid())
            Defaults().setObject(row.setting, QStringLiteral("SyntaxExtensions"));
        else
            Defaults().removeObjectForKey(QStringLiteral("SyntaxExtensions"));
        app().updateSyntaxArray();
        // Unknown names add no entry and overrides remove none. The loop below indexes both lists
        // together and needs the sizes to agree.
        ASSERT_EQ(app().syntaxArray.size(), framework.size());
        for (size_t i = 0; i < framework.size(); ++i) {
            const bool changed = row.changesPython && i == pythonIndex;
            EXPECT_EQ(app().syntaxArray[i].number, framework[i].number);
            EXPECT_EQ(app().syntaxArray[i].type, framework[i].type);
            // An override replaces the list of extensions; the result is exactly the given string,
            // with nothing of the former list added.
            EXPECT_EQ(app().syntaxArray[i].extensions,
                      changed ? QStringLiteral(".py.pyw.x.") : framework[i].extensions);
        }
    }
}

TEST_F(AppTest, SharingGivesTheSelectionAloneOrTheWholeTextAndTheFile) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("shared.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file stays empty, so the text expected in the saved rows can only come from the editor
    // and not from the disk.
    file.close();
    const QUrl url = QUrl::fromLocalFile(path);

    const struct {
        const char *name;
        bool saved;
        bool pane;
        Range selection;
        QVariantList items;
    } table[] = {
        {"untitled, no selection", false, true, {2, 0}, {QStringLiteral("one two")}},
        {"untitled, selection", false, true, {4, 3}, {QStringLiteral("two")}},
        {"saved, selection", true, true, {0, 3}, {QStringLiteral("one")}},
        {"saved, no selection", true, true, {0, 0}, {QStringLiteral("one two"), url}},
        {"saved, no pane", true, false, {0, 0}, {QString(), url}},
    };
    // A selection of length 0 counts as none, wherever it stands: {2, 0} shares all of "one two",
    // while {4, 3} shares "two". A saved document adds its file only when nothing is selected, and
    // one without a text pane still has a first item, an empty text.
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        CoreDocument *document = newDocument();
        if (row.saved)
            document->setFileURL(url);
        document->editor->text = QStringLiteral("one two");
        document->editor->selection = row.selection;
        if (!row.pane)
            document->editor.reset();
        QVariantList items = App::sharingItems(document);
        // The text is a snapshot: making the share menu (each time the File menu opens) copies none.
        ASSERT_FALSE(items.isEmpty());
        // The type is checked before the conversion below, which would hide an item that held a
        // plain string. The snapshot is then swapped for its text so that the list can be compared
        // with the row's.
        EXPECT_EQ(items.front().userType(), qMetaTypeId<TextSnapshot>());
        items.front() = items.front().value<TextSnapshot>().toString();
        EXPECT_EQ(items, row.items);
        // Closed before the next row so that no two rows have the same file open at once.
        document->close();
    }
}

} // namespace
