/*
 * Notes the selection when a command starts and later puts the output in its place. current() has
 * to be called before the command runs, since replace() compares the text against what was noted
 * then.
 */
#include "tools/InlineTarget.h"

#include "documents/Document.h"
#include "pavisk/BasicTextView.h"
#include "platform/text/TextStorageBase.h"
#include "platform/ui/Application.h"
#include "tools/CurrentText.h"

namespace {

QString textAt(const BasicTextView *view, Range range) {
    const TextStorageBase *storage = view->textStorage();
    // A range at 8 with length 5 ends at 13, so in a text of 12 characters it gives an empty
    // string.
    if (!storage || range.location < 0 || range.location + range.length > storage->length())
        return QString();
    return storage->string().substring(range);
}

} // namespace

InlineTarget InlineTarget::current() {
    InlineTarget target;
    target.document = CurrentText::document();
    target.textView = CurrentText::textView();
    if (target.textView) {
        target.range = target.textView->selectedRange();
        target.text = textAt(target.textView, target.range);
    }
    return target;
}

std::optional<QString> InlineTarget::currentSelection() {
    BasicTextView *view = CurrentText::textView();
    if (!view || view->selectedRange().length <= 0)
        return std::nullopt;
    return textAt(view, view->selectedRange());
}

bool InlineTarget::isAlive() const {
    return document && textView;
}

bool InlineTarget::replace(const QString &output) const {
    if (!isAlive())
        return false;
    const TextStorageBase *storage = textView->textStorage();
    // The end is tested here as well because textAt() answers an out-of-range request with an
    // empty string, which would equal an empty noted text.
    const bool unchanged =
        storage && range.location + range.length <= storage->length() && textAt(textView, range) == text;
    if (unchanged && textView->replaceWithUndo(output, range))
        return true;
    if (Application *application = Application::instance())
        application->beep();
    return false;
}
