/*
 * Names the settings keys once, so that code reading a setting and code writing it use the same
 * string. The nested namespaces group the constants for the compiler only: the stored keys are
 * flat strings, so each must be unique across the program, whatever namespace its constant is in.
 * Renaming a constant is harmless to stored settings, but changing its string cuts the program off
 * from the value already saved under the old one. The constants are inline, so all source files
 * including the header share one object for each key.
 */
#pragma once

#include "pavisk/Prefs.h"

#include <QString>

// The program's settings keys, added to the framework's.
namespace Prefs {

namespace Print {
// The constant's name leaves out what the namespace says, while the string carries it:
// Print::header is stored as "PrintHeader".
inline const QString header = QStringLiteral("PrintHeader");
inline const QString syntaxColours = QStringLiteral("PrintSyntaxColours");
inline const QString onlySelection = QStringLiteral("OnlyPrintSelection");
// This string has no "Print" in it, so "MarginsMin" is taken for the whole program, not just for
// printing.
inline const QString marginsMin = QStringLiteral("MarginsMin");
inline const QString font = QStringLiteral("PrintFont");
inline const QString lineNumbers = QStringLiteral("PrintLineNumbers");
} // namespace Print

namespace AdvancedFind {
// The group's name is the ending of this key and the next two, but the beginning of the two after
// them; a key cannot be built from group and constant name.
inline const QString ignoreCase = QStringLiteral("IgnoreCaseAdvancedFind");
inline const QString useRegularExpressions = QStringLiteral("UseRegularExpressionsAdvancedFind");
inline const QString onlyInSelection = QStringLiteral("OnlyInSelectionAdvancedFind");
inline const QString searchScope = QStringLiteral("AdvancedFindSearchScope");
inline const QString folderBookmark = QStringLiteral("AdvancedFindFolderBookmark");
} // namespace AdvancedFind

namespace Spelling {
// In this group and the next, constant and string differ only in the first letter's case.
inline const QString automaticSpellingCorrection = QStringLiteral("AutomaticSpellingCorrection");
inline const QString continuousSpellChecking = QStringLiteral("ContinuousSpellChecking");
inline const QString grammarChecking = QStringLiteral("GrammarChecking");
} // namespace Spelling

namespace Substitution {
inline const QString automaticDashSubstitution = QStringLiteral("AutomaticDashSubstitution");
inline const QString automaticDataDetection = QStringLiteral("AutomaticDataDetection");
inline const QString automaticLinkDetection = QStringLiteral("AutomaticLinkDetection");
inline const QString automaticQuoteSubstitution = QStringLiteral("AutomaticQuoteSubstitution");
inline const QString automaticTextReplacement = QStringLiteral("AutomaticTextReplacement");
inline const QString smartInsertDelete = QStringLiteral("SmartInsertDelete");
} // namespace Substitution

namespace StatusBar {
// Only these two sit in the group; the key that shows the status bar is Prefs::showStatusBar
// below.
inline const QString position = QStringLiteral("StatusBarPosition");
inline const QString words = QStringLiteral("StatusBarWords");
} // namespace StatusBar

namespace Indent {
inline const QString newLinesAutomatically = QStringLiteral("IndentNewLinesAutomatically");
inline const QString withSpaces = QStringLiteral("IndentWithSpaces");
} // namespace Indent

inline const QString showSidebar = QStringLiteral("ShowSidebar");
inline const QString showTabBar = QStringLiteral("ShowTabBar");
inline const QString showInvisibleCharacters = QStringLiteral("ShowInvisibleCharacters");
inline const QString showStatusBar = QStringLiteral("ShowStatusBar");
inline const QString showPathBar = QStringLiteral("ShowPathBar");
// Not registered: reads false until first flipped.
inline const QString showPageGuide = QStringLiteral("ShowPageGuide");
inline const QString lineWrap = QStringLiteral("LineWrap");
inline const QString snippets = QStringLiteral("Snippets");
inline const QString commands = QStringLiteral("Commands");
inline const QString multiTouchGestures = QStringLiteral("MultiTouchGestures");
inline const QString tabWidth = QStringLiteral("TabWidth");
// A separate key from showPageGuide, although its string begins with the whole of that one; look
// keys up by the full string, not by a prefix.
inline const QString showPageGuideAtColumn = QStringLiteral("ShowPageGuideAtColumn");
// Syntax name to the user's list of file-name extensions.
inline const QString syntaxExtensions = QStringLiteral("SyntaxExtensions");
inline const QString alwaysUseTextEncoding = QStringLiteral("AlwaysUseTextEncoding");
inline const QString encodingsPopUp = QStringLiteral("EncodingsPopUp");
inline const QString autoSave = QStringLiteral("AutoSave");
inline const QString runText = QStringLiteral("RunText");
inline const QString utf8WithBOM = QStringLiteral("UTF8WithBOM");
inline const QString convertLineEndings = QStringLiteral("ConvertLineEndings");
inline const QString lineEndings = QStringLiteral("LineEndings");
inline const QString sortDocuments = QStringLiteral("SortDocuments");
inline const QString alwaysUseFileNameExtension = QStringLiteral("AlwaysUseFileNameExtension");
inline const QString fileNameExtension = QStringLiteral("FileNameExtension");
// The merged-window mode. The document controller reads it at each operation, so no copy of it has
// to be kept up to date.
inline const QString mergeAllWindows = QStringLiteral("MergeAllWindows");
// Counts only while mergeAllWindows is off: showDocumentWindow asks for it in the unmerged branch
// alone, and only when its caller wants a swap.
inline const QString swapWindows = QStringLiteral("SwapWindows");
inline const QString syncKeyValue = QStringLiteral("SyncKeyValue");
// The folder the key-value store keeps its files in; not registered (a folder of the data folder).
inline const QString syncFolder = QStringLiteral("SyncFolder");
inline const QString tabCloseButton = QStringLiteral("TabCloseButton");
inline const QString preferencesTab = QStringLiteral("PreferencesTab");
// Asked at the end of start-up: when on and nothing is open, one untitled document opens.
inline const QString openUntitled = QStringLiteral("OpenUntitled");
inline const QString extraFrameString = QStringLiteral("ExtraFrameString");
// The address of the release feed the update check reads; not registered: no feed, no check.
inline const QString releaseFeed = QStringLiteral("ReleaseFeed");

} // namespace Prefs
