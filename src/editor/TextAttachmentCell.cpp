/*
 * Measures, draws and handles clicks on the box that stands for folded text. Layout asks for its
 * frame, painting fills that frame, and a press passes wantsToTrackMouseForEvent and then
 * trackMouse, which has the editor's view remove the fold. One cell serves the shared attachment,
 * so it keeps nothing about a single fold and is told the character index with each call.
 */
#include "editor/TextAttachmentCell.h"

#include "documents/TextStorage.h"
#include "editor/TextView.h"
#include "platform/text/AttributeName.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <algorithm>

namespace Editor {

namespace {
// A null widget or one of another class counts as a miss, because the view is needed to turn the
// viewport position into document coordinates.
bool hitsTriangle(QMouseEvent *event, QRectF cellFrame, QWidget *controlView) {
    auto *view = qobject_cast<::TextView *>(controlView);
    if (!event || !view)
        return false;
    const QPointF point = view->documentPointFromViewport(event->pos());
    return TextAttachmentCell::boundingRectForDisclosureTriangleInFrame(cellFrame).contains(point);
}
} // namespace

TextAttachmentCell::TextAttachmentCell() {
    setHorizontalInset(4.0);
    setMaxWidth(20.0);
    setBackgroundColor(QColor::fromRgbF(1.0, 0.84, 0.23, 1.0));
}

QSizeF TextAttachmentCell::disclosureTriangleSize() {
    return {12.0, 12.0};
}

// A frame at (100, 50) that is 18 high gives a 12 by 12 area at (104, 53).
QRectF TextAttachmentCell::boundingRectForDisclosureTriangleInFrame(QRectF frame) {
    const QSizeF triangle = disclosureTriangleSize();
    return {frame.left() + 4, frame.top() + (frame.height() - triangle.height()) * 0.5, triangle.width(),
            triangle.height()};
}

QRectF TextAttachmentCell::cellFrameForTextContainer(TextContainer *container, QRectF proposedLineFragment,
                                                     QPointF glyphPosition, qint64 characterIndex) {
    ::LayoutManager *manager = container ? container->layoutManager() : nullptr;
    auto *storage = manager ? dynamic_cast<TextStorage *>(manager->textStorage()) : nullptr;
    if (!storage)
        return AttachmentCell::cellFrameForTextContainer(container, proposedLineFragment, glyphPosition,
                                                         characterIndex);
    const QVariant font = storage->attributedTextStorageString()
                              .attributesAtIndex(characterIndex, nullptr)
                              .value(AttributeName::font);
    const QFontMetricsF metrics(font.canConvert<QFont>() ? font.value<QFont>()
                                                         : LayoutManager::defaultFont());
    // The triangle's 12 and the 8 points already make up the maxWidth of 20 set in the
    // constructor, so a container of 500 gives min(520, 20) = 20.
    const qreal width =
        std::min(container->size().width() + disclosureTriangleSize().width() + 8.0, maxWidth());
    // The frame is placed relative to the baseline, hence a top of minus the ascent.
    return {0, -metrics.ascent(), width, proposedLineFragment.height()};
}

void TextAttachmentCell::drawWithFrame(QPainter *painter, QRectF frame, QWidget *, qint64,
                                       ::LayoutManager *) {
    if (!painter)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    // The box leaves 1 point free at the left, right and bottom and 2 at the top.
    box.addRoundedRect(QRectF(frame.x() + 1, frame.y() + 2, frame.width() - 2, frame.height() - 3), 4.0, 4.0);
    painter->fillPath(box, backgroundColor());
    painter->setPen(QPen(QColor(Qt::darkGray), 0.5));
    painter->drawPath(box);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QGuiApplication::palette().color(QPalette::Text));
    const qreal y = frame.y() + (frame.height() - 2.5) * 0.5 + 1.0;
    // The offsets are fixed for a frame 20 wide: the dots cover 4 to 6.5, 8.5 to 11 and 13 to
    // 15.5.
    for (const qreal x : {4.0, 8.5, 13.0})
        painter->drawEllipse(QRectF(frame.x() + x, y, 2.5, 2.5));
    painter->restore();
}

bool TextAttachmentCell::wantsToTrackMouseForEvent(QMouseEvent *event, QRectF cellFrame, QWidget *controlView,
                                                   qint64 characterIndex) {
    if (!controlView)
        return AttachmentCell::wantsToTrackMouseForEvent(event, cellFrame, controlView, characterIndex);
    return hitsTriangle(event, cellFrame, controlView);
}

bool TextAttachmentCell::trackMouse(QMouseEvent *event, QRectF cellFrame, QWidget *controlView,
                                    qint64 characterIndex, bool) {
    // Unfolding belongs to the editor's own view class, so a plain platform view gets false here
    // even for a hit.
    auto *view = qobject_cast<Editor::TextView *>(controlView);
    if (!view || !hitsTriangle(event, cellFrame, controlView))
        return false;
    return view->unfoldCharacterAtIndex(characterIndex);
}

void TextAttachmentCell::install() {
    const TextAttachment &attachment = TextStorage::attachment();
    // The check keeps a cell that is already in place, so layouts using it are not left with a
    // replaced one.
    if (!dynamic_cast<TextAttachmentCell *>(attachment.attachmentCell()))
        attachment.setAttachmentCell(std::make_unique<TextAttachmentCell>());
}

} // namespace Editor
