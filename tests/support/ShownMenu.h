#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QMenu>
#include <QStringList>

// The titles a menu shows, as a screen reader reads them off the menu widget: mnemonic marks are
// gone, "&&" reads "&".
inline QStringList shownTitles(QMenu *menu) {
    QStringList titles;
    QAccessibleInterface *shown = QAccessible::queryAccessibleInterface(menu);
    for (int i = 0; shown && i < shown->childCount(); ++i)
        if (QAccessibleInterface *child = shown->child(i); child && child->role() != QAccessible::Separator)
            titles.append(child->text(QAccessible::Name));
    return titles;
}
