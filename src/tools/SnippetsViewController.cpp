/*
 * Adds inserting to the record editor of the base class. Insert takes the text as it stands in the
 * text view, a double-click takes the text of the clicked record, and both end in
 * insertSnippetString. Loading, saving, deleting and undo stay in ToolsViewController, which calls
 * addControls while it builds the view and updateDetail when the selection changes.
 */
#include "tools/SnippetsViewController.h"

#include "app/AppPrefs.h"
#include "pavisk/BasicTextView.h"
#include "pavisk/Const.h"
#include "pavisk/TextCommands.h"
#include "platform/core/Localized.h"
#include "platform/ui/TableView.h"
#include "tools/CurrentText.h"
#include "tools/RecordList.h"

#include <QBoxLayout>
#include <QPushButton>

SnippetsViewController::SnippetsViewController(QObject *parent)
    : ToolsViewController(parent) {}

void SnippetsViewController::addControls(QBoxLayout *row) {
    insertButton = new QPushButton;
    row->addWidget(insertButton);
}

void SnippetsViewController::viewDidLoad() {
    ToolsViewController::viewDidLoad();
    // The key must be set before setUpInterface, which loads and observes the list stored under
    // it.
    defaultsKey = Prefs::snippets;
    undoName = LString(QStringLiteral("Delete Snippet"));
    setUpInterface();
    insertButton->setText(LString(QStringLiteral("Insert")));
    tableView->setAccessibleName(LString(QStringLiteral("Snippets")));
    connect(addButton, &QPushButton::clicked, this, [this] { add(nullptr); });
    connect(deleteButton, &QPushButton::clicked, this, [this] { delete_(nullptr); });
    connect(insertButton, &QPushButton::clicked, this, [this] { insert(nullptr); });
    updateDetail();
}

void SnippetsViewController::updateDetail() {
    // The button is null until addControls has run.
    if (insertButton)
        insertButton->setEnabled(current.has_value());
    ToolsViewController::updateDetail();
}

void SnippetsViewController::add(QObject *) {
    newObject();
}

void SnippetsViewController::delete_(QObject *) {
    deleteObject();
}

void SnippetsViewController::insert(QObject *) {
    insertSnippetString(textView->string());
}

void SnippetsViewController::doubleClick(QObject *) {
    const int row = tableView->clickedRow();
    // The row is checked against content too, since the record is read from there and not from the
    // table.
    if (row < 0 || row >= tableView->numberOfRows() || row >= content.size())
        return;
    const QVariantMap record = content.at(row).toMap();
    if (RecordList::hasString(record, Const::Key::text))
        insertSnippetString(RecordList::string(record, Const::Key::text));
}

void SnippetsViewController::newSnippetWithContent(const QString &text) {
    newObjectWithText(text);
}

void SnippetsViewController::insertSnippetString(const QString &text) {
    if (BasicTextView *target = CurrentText::textView())
        Text::insertSnippet(text, target);
}
