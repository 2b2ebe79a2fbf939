#pragma once

#include "platform/encoding/Encoding.h"
#include "platform/text/TextSnapshot.h"

#include <QUrl>
#include <optional>

// The record an encoding change leaves on a document's undo stack: the encoding to apply when it
// is performed and, for a reload, the file and the text that goes with that encoding. The text is
// kept (a snapshot of the rope, O(1)) so that undoing a reload gives back exactly what the user
// had, whatever the file on disk holds by then.
class EncodingUndo {
public:
    explicit EncodingUndo(Encoding encoding)
        : m_encoding(encoding) {}
    EncodingUndo(const QUrl &url, Encoding encoding, TextSnapshot text)
        : m_url(url)
        , m_encoding(encoding)
        , m_text(std::move(text)) {}

    const std::optional<QUrl> &url() const noexcept { return m_url; }
    void setUrl(const std::optional<QUrl> &url) { m_url = url; }
    Encoding encoding() const noexcept { return m_encoding; }
    void setEncoding(Encoding encoding) noexcept { m_encoding = encoding; }
    // The text in that encoding; none for a change of the encoding alone.
    const std::optional<TextSnapshot> &text() const noexcept { return m_text; }

private:
    std::optional<QUrl> m_url;
    Encoding m_encoding;
    std::optional<TextSnapshot> m_text;
};
