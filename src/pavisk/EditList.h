#pragma once

#include "pavisk/TextEdit.h"

#include <QVector>
#include <QString>
#include <QStringView>
#include <optional>

// Collects replacements in one text, in increasing order and not overlapping, and turns them into
// one TextEdit whose range spans the first to the last change. Positions of the original text map
// onto the edited one, so a command can carry the selection along.
class EditList {
public:
    explicit EditList(QStringView text)
        : m_text(text) {}

    // Replaces `length` units at `position`; a replacement by the same text is dropped.
    void replace(qint64 position, qint64 length, const QString &text);
    void insert(qint64 position, const QString &text) { replace(position, 0, text); }
    void remove(qint64 position, qint64 length) { replace(position, length, QString()); }

    bool isEmpty() const noexcept { return m_changes.isEmpty(); }
    qint64 editedLength() const noexcept;

    // Where an original position lands. A position inside a removed span, or at a pure insertion,
    // goes behind the inserted text when `afterInsertion`, else before it; the start of a
    // replaced span stays at its start.
    qint64 map(qint64 position, bool afterInsertion) const noexcept;
    // A caret goes behind text inserted at it; a selection keeps text inserted at its start
    // outside and text inserted at its end inside.
    Range mapSelection(Range selection) const noexcept;

    // The edit, with `selection` given in edited coordinates; none when nothing changed.
    std::optional<TextEdit> edit(Range selection) const;

private:
    struct Change {
        qint64 position;
        qint64 length;
        QString text;
    };

    QStringView m_text;
    QVector<Change> m_changes;
};
