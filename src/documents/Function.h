#pragma once

#include <QString>
#include <QtGlobal>

// One entry of a document's function list.
struct Function {
    // 1-based line on which the match begins.
    qint64 line = 0;
    // The whole match less the syntax's strip string and every "{", trimmed.
    QString name;

    friend bool operator==(const Function &, const Function &) = default;
};
