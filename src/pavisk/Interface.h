#pragma once

#include <QImage>
#include <QUrl>
#include <optional>

namespace Interface {

// The Quick Look image of a local file at width × height points: a page with the beginning of
// the file's text laid out in the editor font ("TextFont"), top left first. None for a file that
// cannot be read or does not look like text. Any thread; reads at most the first few kilobytes.
std::optional<QImage> quickLookImageURL(const QUrl &url, int width, int height);

} // namespace Interface
