/*
 * Adds two code entries to the base attributes, replacing values already under those keys.
 */
#include "documents/FileAttributesToWrite.h"

QVariantMap FileAttributesToWrite::make(std::optional<QVariantMap> fromBase) {
    if (!fromBase)
        return {};
    fromBase->insert(creatorCodeKey, creatorCode);
    fromBase->insert(typeCodeKey, typeCode);
    return std::move(*fromBase);
}
