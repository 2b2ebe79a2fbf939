#pragma once

#include <QColor>
#include <QString>
#include <functional>

// One action a table row offers for its edge. This desktop has no row swipes: the table performs
// the first trailing action on the Delete key, and the rows' context menus offer the same actions.
struct TableViewRowAction {
    enum class Style { regular, destructive };
    enum class Edge { leading, trailing };

    QString title;
    Style style = Style::regular;
    // Invalid: the style's own colour.
    QColor backgroundColor;
    // Captures what it acts on when the action is made, so it never looks the row up again.
    std::function<void()> handler;
};
