/*
 * Holds the geometry text is laid out in and tells the layout manager when a change affects line
 * layout. It also moves itself and its storage between managers.
 */
#include "platform/text/TextContainer.h"

#include "platform/text/LayoutManager.h"
#include "platform/text/TextLayoutView.h"
#include "platform/text/TextStorageBase.h"

TextContainer::TextContainer(QSizeF size)
    : m_size(size) {}

void TextContainer::setSize(QSizeF size) {
    if (size == m_size)
        return;
    const bool widthChanged = size.width() != m_size.width();
    m_size = size;
    // Lines break by width alone, so a new height is stored without invalidating layout.
    if (widthChanged && m_layoutManager)
        m_layoutManager->textContainerChangedGeometry(this);
}

void TextContainer::setLineFragmentPadding(qreal padding) {
    if (padding == m_lineFragmentPadding)
        return;
    m_lineFragmentPadding = padding;
    if (m_layoutManager)
        m_layoutManager->textContainerChangedGeometry(this);
}

void TextContainer::replaceLayoutManager(LayoutManager *newManager) {
    LayoutManager *old = m_layoutManager;
    if (!newManager || newManager == old)
        return;
    TextStorageBase *storage = old ? old->textStorage() : nullptr;
    // The old manager owned this container, so self keeps it alive until the new manager takes it.
    std::unique_ptr<TextContainer> self = old ? old->takeTextContainer() : nullptr;
    if (storage)
        storage->removeLayoutManager(old);
    if (storage)
        newManager->replaceTextStorage(storage);
    if (self)
        newManager->setTextContainer(std::move(self));
}

TextLayoutView *TextContainer::textView() const {
    // m_view is a raw pointer; the QPointer to its widget turns null when the widget is destroyed,
    // which keeps a dangling view from being returned.
    return m_viewWidget ? m_view : nullptr;
}

void TextContainer::setTextView(TextLayoutView *view) {
    m_view = view;
    m_viewWidget = view ? view->layoutViewWidget() : nullptr;
}
