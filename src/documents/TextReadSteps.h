#pragma once

#include "documents/TextFileReader.h"
#include "platform/text/TextBuffer.h"
#include "platform/ui/Document.h"

// The text of a read in steps, handed to its document as it is decoded: a first page as soon as it
// is in, then larger batches, so that the window shows the start of a large file while the rest is
// decoded and each batch is appended in time proportional to its own size. A failed attempt makes
// the next batch replace everything sent before it. Runs on the reading thread; stops the read by
// throwing once the document is gone.
class TextReadSteps final : public TextFileReader::Progress {
public:
    // What one batch asks of the document: append `text` (or replace all with it when `restart`)
    // and show `fraction` as the read's progress.
    using Apply =
        std::function<void(::Document &document, const TextBuffer &text, bool restart, double fraction)>;

    static constexpr qint64 firstStepUnits = qint64(1) << 16;
    static constexpr qint64 stepUnits = qint64(1) << 21;

    TextReadSteps(::Document::ReadStep step, Apply apply);

    void textDecoded(QStringView piece, double fraction) override;
    void attemptFailed() override;

    // What no step took yet, for the read's own apply.
    TextBuffer takeRest();
    // Whether the rest replaces what the steps sent.
    bool restartsWithRest() const noexcept { return m_restart; }

private:
    void send(double fraction);

    ::Document::ReadStep m_step;
    Apply m_apply;
    TextBuffer m_batch;
    // Units sent by the steps of the current attempt.
    qint64 m_sent = 0;
    bool m_restart = false;
};
