#pragma once

#include "platform/core/Range.h"

#include <QPointer>
#include <QString>
#include <optional>

class BasicTextView;
namespace Documents {
class Document;
}

// Where an inline output goes: the document, text view and selected range of the moment the
// command started, with the text that range held then.
struct InlineTarget {
    QPointer<Documents::Document> document;
    QPointer<BasicTextView> textView;
    Range range;
    QString text;

    // The current document's selection; no text view when there is no current text view.
    static InlineTarget current();
    // The selected text, or none when the selection is empty or there is no text view.
    static std::optional<QString> currentSelection();

    // Whether the document and view are still there; an output for a closed document is dropped.
    bool isAlive() const;
    // Puts `output` in place of the range as one undo step, when the range still holds the text
    // it held at the start (beeps and changes nothing otherwise); false when nothing changed.
    bool replace(const QString &output) const;
};
