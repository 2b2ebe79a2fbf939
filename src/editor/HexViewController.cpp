/*
 * When the panel appears, the main thread takes a snapshot of the text and the range to show, a
 * worker encodes and trims it with dumpInput() and runs the program through dump(), and the
 * resulting string goes back to the main thread for the view. Both functions are static, so the
 * worker needs no controller. A failed dump travels the same way, as text to show.
 */
#include "editor/HexViewController.h"

#include "documents/Document.h"
#include "editor/TextViewController.h"
#include "pavisk/Beep.h"
#include "pavisk/FileManager.h"
#include "pavisk/PrefsForms.h"
#include "pavisk/TextCounts.h"
#include "platform/core/Dispatch.h"
#include "platform/core/Localized.h"
#include "platform/files/PrivateTemporaryFolder.h"
#include "platform/files/ProcessRunner.h"
#include "platform/text/TextStorageBase.h"

#include <QFile>
#include <QFontDatabase>
#include <QVBoxLayout>

namespace {

// Ends in a newline because the message is shown in place of a dump.
QString failure(const QString &reason) {
    return LFString(QStringLiteral("The hex dump could not be made: %@"), reason) + QLatin1Char('\n');
}

} // namespace

// The title names the window the panel is shown in.
HexViewController::HexViewController(QObject *parent)
    : ViewController(parent) {
    setTitle(LString(QStringLiteral("Hex View")));
}

// m_textView is null until view() has run loadView().
BasicTextView *HexViewController::textView() {
    view();
    return m_textView;
}

Documents::Document *HexViewController::document() const {
    return m_document;
}

void HexViewController::setDocument(Documents::Document *document) {
    m_document = document;
}

void HexViewController::loadView() {
    auto *panel = new QWidget;
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    m_textView = new BasicTextView(panel);
    m_textView->setMinimumSize(600, 400);
    layout->addWidget(m_textView);
    setView(panel);
}

void HexViewController::viewDidLoad() {
    m_textView->setTextContainerInset(QSizeF(2.0, 2.0));
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(10);
    // Menlo at 11.0 if namedFont() yields it, otherwise the system's general font at 10 pixels.
    m_textView->setFont(Prefs::namedFont(QStringLiteral("Menlo"), 11.0).value_or(font));
    m_textView->setAccessibleName(LString(QStringLiteral("Hex View")));
}

void HexViewController::viewDidAppear() {
    // Cleared first, so an earlier dump does not stay up while the new one is made or when there
    // is no document.
    m_textView->setString(QString());
    if (!m_document) {
        Beep();
        return;
    }
    // Taken here in O(1); the copy, the file and the program are the worker's.
    const TextViewController *pane = TextViewController::of(m_document);
    const BasicTextView *documentView = pane ? pane->textView() : nullptr;
    const TextStorageBase *storage = documentView ? documentView->textStorage() : nullptr;
    const TextSnapshot text = storage ? TextSnapshot(storage->string()) : TextSnapshot();
    const Range selected = documentView ? documentView->selectedRange() : Range();
    const Range range = selected.length > 0 ? selected : Range(0, text.length());
    // Captures copies and a weak pointer, not `this`: the worker may outlive the controller.
    Background([text, range, self = QPointer<HexViewController>(this)] {
        bool cut = false;
        const QString shown = dump(dumpInput(text, range, &cut), cut);
        // The panel may have closed meanwhile: it is looked up again on the main thread.
        Main([self, shown] {
            if (self)
                self->m_textView->setString(shown);
        });
    });
}

QByteArray HexViewController::dumpInput(const TextSnapshot &text, Range range, bool *cut) {
    const Range inText = range.intersection(Range(0, text.length()));
    // Every UTF-16 unit takes at least one byte, so no more units than the limit are needed.
    QByteArray input = text.substring(Range(inText.location, std::min(inText.length, dumpLimit))).toUtf8();
    *cut = inText.length > dumpLimit || input.size() > dumpLimit;
    // `cut` is worked out before this, since the truncated size would no longer show it. Both of
    // its tests count: 1,000,000 two-byte letters are under the limit of 1,048,576 as units but
    // make 2,000,000 bytes. The cut falls on a byte, possibly inside a character.
    if (input.size() > dumpLimit)
        input.truncate(int(dumpLimit));
    return input;
}

QString HexViewController::dump(const QByteArray &input, bool cut) {
    const FileResult<QString> created = PrivateTemporaryFolder::createFile();
    if (!created)
        return failure(created.error().message());
    const QString path = created.value();
    ProcessResult result;
    {
        // The inner scope closes the file before the program reads it and before it is removed. A
        // short write counts as a failure too; storing the reason in `result` makes the next check
        // skip the program.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(input) != input.size() || !file.flush())
            result.failure = file.errorString();
    }
    if (result.failure.isEmpty())
        result = ProcessRunner::run({QStringLiteral("hexdump"), QStringLiteral("-C"), path});
    // Stands ahead of the returns below, so the copy is also removed after a failed write or run.
    FileManager::defaultManager().removeItemAtURL(QUrl::fromLocalFile(path));

    if (!result.started())
        return failure(result.failure);
    if (result.signal != 0 || result.exitCode != 0) {
        // The program's own message is preferred; the status stands in when it printed none.
        const QString reason = QString::fromUtf8(result.standardError).trimmed();
        return failure(reason.isEmpty() ? LFString(QStringLiteral("hexdump ended with status %@"),
                                                   QString::number(result.exitCode))
                                        : reason);
    }
    QString shown = QString::fromUtf8(result.standardOutput);
    if (cut)
        shown += LFString(QStringLiteral("The text is longer: the dump shows its first %@."),
                          TextCounts::fileByteCount(dumpLimit)) +
                 QLatin1Char('\n');
    return shown;
}
