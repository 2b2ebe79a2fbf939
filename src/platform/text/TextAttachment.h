#pragma once

#include "platform/text/AttachmentCell.h"

#include <QMetaType>
#include <memory>

// The value of the attachment attribute: an object shown by its cell in place of a character.
// A handle: copies are the same attachment, and two attachments are equal only when they are one.
class TextAttachment {
public:
    // The null attachment, which no character carries.
    TextAttachment() = default;
    explicit TextAttachment(std::unique_ptr<AttachmentCell> cell);

    bool isNull() const noexcept { return !m_data; }
    AttachmentCell *attachmentCell() const noexcept;
    // Replaces the cell of this attachment, for every copy of the handle; nothing for the null one.
    // Lets a higher layer give a shared attachment the cell subclass that draws it.
    void setAttachmentCell(std::unique_ptr<AttachmentCell> cell) const;

    friend bool operator==(const TextAttachment &a, const TextAttachment &b) noexcept {
        return a.m_data == b.m_data;
    }
    friend bool operator!=(const TextAttachment &a, const TextAttachment &b) noexcept { return !(a == b); }

private:
    struct Data;
    std::shared_ptr<Data> m_data;
};

Q_DECLARE_METATYPE(TextAttachment)
