"""What the end-to-end checks share to read the editor over the accessibility bus (AT-SPI)."""
import sys
import time

import pyatspi


def find(root, test, depth=0, limit=40):
    """The first accessible at or below root, at most limit levels down, that passes test, depth first."""
    if root is None or depth > limit:
        return None
    try:
        if test(root):
            return root
        for i in range(root.childCount):
            found = find(root.getChildAtIndex(i), test, depth + 1, limit)
            if found is not None:
                return found
    except Exception:
        return None
    return None


def editor():
    """The editor's application on the bus, waiting up to 10 s for it."""
    for _ in range(100):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name.lower() == 'tervane':
                return app
        time.sleep(0.1)
    sys.exit('the editor is not on the accessibility bus')


def press(item):
    """Runs the accessible's first action: a menu item is chosen, a menu opens."""
    item.queryAction().doAction(0)


def owner(item):
    """The menu item whose submenu holds item (the toolkit puts the submenu itself between them)."""
    a = item.parent
    while a is not None and a.getRole() != pyatspi.ROLE_MENU_ITEM:
        a = a.parent
    return a


def items(item):
    """The menu items below item, in order, through the submenus between."""
    found = []

    def collect(a):
        for i in range(a.childCount):
            child = a.getChildAtIndex(i)
            if child.getRole() == pyatspi.ROLE_MENU_ITEM:
                found.append(child)
            else:
                collect(child)
    collect(item)
    return found


def menu_item(app, name, within=None):
    """The menu item called name (in the submenu of the item called within), waiting up to 5 s."""
    for _ in range(50):
        item = find(app, lambda a: a.getRole() == pyatspi.ROLE_MENU_ITEM and a.name == name and
                    (within is None or (owner(a) is not None and owner(a).name == within)))
        if item is not None:
            return item
        time.sleep(0.1)
    sys.exit('no menu item ' + name)
