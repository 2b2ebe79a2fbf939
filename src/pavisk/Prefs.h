#pragma once

#include <QString>

// User-defaults keys of the framework. The program adds its own keys to this namespace.
namespace Prefs {

inline const QString textFont = QStringLiteral("TextFont");
inline const QString currentTheme = QStringLiteral("CurrentTheme");
inline const QString themes = QStringLiteral("Themes");
inline const QString showSyntaxColors = QStringLiteral("ShowSyntaxColors");
inline const QString showLineNumbers = QStringLiteral("ShowLineNumbers");
inline const QString highlightLine = QStringLiteral("HighlightLine");
inline const QString threadSyntax = QStringLiteral("ThreadSyntax");

namespace Complete {
inline const QString autoAfterDelay = QStringLiteral("CompleteAutoAfterDelay");
inline const QString suggestAutomatically = QStringLiteral("CompleteSuggestAutomatically");
inline const QString includeStandardWords = QStringLiteral("CompleteIncludeStandardWords");
} // namespace Complete

// The thirteen colours of a theme, each stored as an array of four numbers (red, green, blue, alpha in 0...1).
namespace Color {
inline const QString command = QStringLiteral("CommandColor");
inline const QString comment = QStringLiteral("CommentColor");
inline const QString instruction = QStringLiteral("InstructionColor");
inline const QString keyword = QStringLiteral("KeywordColor");
inline const QString api = QStringLiteral("APIColor");
inline const QString variable = QStringLiteral("VariableColor");
inline const QString string = QStringLiteral("StringColor");
inline const QString attribute = QStringLiteral("AttributeColor");
inline const QString background = QStringLiteral("BackgroundColor");
inline const QString text = QStringLiteral("TextColor");
inline const QString invisibleText = QStringLiteral("InvisibleTextColor");
inline const QString selectedText = QStringLiteral("SelectedTextColor");
inline const QString highlightLine = QStringLiteral("HighlightLineColor");
} // namespace Color

} // namespace Prefs
