#pragma once

#include "vintrel/SyntaxInfo.h"
#include "vintrel/SyntaxType.h"

#include <QCache>
#include <QString>
#include <QUrl>
#include <optional>
#include <vector>

// Which syntax a document's text is coloured as: the first line of a file without extension, the
// manual choice, the built-in extension table (exact case), the cache of earlier finds in the
// user's extension lists, those lists where the user changed them, then the colouring library's
// own choice for the file name; the plain type when nothing applies.
class SyntaxDetection {
public:
    struct Input {
        // False without an editor pane or with an empty text: the plain type.
        bool hasText = false;
        QUrl fileURL;
        // The text's first line with its terminator; only read for a file without extension.
        QString firstLine;
        std::optional<QString> manuallySetSyntaxName;
    };
    // Maps an extension to the raw value of the type the syntax list gave for it.
    using Cache = QCache<QString, QString>;

    static SyntaxType detect(const Input &input, const std::vector<SyntaxInfo> &syntaxArray, Cache &cache);
    // The extension as the file name gives it: after the last dot, none for a name that starts
    // with its only dot.
    static QString pathExtension(const QUrl &url);
    // `extensions` holds each extension between dots.
    static bool matchesSyntaxExtension(const QString &extensions, const QString &extension);
};
