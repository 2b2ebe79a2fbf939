/*
 * Turns stored integers into encoding numbers, with UTF-8 as the fallback for new documents only.
 */
#include "documents/EncodingSetting.h"

#include <limits>

Encoding EncodingSetting::fromSetting(qint64 value) noexcept {
    // Checked before the cast, which could narrow an out-of-range value into some other encoding's
    // number.
    if (value < 0 || value > qint64(std::numeric_limits<Encoding>::max()))
        return Encodings::none;
    return Encoding(value);
}

Encoding EncodingSetting::initial(bool alwaysUseTextEncoding, qint64 encodingsPopUp) noexcept {
    const Encoding chosen = alwaysUseTextEncoding ? fromSetting(encodingsPopUp) : Encodings::none;
    // Switch off, or setting rejected: both arrive here as none.
    return chosen == Encodings::none ? Encodings::utf8 : chosen;
}
