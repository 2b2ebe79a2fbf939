/*
 * Fills a two-column grid with facts about one document and its text. Building the view creates
 * the labels, loading it gives them their localised names, and each appearance takes the values
 * afresh, so the document has to be set before the panel appears. Cheap facts are written straight
 * away; the function name and the three counts are worked out in background tasks from values
 * copied on the main thread. Their results come back through the main queue and are dropped if the
 * controller is gone by then.
 */
#include "editor/InfoViewController.h"

#include "app/App.h"
#include "documents/Document.h"
#include "documents/FunctionsController.h"
#include "editor/TextViewController.h"
#include "pavisk/DateFormatter.h"
#include "pavisk/FileManager.h"
#include "pavisk/FolderPath.h"
#include "pavisk/TextCounter.h"
#include "pavisk/TextCounts.h"
#include "platform/core/Dispatch.h"
#include "platform/core/Localized.h"
#include "platform/encoding/EncodingTable.h"
#include "platform/text/TextStorageBase.h"

#include <QGridLayout>
#include <QLabel>

namespace {

// The label literals, by row.
const std::array<QString, InfoViewController::rowCount> &labelTexts() {
    // Indexed by Row, so the literals have to stay in the order of that enum: index 5 is
    // Row::position and holds "position". A row inserted in one place but not the other would
    // shift the labels after it.
    static const std::array<QString, InfoViewController::rowCount> texts{
        QStringLiteral("name"),       QStringLiteral("where"),     QStringLiteral("file size"),
        QStringLiteral("created"),    QStringLiteral("modified"),  QStringLiteral("position"),
        QStringLiteral("lines"),      QStringLiteral("encoding"),  QStringLiteral("line endings"),
        QStringLiteral("syntax"),     QStringLiteral("function"),  QStringLiteral("words"),
        QStringLiteral("characters"), QStringLiteral("selection"),
    };
    return texts;
}

QString pair(qint64 first, qint64 second) {
    return LInt(first) + QStringLiteral(" - ") + LInt(second);
}

} // namespace

InfoViewController::InfoViewController(QObject *parent)
    : ViewController(parent) {}

// view() comes first because m_values holds null pointers until loadView() has run.
QLabel *InfoViewController::valueField(Row row) {
    view();
    return m_values[row];
}

QLabel *InfoViewController::labelField(Row row) {
    view();
    return m_labels[row];
}

Documents::Document *InfoViewController::document() const {
    return m_document;
}

// Only stores the pointer, held weakly; rows already filled keep their text until the next
// viewDidAppear().
void InfoViewController::setDocument(Documents::Document *document) {
    m_document = document;
}

QString InfoViewController::shortenedFunctionName(const QString &name) {
    // The limit is in characters but the cut is made in UTF-16 units, so `kept` can exceed 32
    // where a character takes several units. A plain 40-letter name gives 32 and comes back as
    // those letters and the ellipsis, 33 units in all.
    const qsizetype kept = TextCounts::lengthOfCharacters(name, functionNameLimit);
    return kept == name.size() ? name : name.left(kept) + QChar(0x2026);
}

void InfoViewController::loadView() {
    // The panel is the parent of every label and so deletes them; the member arrays only watch
    // them through QPointer.
    auto *panel = new QWidget;
    auto *grid = new QGridLayout(panel);
    grid->setHorizontalSpacing(10);
    for (int row = 0; row < rowCount; ++row) {
        m_labels[row] = new QLabel(panel);
        m_labels[row]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_values[row] = new QLabel(panel);
        m_values[row]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(m_labels[row], row, 0);
        grid->addWidget(m_values[row], row, 1);
    }
    setView(panel);
}

void InfoViewController::viewDidLoad() {
    // In the order the localisation tables list them.
    for (Row row : {created, encoding, function, characters, lines, lineEnding, modified, position, selection,
                    fileSize, syntax, where, words, name})
        m_labels[row]->setText(LString(labelTexts()[row]));
}

void InfoViewController::viewDidAppear() {
    // Read from the name field because fillInBackground() is not used for that row, while a
    // counted row may still have its waiting colour from an earlier appearance. It has to come
    // before fillTextFacts(), whose finished tasks put this colour back.
    m_textColor = m_values[name]->palette().color(QPalette::Active, QPalette::WindowText);
    fillFileFacts();
    fillTextFacts();
    if (m_document) {
        const EncodingInfo *info = EncodingTable::find(m_document->encoding());
        setValue(encoding, info ? LString(QString::fromLatin1(info->displayName)) : QString());
        setValue(syntax, m_document->syntaxName());
    }
}

void InfoViewController::setValue(Row row, const QString &value) {
    m_values[row]->setText(value);
}

// Linux file systems need not record a birth time: without one the creation date stays empty.
void InfoViewController::fillFileFacts() {
    const QUrl url = m_document ? m_document->fileURL() : QUrl();
    const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
    // A document without a file, or with a URL that is not local, gets an error result here
    // without the file manager being asked, and so takes the branch that empties the four rows.
    const FileResult<FileAttributes> attributes =
        path.isEmpty() ? FileResult<FileAttributes>(FileError(path, QString()))
                       : FileManager::defaultManager().attributesOfItemAtPath(path);
    if (attributes) {
        const DateFormatter dates = Date::standardDateFormatter();
        setValue(fileSize, TextCounts::fileByteCount(attributes.value().size));
        setValue(where, FolderPath::localizedFolderPathToDisplay(url, app().ubiquitiosPath));
        setValue(created, attributes.value().creationDate ? dates.string(*attributes.value().creationDate)
                                                          : QString());
        setValue(modified, dates.string(attributes.value().modificationDate));
    } else {
        for (Row row : {fileSize, where, created, modified})
            setValue(row, QString());
    }
    // The name does not need a readable file: the URL's file name comes first, then the display
    // name of a document without a URL, then nothing.
    setValue(name, !url.isEmpty() ? url.fileName() : m_document ? m_document->displayName() : QString());
}

void InfoViewController::fillTextFacts() {
    const TextViewController *pane = TextViewController::of(m_document);
    const BasicTextView *textView = pane ? pane->textView() : nullptr;
    const TextStorageBase *storage = textView ? textView->textStorage() : nullptr;
    if (!storage)
        return;
    // Values for the background, taken now: an O(1) snapshot of the text, the selection, the line.
    const TextSnapshot text = storage->string();
    const QList<Range> selectedRanges = textView->selectedRanges();
    const Range selected = textView->selectedRange();
    const qint64 caretLine = textView->currentLineNumber();
    const qint64 lineStart = text.lineRangeForRange(selected).location;
    // Both offsets count from 0: a selection starting at 120 in a line that begins at 100 shows
    // "20 - 120".
    setValue(position, pair(selected.location - lineStart, selected.location));
    // The ending the text's lines have, which a new line gets too.
    const QString ending = textView->lineEndingForInsertion();
    setValue(lineEnding, ending == QLatin1String("\r\n") ? QStringLiteral("CRLF")
                         : ending == QLatin1String("\r") ? QStringLiteral("CR")
                                                         : QStringLiteral("LF"));
    setValue(lines, pair(caretLine, textView->numberOfLines()));

    // Emptied first because the task below reports only a match: without a function list, or
    // without an entry on the caret's line, it sends nothing, and the name from an earlier
    // appearance would stay.
    setValue(function, QString());
    const FunctionsController::ParseInput input = FunctionsController::ParseInput::of(m_document);
    Background([input, caretLine, self = QPointer<InfoViewController>(this)] {
        const std::optional<FunctionsController::FunctionList> list =
            FunctionsController::parseFunctions(input, false);
        if (!list)
            return;
        const auto found = std::find_if(list->begin(), list->end(), [caretLine](const Function &entry) {
            return entry.line == caretLine;
        });
        if (found == list->end())
            return;
        const QString shown = shortenedFunctionName(found->name);
        Main([self, shown] {
            if (self)
                self->setValue(function, shown);
        });
    });
    fillInBackground(
        words, [text] { return LInt(TextCounter().count(text, Range(0, text.length()), true)->words); });
    fillInBackground(selection, [text, selectedRanges] {
        const SelectionCount count = BasicTextView::selectionCount(text, selectedRanges);
        return pair(count.characters, count.words);
    });
    fillInBackground(characters, [text] {
        return LInt(TextCounter().count(text, Range(0, text.length()), false)->characters);
    });
}

// `compute` runs off the main thread, so it must work on captured values and touch no widget. The
// weak pointer is only carried through that task; it is tested and used on the main thread, where
// the result is shown.
void InfoViewController::fillInBackground(Row row, std::function<QString()> compute) {
    QPalette waiting = m_values[row]->palette();
    waiting.setColor(QPalette::WindowText, waiting.color(QPalette::Disabled, QPalette::WindowText));
    m_values[row]->setPalette(waiting);
    setValue(row, LString(QStringLiteral("Loading…")));
    Background([row, compute = std::move(compute), self = QPointer<InfoViewController>(this)] {
        const QString value = compute();
        Main([self, row, value] {
            if (!self)
                return;
            // Taken from the field again, not from the palette saved before the wait, so that only
            // the text colour is replaced.
            QPalette done = self->m_values[row]->palette();
            done.setColor(QPalette::WindowText, self->m_textColor);
            self->m_values[row]->setPalette(done);
            self->setValue(row, value);
        });
    });
}
