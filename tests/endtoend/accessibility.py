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
