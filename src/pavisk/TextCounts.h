#pragma once

#include <QLocale>
#include <QStringView>

// Counts over a whole string; each is linear in its length and meant for background work or for
// one selection, never per keystroke on a whole document.
namespace TextCounts {

// Words by the locale's word breaking (ICU): runs of letters, digits, kana or ideographs, so
// "don't" and "3.14" are one word each and punctuation is none.
qint64 wordCount(QStringView text, const QLocale &locale = QLocale());

// User-perceived characters: extended grapheme clusters ("e" + combining accent, a flag, CRLF
// each count once).
qint64 characterCount(QStringView text);

// The UTF-16 length of the first `characters` characters of `text` (all of it when it has no
// more), so that a cut never splits a surrogate pair or a combining sequence.
qsizetype lengthOfCharacters(QStringView text, qint64 characters);

// A byte count as file sizes are shown: decimal units ("12 bytes", "1.2 MB").
QString fileByteCount(qint64 bytes);

} // namespace TextCounts
