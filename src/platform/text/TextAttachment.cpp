/*
 * Keeps an attachment's cell in a Data block shared by the copies of a handle, so a cell set
 * through one copy is seen by the others.
 */
#include "platform/text/TextAttachment.h"

struct TextAttachment::Data {
    std::unique_ptr<AttachmentCell> cell;
};

TextAttachment::TextAttachment(std::unique_ptr<AttachmentCell> cell)
    : m_data(std::make_shared<Data>(Data{std::move(cell)})) {
    // Attribute dictionaries compare values through QVariant, which needs the comparator.
    static const bool registered = QMetaType::registerEqualsComparator<TextAttachment>();
    Q_UNUSED(registered);
}

AttachmentCell *TextAttachment::attachmentCell() const noexcept {
    return m_data ? m_data->cell.get() : nullptr;
}

// Const because the handle itself does not change. The previous cell is destroyed, so pointers
// obtained from attachmentCell() earlier become invalid.
void TextAttachment::setAttachmentCell(std::unique_ptr<AttachmentCell> cell) const {
    if (m_data)
        m_data->cell = std::move(cell);
}
