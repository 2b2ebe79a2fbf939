/*
 * Finds matches either by a byte scan for a literal needle or by ICU's regular expression engine,
 * as the pattern decides. Both paths get a range clamped to the text and hand each match to the
 * visitor, which can end the search by returning false. The scan looks for one unit of the needle,
 * picked at construction, and compares the whole needle only where that unit turns up. The ICU
 * path lends the engine the text and the cancel callbacks for one call and takes them back before
 * it returns.
 */
#include "find/TextMatcher.h"

#include "platform/text/TextUText.h"

#include <cstring>
#include <unicode/uregex.h>

namespace {

// How common a unit is in ordinary text, lower is rarer. A unit whose even-offset byte is zero is
// the worst probe: that byte is everywhere in ASCII text stored as UTF-16.
int commonness(char16_t unit) {
    if (reinterpret_cast<const unsigned char *>(&unit)[0] == 0)
        return 1000;
    if (unit == u' ')
        return 300;
    if (unit >= 0x80)
        return 10;
    // Scores fall by 5 a letter, from 200 for e to 75 for z, so capitals at 60 count as rarer than
    // any small letter: in "the Zoo" the Z is chosen.
    static constexpr char16_t byFrequency[] = u"etaoinshrdlcumwfgypbvkjxqz";
    for (int i = 0; byFrequency[i]; ++i) {
        if (byFrequency[i] == unit)
            return 200 - i * 5;
    }
    if (unit >= u'A' && unit <= u'Z')
        return 60;
    if (unit >= u'0' && unit <= u'9')
        return 80;
    return 70;
}

// Lives on the stack of one runRegex call and points at its caller's function, so ICU must not
// hold it longer.
struct CallbackContext {
    const TextMatcher::Cancelled *cancelled;
};

// ICU goes on while this returns true; false makes the running match fail with an error status.
UBool U_CALLCONV keepMatching(const void *context, int32_t) {
    return !(*static_cast<const CallbackContext *>(context)->cancelled)();
}

UBool U_CALLCONV keepFinding(const void *context, int64_t) {
    return !(*static_cast<const CallbackContext *>(context)->cancelled)();
}

} // namespace

// m_regex is cloned through m_pattern, which must therefore stay declared before it. The clone
// belongs to this object and is closed in the destructor.
TextMatcher::TextMatcher(std::shared_ptr<const FindPattern> pattern)
    : m_pattern(std::move(pattern))
    , m_regex(m_pattern->cloneMatcher()) {
    const QString &needle = m_pattern->string();
    for (int i = 1; i < needle.size(); ++i) {
        if (commonness(needle[i].unicode()) < commonness(needle[m_probeIndex].unicode()))
            m_probeIndex = i;
    }
}

TextMatcher::~TextMatcher() {
    if (m_regex)
        uregex_close(m_regex);
}

bool TextMatcher::enumerateMatches(const TextSnapshot &text, Range range, bool withGroups,
                                   const Cancelled &cancelled, const Visit &visit) {
    const qint64 start = std::clamp<qint64>(range.location, 0, text.length());
    // The end is clamped to no less than the start, so the length is never negative: units 8 to 13
    // of a text of 10 become 8 to 10.
    const Range clamped(start, std::clamp<qint64>(range.end(), start, text.length()) - start);
    if (m_pattern->isPlainScan())
        return scanPlain(text, clamped, cancelled, visit);
    return runRegex(text, clamped, withGroups, cancelled, visit);
}

// Leaves the match's groups empty, even when the caller asked for them.
bool TextMatcher::scanPlain(const TextSnapshot &text, Range range, const Cancelled &cancelled,
                            const Visit &visit) {
    const QString &needle = m_pattern->string();
    const qint64 length = needle.size();
    if (length == 0 || length > range.length)
        return !cancelled();
    const char16_t probe = needle[m_probeIndex].unicode();
    const unsigned char probeByte = reinterpret_cast<const unsigned char *>(&probe)[0];
    const QStringView needleView(needle);
    qint64 nextAllowed = range.location; // matches never overlap
    qint64 chunkStart = range.location;
    bool stopped = false;
    bool wasCancelled = false;
    TextMatch match;
    text.forEachChunk(range, [&](QStringView chunk) {
        if (cancelled()) {
            wasCancelled = true;
            return false;
        }
        const auto *bytes = reinterpret_cast<const unsigned char *>(chunk.data());
        const qsizetype size = chunk.size() * 2;
        // Offsets into the chunk are in bytes, two a unit. The search starts where the probe of
        // the next allowed match would lie, or at the chunk's start if that place is already
        // behind.
        qsizetype from = std::max<qint64>(0, nextAllowed + m_probeIndex - chunkStart) * 2;
        while (from < size) {
            const void *found = std::memchr(bytes + from, probeByte, size_t(size - from));
            if (!found)
                break;
            const qsizetype byte = static_cast<const unsigned char *>(found) - bytes;
            // An odd offset is the second byte of a unit, not the byte the probe was chosen by.
            if (byte & 1) {
                from = byte + 1;
                continue;
            }
            from = byte + 2;
            const qsizetype unitIndex = byte / 2;
            // Only one byte has matched so far; units that differ in the other byte drop out here.
            if (chunk[unitIndex] != probe)
                continue;
            const qint64 candidate = chunkStart + unitIndex - m_probeIndex;
            if (candidate < nextAllowed || candidate + length > range.end())
                continue;
            // A needle may lie across chunks: with the probe at index 3 and found at unit 1 of a
            // chunk, the needle starts 2 units before it, so it is read from the text instead.
            const qsizetype inChunk = unitIndex - m_probeIndex;
            const bool equal = inChunk >= 0 && inChunk + length <= chunk.size()
                                   ? chunk.mid(inChunk, length) == needleView
                                   : text.substring(Range(candidate, length)) == needle;
            if (!equal)
                continue;
            match.range = Range(candidate, length);
            if (!visit(match)) {
                stopped = true;
                return false;
            }
            nextAllowed = candidate + length;
            // Jumps past the match just given: "aa" in "aaaa" is found at 0 and 2, not at 1.
            from = std::max<qsizetype>(from, (nextAllowed + m_probeIndex - chunkStart) * 2);
        }
        chunkStart += chunk.size();
        return true;
    });
    // A search the visitor ended counts as complete, even if it is cancelled by now.
    return !wasCancelled && (stopped || !cancelled());
}

bool TextMatcher::runRegex(const TextSnapshot &text, Range range, bool withGroups, const Cancelled &cancelled,
                           const Visit &visit) {
    if (!m_regex)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    UText *utext = nullptr;
    if (text.length() <= contiguousLimit) {
        // ICU matches a text held in one piece about twice as fast as one read through a provider.
        if (m_contiguousCapacity < text.length()) {
            m_contiguousCapacity = std::max<qint64>(text.length(), 64 * 1024);
            // The old contents need not be kept, since the whole text is copied in anew. It is the
            // whole text and not just the range so that ICU's offsets are the text's own.
            m_contiguous = std::make_unique_for_overwrite<char16_t[]>(size_t(m_contiguousCapacity));
        }
        char16_t *out = m_contiguous.get();
        text.forEachChunk(Range(0, text.length()), [&out](QStringView chunk) {
            out = std::copy(chunk.utf16(), chunk.utf16() + chunk.size(), out);
            return true;
        });
        // ICU reads the buffer in place, so it must not change until the text is closed.
        utext = utext_openUChars(nullptr, m_contiguous.get(), text.length(), &status);
    } else {
        utext = TextUText::open(nullptr, text, &status);
    }
    CallbackContext context{&cancelled};
    // ICU calls do nothing once the status holds a failure, so one check after the last of them is
    // enough.
    uregex_setUText(m_regex, utext, &status);
    uregex_setMatchCallback(m_regex, keepMatching, &context, &status);
    uregex_setFindProgressCallback(m_regex, keepFinding, &context, &status);
    // Must follow the setting of the text, which resets the region to the whole of it.
    uregex_setRegion64(m_regex, range.location, range.end(), &status);
    const int32_t groupCount = withGroups ? uregex_groupCount(m_regex, &status) : 0;
    bool result = U_SUCCESS(status);
    TextMatch match;
    while (result) {
        if (cancelled()) {
            result = false;
            break;
        }
        if (!uregex_findNext(m_regex, &status)) {
            // A callback that asked to stop ends the search as a failure.
            result = U_SUCCESS(status);
            break;
        }
        const qint64 begin = uregex_start64(m_regex, 0, &status);
        match.range = Range(begin, uregex_end64(m_regex, 0, &status) - begin);
        match.groups.clear();
        // ICU's count leaves out group 0, the whole match, hence the <=.
        for (int32_t group = 0; withGroups && group <= groupCount; ++group) {
            const qint64 groupStart = uregex_start64(m_regex, group, &status);
            match.groups.push_back(
                groupStart < 0 ? Range(Range::notFound, 0)
                               : Range(groupStart, uregex_end64(m_regex, group, &status) - groupStart));
        }
        if (U_FAILURE(status) || !visit(match))
            break;
    }
    // The matcher must not keep the text or the callback's context beyond this call.
    UErrorCode resetStatus = U_ZERO_ERROR;
    // Needs a status of its own: after a cancelled search the other one holds a failure, and these
    // calls would be skipped.
    uregex_setMatchCallback(m_regex, nullptr, nullptr, &resetStatus);
    uregex_setFindProgressCallback(m_regex, nullptr, nullptr, &resetStatus);
    uregex_setText(m_regex, u"", 0, &resetStatus);
    utext_close(utext);
    return result && !cancelled();
}
