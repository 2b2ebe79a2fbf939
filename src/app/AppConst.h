#pragma once

#include "pavisk/Const.h"

#include <QString>

// The program's identifiers, added to the framework's constant names.
namespace Const {

// Identifiers of table cell views.
namespace Identifier {
// The row cell of the document sidebar and of the snippet and command lists.
inline const QString dataCell = QStringLiteral("DataCell");
inline const QString findResult = QStringLiteral("FindResultIdentifier");
inline const QString findResultGroup = QStringLiteral("FindResultGroupIdentifier");
} // namespace Identifier

// Identifiers of the document window's toolbar items.
namespace Toolbar {
inline const QString advancedFind = QStringLiteral("AdvancedFindToolbarItem");
inline const QString close = QStringLiteral("CloseToolbarItem");
inline const QString functions = QStringLiteral("FunctionsToolbarItem");
inline const QString info = QStringLiteral("InfoToolbarItem");
inline const QString new_ = QStringLiteral("NewToolbarItem");
inline const QString open = QStringLiteral("OpenToolbarItem");
inline const QString preview = QStringLiteral("PreviewToolbarItem");
inline const QString quickLook = QStringLiteral("QuickLookToolbarItem");
inline const QString save = QStringLiteral("SaveToolbarItem");
inline const QString share = QStringLiteral("ShareToolbarItem");
inline const QString sidebar = QStringLiteral("SidebarToolbarItem");
inline const QString tabBar = QStringLiteral("TabBarToolbarItem");
} // namespace Toolbar

// Keys of a document window's restorable state.
namespace Restore {
// The manually chosen syntax name.
inline const QString syntaxName = QStringLiteral("syntaxName");
// The selection as a range string.
inline const QString selectedRange = QStringLiteral("selectedRange");
// The visible origin as a point string.
inline const QString scrollPoint = QStringLiteral("scrollPoint");
} // namespace Restore

namespace Image {
// The close button of a tab.
inline const QString closeButton = QStringLiteral("CloseButton");
// The icon of a document without one of its own.
inline const QString documentIcon = QStringLiteral("DocumentIcon");

// Images of the toolbar items.
namespace Toolbar {
inline const QString advancedFind = QStringLiteral("ToolbarAdvancedFind");
inline const QString close = QStringLiteral("ToolbarClose");
inline const QString functions = QStringLiteral("ToolbarFunctions");
inline const QString info = QStringLiteral("ToolbarInfo");
inline const QString new_ = QStringLiteral("ToolbarNew");
inline const QString open = QStringLiteral("ToolbarOpen");
inline const QString preview = QStringLiteral("ToolbarPreview");
inline const QString save = QStringLiteral("ToolbarSave");
inline const QString sidebar = QStringLiteral("ToolbarSidebar");
inline const QString tabBar = QStringLiteral("ToolbarTabBar");
} // namespace Toolbar
} // namespace Image

// Identifiers of the controllers of the storyboard "Main".
namespace Storyboard {
inline const QString find = QStringLiteral("Find");
inline const QString commands = QStringLiteral("Commands");
inline const QString snippets = QStringLiteral("Snippets");
inline const QString document = QStringLiteral("Document");
// The window shown while no document is open.
inline const QString noDocument = QStringLiteral("NoDocument");
inline const QString print = QStringLiteral("Print");
inline const QString tab = QStringLiteral("Tab");
inline const QString text = QStringLiteral("Text");
inline const QString status = QStringLiteral("Status");
inline const QString path = QStringLiteral("Path");
inline const QString preferences = QStringLiteral("Preferences");
} // namespace Storyboard

// File in the user's library folder, deleted when merged windows are split again.
inline const QString securityBookmarks = QStringLiteral("SecurityBookmarks");
// Settings key under which the document window's split view saves its subview frames; only read.
inline const QString mainSplitViewFrames = QStringLiteral("NSSplitView Subview Frames MainSplitView");

} // namespace Const
