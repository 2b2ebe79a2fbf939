#pragma once

#include <QObject>

// The Help menu's target: the help pages and the web site open in the desktop's browser, the
// support mail in its mail program. Always enabled.
class HelpMenuController final : public QObject {
    Q_OBJECT

public:
    Q_INVOKABLE void help(QObject *sender);
    Q_INVOKABLE void site(QObject *sender);
    Q_INVOKABLE void mailSupport(QObject *sender);
};
