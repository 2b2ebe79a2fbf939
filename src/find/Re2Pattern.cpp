#include "find/Re2Pattern.h"

#include "platform/encoding/Utf8.h"

#include <cctype>
#include <cstring>
#include <string>
#include <re2/re2.h>

namespace {

bool isAsciiPunctuation(char c) {
    return c > 0x20 && c < 0x7F && !std::isalnum(static_cast<unsigned char>(c));
}

// Escapes that mean the same in both engines on a suiting text. Letters outside this list are
// ICU's own (\A \Z \G \Q \p \x \u \N \X \R …) or back references (digits).
bool isSharedEscape(char c) {
    return std::strchr("dDwWsSbBtnrfv", c) != nullptr || isAsciiPunctuation(c);
}

bool isSharedClassEscape(char c) {
    return std::strchr("dDwWsStnrfv", c) != nullptr || isAsciiPunctuation(c);
}

// A character class from just after its '[' to its ']' (at `i` on return), or false.
bool readClass(const std::string &p, size_t &i) {
    if (i < p.size() && p[i] == '^')
        ++i;
    // A ']' or '[' first, nested sets and ICU's set operations read differently in the two.
    if (i < p.size() && (p[i] == ']' || p[i] == '['))
        return false;
    for (; i < p.size(); ++i) {
        const char c = p[i];
        if (c == ']')
            return true;
        if (c == '[' || (c == '&' && i + 1 < p.size() && p[i + 1] == '&') ||
            (c == '-' && i + 1 < p.size() && p[i + 1] == '-'))
            return false;
        if (c == '\\') {
            if (++i >= p.size() || !isSharedClassEscape(p[i]))
                return false;
        }
    }
    return false;
}

// A repeat count after '{' up to its '}' (at `i` on return): {n}, {n,} or {n,m}.
bool readCount(const std::string &p, size_t &i) {
    const size_t start = i;
    while (i < p.size() && std::isdigit(static_cast<unsigned char>(p[i])))
        ++i;
    if (i == start)
        return false;
    if (i < p.size() && p[i] == ',') {
        ++i;
        while (i < p.size() && std::isdigit(static_cast<unsigned char>(p[i])))
            ++i;
    }
    return i < p.size() && p[i] == '}';
}

} // namespace

bool Re2Pattern::isOfSharedGrammar(const QString &pattern, bool *caret) {
    if (caret)
        *caret = false;
    for (const QChar c : pattern)
        if (c.unicode() >= 0x80 || c.unicode() < 0x20)
            return false;
    const std::string p = pattern.toStdString();
    int depth = 0;
    bool canRepeat = false; // an atom stands before: a repeat may follow
    for (size_t i = 0; i < p.size(); ++i) {
        const char c = p[i];
        switch (c) {
        case '\\':
            if (++i >= p.size() || !isSharedEscape(p[i]))
                return false;
            canRepeat = std::strchr("bB", p[i]) == nullptr;
            break;
        case '[':
            ++i;
            if (!readClass(p, i))
                return false;
            canRepeat = true;
            break;
        case '(':
            if (i + 1 < p.size() && p[i + 1] == '?') {
                if (i + 2 >= p.size() || p[i + 2] != ':')
                    return false;
                i += 2;
            }
            ++depth;
            canRepeat = false;
            break;
        case ')':
            if (--depth < 0)
                return false;
            canRepeat = true;
            break;
        case '*':
        case '+':
        case '?':
        case '{':
            if (!canRepeat)
                return false;
            if (c == '{') {
                ++i;
                if (!readCount(p, i))
                    return false;
            }
            // A lazy repeat means the same; a possessive one, or a repeat of a repeat, does not.
            if (i + 1 < p.size() && p[i + 1] == '?')
                ++i;
            if (i + 1 < p.size() && std::strchr("*+?{", p[i + 1]))
                return false;
            canRepeat = false;
            break;
        case '}':
        case ']':
            return false;
        case '^':
            if (caret)
                *caret = true;
            canRepeat = false;
            break;
        case '|':
        case '$':
            canRepeat = false;
            break;
        default:
            canRepeat = true;
            break;
        }
    }
    return depth == 0;
}

std::shared_ptr<const Re2Pattern> Re2Pattern::make(const QString &pattern, bool ignoreCase) {
    bool caret = false;
    if (!isOfSharedGrammar(pattern, &caret))
        return nullptr;
    RE2::Options options;
    options.set_encoding(RE2::Options::EncodingLatin1);
    options.set_posix_syntax(false);
    options.set_case_sensitive(!ignoreCase);
    options.set_log_errors(false);
    options.set_max_mem(64 << 20);
    // ^ and $ at every line, as the find window's expressions are.
    auto regex = std::make_unique<RE2>("(?m)" + pattern.toStdString(), options);
    if (!regex->ok())
        return nullptr;
    return std::shared_ptr<const Re2Pattern>(new Re2Pattern(std::move(regex), caret));
}

Re2Pattern::Re2Pattern(std::unique_ptr<re2::RE2> regex, bool hasCaret)
    : m_regex(std::move(regex))
    , m_hasCaret(hasCaret) {}

Re2Pattern::~Re2Pattern() = default;

bool Re2Pattern::suits(const QByteArray &text) const {
    const char *data = text.constData();
    const qsizetype size = text.size();
    if (m_hasCaret && text.endsWith('\n'))
        return false;
    return Utf8::asciiPrefixLength(data, size) == size && !std::memchr(data, '\r', size_t(size)) &&
           !std::memchr(data, '\v', size_t(size)) && !std::memchr(data, '\f', size_t(size));
}

std::optional<std::vector<Range>> Re2Pattern::matches(const QByteArray &text,
                                                      const std::function<bool()> &cancelled) const {
    std::vector<Range> found;
    const re2::StringPiece whole(text.constData(), size_t(text.size()));
    size_t position = 0;
    re2::StringPiece match;
    while (position <= whole.size()) {
        if (cancelled())
            return std::nullopt;
        if (!m_regex->Match(whole, position, whole.size(), RE2::UNANCHORED, &match, 1))
            break;
        const size_t start = size_t(match.data() - whole.data());
        const size_t end = start + match.size();
        found.emplace_back(qint64(start), qint64(match.size()));
        position = end == start ? end + 1 : end;
    }
    return found;
}
