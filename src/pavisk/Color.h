#pragma once

#include <QColor>

// Colours of the framework's own.
namespace Color {
// The signature colour: warnings in result fields, destructive row actions.
inline const QColor tervane = QColor(0xc8, 0x3c, 0x32);
} // namespace Color
