/*
 * Returns a stored value only if it already is a string; a number or a missing key gives nullopt,
 * not converted text.
 */
#include "platform/ui/StateCoder.h"

std::optional<QString> StateCoder::decodeString(const QString &key) const {
    const QVariant value = m_values.value(key);
    if (value.userType() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}
