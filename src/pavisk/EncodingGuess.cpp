/*
 * Passes whole byte arrays and samples alike to EncodingGuesser, which does the guessing.
 */
#include "pavisk/EncodingGuess.h"

#include "platform/encoding/EncodingGuesser.h"

Encoding Text::guessEncoding(const QByteArray &bytes) {
    return EncodingGuesser::guess(bytes);
}

Encoding Text::guessEncoding(const ByteSample &sample) {
    return EncodingGuesser::guess(sample);
}
