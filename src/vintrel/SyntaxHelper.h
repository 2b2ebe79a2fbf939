#pragma once

#include "vintrel/Syntax.h"
#include "vintrel/SyntaxInfo.h"
#include "vintrel/SyntaxType.h"

#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <vector>

class BasicTextView;

class SyntaxHelper {
public:
    // Reads the bundled definitions' index on another thread while the program starts, so that
    // the first document's colours do not wait for it.
    static void loadDefinitionsInBackground();
    // Every type in menu order (the plain type, then by section and name), with the extensions of
    // its definition's "*.ext" patterns; an extension claimed by several definitions stays only with
    // the one the library ranks first. Built once; main thread.
    static const std::vector<SyntaxInfo> &syntaxInfoArray();

    // The type of the definition the library picks for a file name by its patterns (exact names and
    // wildcards, by priority), else by the MIME types the name has; none when neither knows it.
    static std::optional<SyntaxType> syntaxTypeForFileName(const QString &fileName);

    // For a first line beginning "#!", "<?" or "%" (its terminator may be included); none for
    // any other line or an interpreter the list does not know.
    static std::optional<SyntaxType> determineSyntaxType(const QString &fromFirstLine);

    // The colouring object of a text view, the plain type included (it colours nothing, but
    // folding needs the object); none without a view. The caller makes it the view's delegate.
    static std::unique_ptr<Syntax> createClass(SyntaxType type, BasicTextView *textView);

    // Adds the default theme list, the current theme (0) and the first theme's font and colours,
    // leaving entries the table already has alone.
    static void addToDefaults(QVariantMap &defaults);
    // Copies the font and the thirteen colours of the current theme into the settings; any other
    // entry of the theme, and one of the wrong type (the font a string, a colour three or four
    // numbers), is left out. Does nothing when the theme list is not a list of
    // dictionaries or the current index lies outside it.
    static void insertCurrentTheme();
};
