#pragma once

#include <QString>

class Storyboard;

namespace Editor {

// Storyboard identifiers of the destinations of the editor pane's segues; the subsystems that
// make those controllers register them under these names.
namespace Destination {
inline const QString quickLook = QStringLiteral("QuickLook"); // a window controller
inline const QString hex = QStringLiteral("Hex");             // a view controller, shown as a sheet
inline const QString info = QStringLiteral("Info");           // a view controller, shown as a popover
inline const QString extra = QStringLiteral("Extra");         // a window controller
inline const QString goToLine = QStringLiteral("GoToLine");   // a view controller, shown as a sheet
inline const QString preview = QStringLiteral("Preview");     // a window controller
} // namespace Destination

// Registers the editor pane ("Text"), its status and path bars ("Status", "Path"), the panels it
// opens (information, hex view, go to line) and the pane's six segues.
void registerEditorControllers(Storyboard &storyboard);

} // namespace Editor
