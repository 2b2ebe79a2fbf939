/*
 * Gathers decoded text into a batch and passes it on whenever a threshold is reached, counting
 * what was sent so that a new attempt knows whether it must replace anything.
 */
#include "documents/TextReadSteps.h"

#include <stdexcept>

namespace {

// Thrown through the decoder to end a read nobody waits for any more.
struct ReadAbandoned : std::runtime_error {
    ReadAbandoned()
        : std::runtime_error("The read was abandoned.") {}
};

} // namespace

TextReadSteps::TextReadSteps(::Document::ReadStep step, Apply apply)
    : m_step(std::move(step))
    , m_apply(std::move(apply)) {}

void TextReadSteps::textDecoded(QStringView piece, double fraction) {
    m_batch.append(piece);
    if (m_batch.length() >= (m_sent == 0 ? firstStepUnits : stepUnits))
        send(fraction);
}

void TextReadSteps::attemptFailed() {
    m_batch = TextBuffer();
    // With nothing sent there is nothing to replace, but a flag left by an earlier failure stays
    // set until a batch gets through.
    if (m_sent > 0)
        m_restart = true;
    m_sent = 0;
}

void TextReadSteps::send(double fraction) {
    // Read first, because building the step empties m_batch.
    const qint64 length = m_batch.length();
    const bool sent = m_step([apply = m_apply, text = std::exchange(m_batch, TextBuffer()),
                              restart = m_restart, fraction](::Document &document, PlatformError *) {
        apply(document, text, restart, fraction);
        return true;
    });
    if (!sent)
        throw ReadAbandoned();
    m_sent += length;
    m_restart = false;
}

TextBuffer TextReadSteps::takeRest() {
    return std::exchange(m_batch, TextBuffer());
}
