/*
 * Builds a list of candidate encodings and runs the caller's decode attempt down it until one
 * succeeds. The order of the add() calls is the order of preference.
 */
#include "platform/encoding/EncodingDetector.h"

#include "platform/encoding/EncodingGuesser.h"
#include "platform/encoding/EncodingTable.h"

namespace {

QList<Encoding> candidates(const ByteSample &sample, const EncodingDetector::Options &options) {
    QList<Encoding> list;
    const auto add = [&list](Encoding encoding) {
        // Encodings::none has no table entry, so an absent guess drops out here like an unknown
        // number, and a repeated encoding is attempted once.
        if (EncodingTable::find(encoding) && !list.contains(encoding))
            list.append(encoding);
    };
    for (const Encoding encoding : options.suggestedEncodings)
        add(encoding);
    if (options.useOnlySuggestedEncodings)
        return list;
    add(EncodingGuesser::guess(sample));
    // ISO Latin 1 gives every byte a character, so the list always ends in a success.
    for (const Encoding encoding : {Encodings::utf8, Encodings::windowsCP1252, Encodings::isoLatin1})
        add(encoding);
    return list;
}

} // namespace

EncodingDetector::Result EncodingDetector::detect(const ByteSample &sample, const Options &options,
                                                  const DecodeAttempt &attempt) {
    const QList<Encoding> list = candidates(sample, options);
    for (const Encoding encoding : list) {
        if (attempt(encoding))
            return {encoding, false};
    }
    // The list is empty only when nothing but suggestions was allowed and none is in the table.
    return {list.isEmpty() ? Encodings::none : list.first(), true};
}
