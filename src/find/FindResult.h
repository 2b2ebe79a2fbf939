#pragma once

#include "platform/core/Range.h"

#include <QPointer>
#include <QString>
#include <QUrl>

namespace Documents {
class Document;
}

// The line of a match as a result row shows it: the match's lines with their terminators turned
// into spaces, cut to a bounded context around the match, and the match's span in that text.
struct ResultString {
    QString text;
    Range highlight;
};

// One row of the result table: a group row per searched item with a match, then one result row
// per match, in text order.
struct FindResult {
    enum class FindType { group, result };

    FindType type = FindType::group;
    // For a result row the 1-based line on which the match starts; group rows carry 1.
    qint64 lineNumber = 1;
    QString name;
    QUrl url;
    // None for a group row.
    ResultString resultString;
    // The match's range in the item's text; zero for a group row.
    Range range;
    // The open document searched, held weakly; untitled documents are found again through it
    // (their name is only the fall-back).
    QPointer<Documents::Document> document;
};
