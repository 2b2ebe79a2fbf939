#include "support/FieldFades.h"

#include "support/TurnPump.h"

#include <QAction>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Qt names the action behind a line edit's clear button so.
constexpr char clearActionName[] = "_q_qlineeditclearaction";

bool clearButtonsSettled(QWidget *root) {
    for (QLineEdit *field : root->findChildren<QLineEdit *>()) {
        for (QToolButton *button : field->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!button->defaultAction() || button->defaultAction()->objectName() != clearActionName)
                continue;
            const double wanted = field->text().isEmpty() ? 0.0 : 1.0;
            if (button->property("opacity").toDouble() != wanted)
                return false;
        }
    }
    return true;
}

} // namespace

void finishFieldFades(QWidget *root) {
    if (!root)
        return;
    turnUntil([root] { return clearButtonsSettled(root); });
    // The fade's last step stops it and posts its deletion.
    pumpTurns(1);
}
