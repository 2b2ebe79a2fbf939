#include "pavisk/Interface.h"

#include "pavisk/Defaults.h"
#include "pavisk/Prefs.h"
#include "pavisk/PrefsForms.h"

#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>
#include <algorithm>

namespace {
// More than a page of any sensible window holds.
constexpr qint64 sampleBytes = 64 * 1024;
constexpr qreal pageMargin = 12;
} // namespace

namespace Interface {

std::optional<QImage> quickLookImageURL(const QUrl &url, int width, int height) {
    if (!url.isLocalFile() || width <= 0 || height <= 0)
        return std::nullopt;
    QFile file(url.toLocalFile());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.read(sampleBytes);
    if (bytes.contains('\0'))
        return std::nullopt;
    const QString text = QString::fromUtf8(bytes);
    const QFont font = Prefs::font(Defaults().stringForKey(Prefs::textFont));

    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    const qreal lineWidth = std::max<qreal>(1, width - 2 * pageMargin);
    qreal y = pageMargin;
    for (const QString &paragraph :
         text.split(QRegularExpression(QStringLiteral("\r\n|[\n\r\u0085\u2028\u2029]")))) {
        if (y >= height)
            break;
        QTextLayout layout(paragraph, font, &image);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid() && y < height; line = layout.createLine()) {
            line.setLineWidth(lineWidth);
            line.setPosition(QPointF(0, y - pageMargin));
            y += line.height();
        }
        layout.endLayout();
        layout.draw(&painter, QPointF(pageMargin, pageMargin));
    }
    return image;
}

} // namespace Interface
