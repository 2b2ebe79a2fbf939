#pragma once

#include <QString>

// Names posted on the default notification centre.
namespace Notification {
// Object: the document, after a save and when its file URL changes.
inline const QString documentSaved = QStringLiteral("TervaneDocumentSaved");
// Object: the document whose file URL changed.
inline const QString urlChanged = QStringLiteral("TervaneURLChanged");
// The sort order of the document lists changed.
inline const QString documentsChanged = QStringLiteral("TervaneDocumentsChanged");
// Object: the editor pane whose available width changed.
inline const QString widthChanged = QStringLiteral("TervaneWidthChanged");
// The application became or stopped being active.
inline const QString appFocusChanged = QStringLiteral("TervaneAppFocusChanged");
// Another document window became key or windows swapped places.
inline const QString tabFocusChanged = QStringLiteral("TervaneTabFocusChanged");
// Syntax colouring and current-line highlighting were switched.
inline const QString turnOnSyntaxColors = QStringLiteral("TervaneTurnOnSyntaxColors");
inline const QString removeAllColors = QStringLiteral("TervaneRemoveAllColors");
inline const QString turnOnHighlightLine = QStringLiteral("TervaneTurnOnHighlightLine");
inline const QString resetHighlightLine = QStringLiteral("TervaneResetHighlightLine");
} // namespace Notification
