#pragma once

#include "platform/ui/MenuItemValidation.h"

#include <QObject>

// The Edit menu's target: line selection in the current text view, and the advanced find window,
// which is enabled even without a document.
class EditMenuController final : public QObject, public MenuItemValidation {
    Q_OBJECT

public:
    Q_INVOKABLE void selectLine(QObject *sender);
    Q_INVOKABLE void selectMore(QObject *sender);
    // Brings the one find window forward, made from the storyboard when there is none yet.
    Q_INVOKABLE void advancedFindAndReplace(QObject *sender);

    bool validateMenuItem(MenuItem *item) override;
};
