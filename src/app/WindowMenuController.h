#pragma once

#include "platform/ui/MenuItemValidation.h"

#include <QObject>

// The Window menu's target: the merged-window switch, checked while "MergeAllWindows" is on and
// enabled only with two documents or more, none of whose windows is in full screen.
class WindowMenuController final : public QObject, public MenuItemValidation {
    Q_OBJECT

public:
    Q_INVOKABLE void mergeAllWindows(QObject *sender);

    bool validateMenuItem(MenuItem *item) override;
};
