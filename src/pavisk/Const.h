#pragma once

#include "platform/core/LineTerminator.h"

#include <QChar>
#include <QString>

// The framework's own names and characters. The program adds its identifiers to this namespace
// in its own headers.
namespace Const {

// Separator between the parts of a window title ("Preview — name").
inline const QString separator = QStringLiteral(" \u2014 ");
inline const QString site = QStringLiteral("https://tervane.org/");
// Key under which a view's frame changes are observed.
inline const QString frame = QStringLiteral("frame");
// The attribute that marks folded text in a text storage; its value is a Boolean.
inline const QString textFoldingAttributeName = QStringLiteral("TervaneTextFolding");

// Keys of the snippet and command records.
namespace Key {
inline const QString name = QStringLiteral("name");
inline const QString text = QStringLiteral("text");
inline const QString inline_ = QStringLiteral("inline");
inline const QString suppressCommandResult = QStringLiteral("suppressCommandResult");
} // namespace Key

namespace PathComponent {
inline const QString documents = QStringLiteral("Documents");
} // namespace PathComponent

namespace KeyCode {
// Qt key code of the Tab key (Shift-Tab arrives as Qt::Key_Backtab).
inline constexpr int tab = 0x01000001;
} // namespace KeyCode

namespace UniChar {
inline constexpr char16_t tab = u'\t';
inline constexpr char16_t space = u' ';
inline constexpr char16_t period = u'.';
inline constexpr char16_t leftParenthesis = u'(';
inline constexpr char16_t rightParenthesis = u')';
inline constexpr char16_t leftSquareBracket = u'[';
inline constexpr char16_t rightSquareBracket = u']';
inline constexpr char16_t leftCurlyBracket = u'{';
inline constexpr char16_t rightCurlyBracket = u'}';
inline constexpr char16_t lessThan = u'<';
inline constexpr char16_t greaterThan = u'>';
inline constexpr char16_t noBreakSpace = u'\u00A0';

namespace LineEnding {
inline constexpr char16_t unix = LineTerminator::lineFeed;
inline constexpr char16_t cr = LineTerminator::carriageReturn;
inline constexpr char16_t nextLine = LineTerminator::nextLine;
inline constexpr char16_t lineSeparator = LineTerminator::lineSeparator;
inline constexpr char16_t paragraphSeparator = LineTerminator::paragraphSeparator;
} // namespace LineEnding
} // namespace UniChar

} // namespace Const
