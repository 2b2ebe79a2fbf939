#include "documents/PrintTextViewRole.h"

namespace {
PrintTextViewRole::Factory &installedFactory() {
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
