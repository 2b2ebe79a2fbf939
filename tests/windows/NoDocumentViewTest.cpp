#include "windows/NoDocumentView.h"

#include <QImage>
#include <QRect>
#include <gtest/gtest.h>

namespace {

QImage draw(int width, int height) {
    NoDocumentView view;
    view.resize(width, height);
    return view.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The box of the pixels that differ from the background, and the darkest grey among them.
QRect ink(const QImage &image, int *darkest) {
    const QRgb background = image.pixel(0, 0);
    QRect box;
    *darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background) {
                box |= QRect(x, y, 1, 1);
                *darkest = std::min(*darkest, qGray(image.pixel(x, y)));
            }
    return box;
}

TEST(NoDocumentViewTest, TextIsCentredFaintAndBlack) {
    const QImage wide = draw(400, 120);
    int darkest = 0;
    const QRect box = ink(wide, &darkest);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_LE(std::abs(box.center().x() - 200), 3);
    EXPECT_LE(std::abs(box.center().y() - 60), 4);
    EXPECT_GT(box.width(), 80); // bold, 20 points: far wider than a small label
    // Black at 40 % over the background: about 60 % of its grey, no darker.
    EXPECT_LE(std::abs(darkest - qGray(wide.pixel(0, 0)) * 6 / 10), 6);

    // Taller by 60: the same picture 30 lower. Narrower than the text: the middle of it, the
    // text starting left of the view.
    EXPECT_EQ(draw(400, 180).copy(0, 30, 400, 120), wide);
    EXPECT_EQ(draw(60, 120), wide.copy(170, 0, 60, 120));
}

} // namespace
