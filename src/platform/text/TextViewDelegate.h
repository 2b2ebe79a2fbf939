#pragma once

#include "platform/core/Range.h"

#include <QList>
#include <QStringList>

class TextView;

// What a text view asks and tells its delegate. Every method has a default, so a delegate
// overrides only what it needs. The view holds its delegate weakly.
class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;

    // Asked before a user change replaces ranges; replacements is null for a change of attributes
    // only. False refuses the change.
    virtual bool textViewShouldChangeTextInRanges(TextView *view, const QList<Range> &ranges,
                                                  const QStringList *replacements) {
        Q_UNUSED(view);
        Q_UNUSED(ranges);
        Q_UNUSED(replacements);
        return true;
    }
    // After a user change, with the view's text-did-change notification.
    virtual void textDidChange(TextView *view) { Q_UNUSED(view); }
    // After a final selection change, with the view's selection-did-change notification.
    virtual void textViewDidChangeSelection(TextView *view, Range oldSelectedRange) {
        Q_UNUSED(view);
        Q_UNUSED(oldSelectedRange);
    }
};
