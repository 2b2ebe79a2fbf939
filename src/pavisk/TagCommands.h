#pragma once

#include "pavisk/TextEdit.h"

#include <QString>
#include <QStringView>
#include <optional>

// Markup commands for XML and HTML text.
namespace TagCommands {

// Replaces the selection (or inserts at the caret) with the closing tag of the innermost element
// left open before it, and puts the caret behind that tag. Comments, CDATA, processing
// instructions, declarations, self-closing tags and HTML's void elements open nothing; a closing
// tag closes its element and every element opened inside it. Nothing when no element is open.
// Linear in the text before the selection.
inline constexpr TextRegion closeTagRegion = TextRegion::upToSelectionEnd;
std::optional<TextEdit> closeTag(QStringView region, Range selection);

// Wraps the selection in an empty tag pair, "<>" + selection + "</>", and puts the caret inside
// the opening tag to type its name; with no selection it inserts "<></>".
inline constexpr TextRegion newTagRegion = TextRegion::selection;
std::optional<TextEdit> newTag(QStringView region, Range selection);

// Escapes & < > " ' of the selection as XML entities and selects the result; nothing without a
// selection or when nothing needs escaping.
inline constexpr TextRegion prepareForXMLRegion = TextRegion::selection;
std::optional<TextEdit> prepareForXML(QStringView region, Range selection);

} // namespace TagCommands
