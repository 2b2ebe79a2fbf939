#pragma once

#include "platform/core/Range.h"
#include "platform/text/TextSnapshot.h"

#include <QPointer>
#include <QString>
#include <QUrl>

class BasicTextView;
namespace Documents {
class Document;
}

// One text to search: an open document's text (a snapshot taken on the main thread) or a file of
// the search folder.
struct SearchItem {
    // None for an untitled document.
    QUrl url;
    TextSnapshot string;
    // The document's display name, or the file's last path component.
    QString name;
    // The text view's selection; the whole text for a folder file.
    Range range;
    // The view showing the document; none for a folder file. Replacing writes through it.
    QPointer<BasicTextView> textView;
    QPointer<Documents::Document> document;
};
