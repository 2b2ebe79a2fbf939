/*
 * Serves a rope snapshot to ICU as a UText, one leaf at a time. open() constructs a Context in the
 * UText's extra space and loads the first chunk; from then on ICU calls access() when it leaves
 * the current chunk, and loadChunk() finds the leaf and publishes its units. Chunk borders are
 * moved so that a surrogate pair is not divided between two chunks. close() destroys the Context
 * and with it the snapshot.
 */
#include "platform/text/TextUText.h"

#include "platform/text/RopeNode.h"

#include <algorithm>
#include <new>

namespace {

// Lives in the UText's extra space; the snapshot keeps every node the chunks point into alive.
struct Context {
    TextSnapshot text;
    // A chunk whose leaf boundary splits a surrogate pair is assembled here.
    char16_t buffer[RopeNode::maxLeafLength + 1];
};

Context *contextOf(const UText *ut) {
    return static_cast<Context *>(ut->pExtra);
}

// Makes the chunk holding the unit at target (inside the text) current.
void loadChunk(UText *ut, qint64 target) {
    Context *context = contextOf(ut);
    const TextSnapshot &text = context->text;
    const qint64 length = text.length();
    qint64 leafStart = 0;
    const RopeNode *leaf = text.root()->leafAt(target, &leafStart);
    // With leaves [0,4) and [4,8) and a pair at 3 and 4, the first chunk is [0,5) and the second
    // [5,8). The leaf that starts with the low half gives it up, and the leaf before borrows it.
    qint64 chunkStart = leafStart;
    if (QChar::isLowSurrogate(leaf->units()[0]) && leafStart > 0 &&
        QChar::isHighSurrogate(text.at(leafStart - 1)))
        chunkStart = leafStart + 1;
    if (target < chunkStart) {
        // The low half of a pair belongs to the chunk of its high half.
        leaf = text.root()->leafAt(target - 1, &leafStart);
        chunkStart = leafStart;
        if (QChar::isLowSurrogate(leaf->units()[0]) && leafStart > 0 &&
            QChar::isHighSurrogate(text.at(leafStart - 1)))
            chunkStart = leafStart + 1;
    }
    const qint64 leafEnd = leafStart + leaf->length();
    qint64 chunkEnd = leafEnd;
    if (QChar::isHighSurrogate(leaf->units()[leaf->length() - 1]) && leafEnd < length &&
        QChar::isLowSurrogate(text.at(leafEnd)))
        chunkEnd = leafEnd + 1;
    if (chunkStart == leafStart && chunkEnd == leafEnd) {
        ut->chunkContents = reinterpret_cast<const UChar *>(leaf->units());
    } else {
        // The buffer has room for a full leaf and the one borrowed unit. It is shared by the
        // chunks of this UText, so loading another split chunk overwrites it.
        std::copy(leaf->units() + (chunkStart - leafStart), leaf->units() + leaf->length(), context->buffer);
        if (chunkEnd > leafEnd)
            context->buffer[leafEnd - chunkStart] = text.at(leafEnd);
        ut->chunkContents = reinterpret_cast<const UChar *>(context->buffer);
    }
    ut->chunkNativeStart = chunkStart;
    ut->chunkNativeLimit = chunkEnd;
    ut->chunkLength = int32_t(chunkEnd - chunkStart);
    // Native indexes are UTF-16 offsets throughout the chunk, so ICU can convert by adding
    // chunkNativeStart, and the mapping entries of the function table stay null.
    ut->nativeIndexingLimit = ut->chunkLength;
}

int64_t U_CALLCONV nativeLength(UText *ut) {
    return contextOf(ut)->text.length();
}

UBool U_CALLCONV access(UText *ut, int64_t index, UBool forward) {
    const qint64 length = contextOf(ut)->text.length();
    index = std::clamp<int64_t>(index, 0, length);
    // Forward needs the unit at index inside the chunk, backward the unit before it. An index on a
    // chunk border therefore belongs to a different chunk for each direction.
    if (forward ? index >= ut->chunkNativeStart && index < ut->chunkNativeLimit
                : index > ut->chunkNativeStart && index <= ut->chunkNativeLimit) {
        ut->chunkOffset = int32_t(index - ut->chunkNativeStart);
        return true;
    }
    if (length == 0) {
        ut->chunkContents = nullptr;
        ut->chunkNativeStart = ut->chunkNativeLimit = 0;
        ut->chunkLength = ut->chunkOffset = ut->nativeIndexingLimit = 0;
        return false;
    }
    // At the end of the text ICU expects false, yet the last chunk must be current with the offset
    // behind its final unit, so that iteration can turn back. The start is handled in the mirrored
    // way.
    if (forward && index >= length) {
        loadChunk(ut, length - 1);
        ut->chunkOffset = ut->chunkLength;
        return false;
    }
    if (!forward && index <= 0) {
        loadChunk(ut, 0);
        ut->chunkOffset = 0;
        return false;
    }
    loadChunk(ut, forward ? index : index - 1);
    ut->chunkOffset = int32_t(index - ut->chunkNativeStart);
    return true;
}

int32_t U_CALLCONV extract(UText *ut, int64_t start, int64_t limit, UChar *dest, int32_t capacity,
                           UErrorCode *status) {
    if (U_FAILURE(*status))
        return 0;
    if (capacity < 0 || (dest == nullptr && capacity > 0) || start > limit) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    const TextSnapshot &text = contextOf(ut)->text;
    // Pins an index to the text and moves it from the middle of a surrogate pair to the start of
    // the pair.
    const auto onBoundary = [&text](int64_t index) {
        index = std::clamp<int64_t>(index, 0, text.length());
        if (index > 0 && index < text.length() && QChar::isLowSurrogate(text.at(index)) &&
            QChar::isHighSurrogate(text.at(index - 1)))
            --index;
        return index;
    };
    start = onBoundary(start);
    limit = onBoundary(limit);
    const int64_t count = limit - start;
    int64_t written = 0;
    // Copies as much as fits, while the returned count is the full length. A call with a null dest
    // and capacity 0 thus measures the text and writes nothing.
    text.forEachChunk(Range(start, std::min<int64_t>(count, capacity)), [&](QStringView piece) {
        std::copy(piece.utf16(), piece.utf16() + piece.size(), dest + written);
        written += piece.size();
        return true;
    });
    // ICU expects an extraction to leave the iteration position at limit.
    access(ut, limit, true);
    if (count > capacity)
        *status = U_BUFFER_OVERFLOW_ERROR;
    else if (count == capacity)
        *status = U_STRING_NOT_TERMINATED_WARNING;
    else
        dest[count] = 0;
    return int32_t(count);
}

void U_CALLCONV close(UText *ut) {
    // ICU frees the extra space itself after this returns.
    contextOf(ut)->~Context();
}

// Declared ahead because the table needs clone(), which needs setUp(), which needs the table.
UText *U_CALLCONV clone(UText *dest, const UText *src, UBool deep, UErrorCode *status);

const UTextFuncs functions = {sizeof(UTextFuncs),
                              0,
                              0,
                              0,
                              clone,
                              nativeLength,
                              access,
                              extract,
                              nullptr,
                              nullptr,
                              nullptr,
                              nullptr,
                              close,
                              nullptr,
                              nullptr,
                              nullptr};

UText *setUp(UText *ut, const TextSnapshot &text, UErrorCode *status) {
    ut = utext_setup(ut, int32_t(sizeof(Context)), status);
    if (U_FAILURE(*status))
        return ut;
    // utext_setup() hands out raw bytes, so the Context is constructed in place; close() runs the
    // matching destructor.
    new (ut->pExtra) Context{text, {}};
    ut->pFuncs = &functions;
    ut->context = ut->pExtra;
    ut->chunkContents = nullptr;
    // The empty chunk range makes the first access() miss its quick path and load a real chunk.
    ut->chunkNativeStart = ut->chunkNativeLimit = 0;
    ut->chunkLength = ut->chunkOffset = ut->nativeIndexingLimit = 0;
    return ut;
}

UText *U_CALLCONV clone(UText *dest, const UText *src, UBool, UErrorCode *status) {
    // The text is immutable, so a deep clone shares it too.
    dest = setUp(dest, contextOf(src)->text, status);
    // A clone starts at the position of its source, not at the start of the text.
    if (U_SUCCESS(*status))
        access(dest, utext_getNativeIndex(src), true);
    return dest;
}
} // namespace

UText *TextUText::open(UText *ut, const TextSnapshot &text, UErrorCode *status) {
    if (U_FAILURE(*status))
        return ut;
    ut = setUp(ut, text, status);
    if (U_SUCCESS(*status))
        access(ut, 0, true);
    return ut;
}
