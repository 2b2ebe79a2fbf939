#pragma once

#include <QPointF>
#include <Qt>

// The event a text view is handling, as overrides see it: the kind, the click count of the press
// it belongs to (a release and a drag keep their press's count, which Qt does not report), and
// the modifiers. The kinds keep the platform's numbers.
struct EventRecord {
    enum Type {
        none = 0,
        leftMouseDown = 1,
        leftMouseUp = 2,
        rightMouseDown = 3,
        rightMouseUp = 4,
        leftMouseDragged = 6,
        keyDown = 10,
        keyUp = 11,
    };

    Type type = none;
    int clickCount = 0;
    Qt::KeyboardModifiers modifiers;
    // In the view's document coordinates.
    QPointF location;
    int key = 0;
};
