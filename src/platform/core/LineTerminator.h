#pragma once

// The characters that end a line or a paragraph. CR followed by LF is one terminator of two units.
namespace LineTerminator {
inline constexpr char16_t lineFeed = u'\n';
inline constexpr char16_t carriageReturn = u'\r';
inline constexpr char16_t nextLine = u'\u0085';
inline constexpr char16_t lineSeparator = u'\u2028';
inline constexpr char16_t paragraphSeparator = u'\u2029';

// Which terminators a lookup honours: lines end at all of them, paragraphs only at LF, CR, CRLF and
// U+2029 (NEL and U+2028 break a line inside a paragraph).
enum class Kind { line, paragraph };

constexpr bool isParagraphTerminator(char16_t unit) noexcept {
    return unit == lineFeed || unit == carriageReturn || unit == paragraphSeparator;
}
constexpr bool isLineTerminator(char16_t unit) noexcept {
    return isParagraphTerminator(unit) || unit == nextLine || unit == lineSeparator;
}
constexpr bool isTerminator(Kind kind, char16_t unit) noexcept {
    return kind == Kind::line ? isLineTerminator(unit) : isParagraphTerminator(unit);
}
} // namespace LineTerminator
