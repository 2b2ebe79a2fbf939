#pragma once

#include "platform/encoding/ByteSample.h"
#include "platform/encoding/Encoding.h"

#include <QByteArray>

namespace Text {
// The likely encoding of `bytes`; 0 when there is no guess. Plain ASCII is guessed as UTF-8.
Encoding guessEncoding(const QByteArray &bytes);
// The same from a sample of the bytes, for bytes that are not held whole.
Encoding guessEncoding(const ByteSample &sample);
} // namespace Text
