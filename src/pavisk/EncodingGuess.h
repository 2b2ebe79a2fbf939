#pragma once

#include "platform/encoding/Encoding.h"

#include <QByteArray>

namespace Text {
// The likely encoding of `bytes`; 0 when there is no guess. Plain ASCII is guessed as UTF-8.
Encoding guessEncoding(const QByteArray &bytes);
} // namespace Text
