/*
 * Makes printed views through a replaceable factory and computes the page area they are made for.
 */
#include "documents/PrintTextViewRole.h"

namespace {
constexpr double footAllowance = 18;

PrintTextViewRole::Factory &installedFactory() {
    // Constructed on first use, so setFactory can be called even while other files' statics are
    // being initialised.
    static PrintTextViewRole::Factory factory;
    return factory;
}
} // namespace

void PrintTextViewRole::setFactory(Factory factory) {
    installedFactory() = std::move(factory);
}

std::unique_ptr<PrintTextViewRole> PrintTextViewRole::make(const QRectF &frame,
                                                           Documents::Document *document) {
    const Factory &factory = installedFactory();
    return factory ? factory(frame, document) : nullptr;
}

QRectF PrintTextViewRole::frameForPrintInfo(const PrintInfo &info) {
    // A paper height of 800 with top and bottom margins of 50 leaves 682.
    return QRectF(info.leftMargin, info.bottomMargin,
                  info.paperSize.width() - info.leftMargin - info.rightMargin,
                  info.paperSize.height() - info.topMargin - info.bottomMargin - footAllowance);
}
