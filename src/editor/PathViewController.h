#pragma once

#include "platform/ui/ViewController.h"

#include <QPointer>
#include <QUrl>

class PathControl;

// The path bar under an editor pane: a path control showing where the document's file lies. A
// click on one of its folders opens that folder with the workspace; a click on the file itself
// does nothing.
class PathViewController : public ViewController {
    Q_OBJECT
public:
    explicit PathViewController(QObject *parent = nullptr);

    // The root folder, shown until a document's file URL arrives.
    static const QUrl &defaultURL();
    static QString accessibilityLabel();

    // Loads the view on first use.
    PathControl *pathControl();
    // The control shows `url`: the one way the pane and the windows set it.
    virtual void updateURL(const QUrl &url);

public Q_SLOTS:
    void handleClick(QObject *sender = nullptr);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QPointer<PathControl> m_pathControl;
};
