#include "platform/text/ParagraphStyle.h"

ParagraphStyle::ParagraphStyle() {
    // Attribute dictionaries compare values through QVariant, which needs the comparator.
    static const bool registered = QMetaType::registerEqualsComparator<ParagraphStyle>();
    Q_UNUSED(registered);
}
