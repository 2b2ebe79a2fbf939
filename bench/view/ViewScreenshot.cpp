// Renders a text view with a folded region, a selection and a wrapped line to a PNG, for a look
// under a real X server: xvfb-run -a bench_view_screenshot out.png
#include "platform/text/AttachmentCell.h"
#include "platform/text/AttributeName.h"
#include "platform/text/FilteringGlyphGenerator.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextAttachment.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorageBase.h"
#include "platform/text/TextView.h"
#include "platform/text/Typesetter.h"

#include <QApplication>
#include <QPainter>

namespace {
const QString foldName = QStringLiteral("ScreenshotFold");

// Folded characters get null glyphs, except the first, whose attachment stands for the fold.
class FoldGlyphs : public FilteringGlyphGenerator {
protected:
    // glyphs[i] belongs to character characterIndex + i, so both attribute lookups add the index.
    // Entries outside the fold keep the kind they came in with.
    void filterGlyphs(GlyphKind *glyphs, qint64 length, qint64 characterIndex) override {
        TextStorageBase *text = attributedString();
        for (qint64 i = 0; i < length; ++i) {
            if (text->attribute(foldName, characterIndex + i, nullptr).isValid())
                glyphs[i] = text->attribute(AttributeName::attachment, characterIndex + i, nullptr).isValid()
                                ? GlyphKind::control
                                : GlyphKind::null;
        }
    }
};

// Hidden line breaks of a fold break no line.
class FoldTypesetter : public Typesetter {
public:
    // Line feeds at offsets 53, 76 and 94 of the sample lie in the fold and take no width; the one
    // at 100, after the closing brace, goes to the base class and still ends its line.
    ControlCharacterAction actionForControlCharacterAtIndex(qint64 index) override {
        return attributedString()->attribute(foldName, index, nullptr).isValid()
                   ? ControlCharacterAction::zeroAdvancement
                   : Typesetter::actionForControlCharacterAtIndex(index);
    }
};

QImage placeholderImage() {
    QImage image(20, 12, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so the corners outside the rounded box would show
    // garbage without this.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0xff, 0xe0, 0x60));
    painter.setPen(QColor(0xc0, 0xa0, 0x20));
    // The half-pixel inset keeps the one-pixel outline on whole pixels and inside the 20 by 12
    // image.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 19, 11), 3, 3);
    painter.setBrush(QColor(0x60, 0x50, 0x10));
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i)
        painter.drawEllipse(QPointF(5.5 + 4.5 * i, 6), 1.2, 1.2);
    return image;
}
} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    const QString output = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshot.png");

    TextView view;
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(14);
    view.setFont(font);
    view.setTextContainerInset(QSizeF(1, 1));
    view.textContainer()->setWidthTracksTextView(true);
    view.layoutManager()->setGlyphGenerator(std::make_unique<FoldGlyphs>());
    view.layoutManager()->setTypesetter(std::make_unique<FoldTypesetter>());
    view.resize(560, 240);
    view.setString(QStringLiteral(
        "int main(int argc, char **argv) {\n"
        "    if (argc > 1) {\n"
        "        puts(argv[1]);\n"
        "        return 1;\n"
        "    }\n"
        "    // A long comment that goes on well past the right edge of the view, so the view wraps it "
        "onto a second and a third line instead of scrolling sideways.\n"
        "    return 0;\n"
        "}\n"));
    const QString text = view.string();
    // The if's block up to its closing brace: shown as "if (argc > 1) …}" on one line.
    const qint64 foldStart = text.indexOf(QStringLiteral("{\n        puts"));
    // The second argument is a length: the opening brace is at 52 and the closing one at 99,
    // giving Range(52, 47), which leaves the closing brace visible.
    const Range fold(foldStart, text.indexOf(QStringLiteral("}\n    //")) - foldStart);
    TextStorageBase *storage = view.textStorage();
    storage->addAttribute(foldName, true, fold);
    storage->addAttribute(
        AttributeName::attachment,
        QVariant::fromValue(TextAttachment(std::make_unique<AttachmentCell>(placeholderImage()))),
        Range(fold.location, 1));
    const qint64 selected = text.indexOf(QStringLiteral("return 0"));
    view.setSelectedRange(Range(selected, 8));
    view.show();
    // Handles the events pending after show() before the grab.
    QApplication::processEvents();
    return view.grab().save(output) ? 0 : 1;
}
