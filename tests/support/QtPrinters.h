#pragma once

#include <QString>
#include <QVariant>
#include <ostream>

// Readable GoogleTest output for Qt values (found by argument-dependent lookup).
inline void PrintTo(const QString &string, std::ostream *os) {
    *os << '"' << string.toStdString() << '"';
}

inline void PrintTo(const QVariant &value, std::ostream *os) {
    *os << value.typeName() << '(' << value.toString().toStdString() << ')';
}
