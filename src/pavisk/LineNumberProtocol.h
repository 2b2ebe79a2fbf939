#pragma once

#include <QtGlobal>

// The owner of a line-number ruler, which sizes it.
class LineNumberProtocol {
public:
    virtual ~LineNumberProtocol() = default;

    // The ruler needs `width` points to show its numbers (asked when the number of digits of the
    // last line changes); the delegate gives it that width.
    virtual void changeWidth(qreal width) = 0;
};
