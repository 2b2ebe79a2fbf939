/*
 * Decodes a file's bytes as UTF-8 on reading and shows the kept text in a read-only pane once the
 * window is made.
 */
#include "app/PlaceholderDocument.h"

#include "platform/ui/Window.h"
#include "platform/ui/WindowController.h"

#include <QFontDatabase>
#include <QPlainTextEdit>

bool PlaceholderDocument::readFromData(const QByteArray &data, const QString &, PlatformError *) {
    // Shown only: undecodable bytes become replacement characters and nothing is written back.
    m_text = QString::fromUtf8(data);
    return true;
}

void PlaceholderDocument::makeWindowControllers() {
    // The base call comes first: the window controller taken with front() below has to exist by
    // then.
    Document::makeWindowControllers();
    auto *pane = new QPlainTextEdit;
    pane->setReadOnly(true);
    pane->setLineWrapMode(QPlainTextEdit::NoWrap);
    pane->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    pane->setPlainText(m_text);
    Window *window = windowControllers().front()->window();
    window->setContentView(pane);
    window->setFrame(QRect(120, 120, 800, 600));
}
