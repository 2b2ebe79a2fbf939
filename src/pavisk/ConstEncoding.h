#pragma once

#include "platform/encoding/EncodingDetector.h"

#include <QString>

// The framework's names for reading and writing encodings.
namespace Const {

// Detection options for files the detecting reader could not read: no suggestion, so the guess
// and the fall-backs (UTF-8, Windows Latin 1, ISO Latin 1) decide.
inline const EncodingDetector::Options encodingOptions{};
// Extended attribute recording a saved file's encoding ("utf-8;134217984"); Linux needs "user.".
inline const QString textEncodingAttributeName = QStringLiteral("user.tervane.encoding");

} // namespace Const
