#pragma once

#include "output/CompareToolbar.h"
#include "platform/ui/WindowController.h"

#include <QPointer>

class CompareViewController;
class QComboBox;

// The compare window: the documents of the two sides are chosen in the toolbar's pop-ups, which
// list "No Document" and every open document in the sort order, and are built again when the sort
// order changes or a chosen document goes. Refresh reads both documents again.
class CompareWindowController final : public WindowController {
    Q_OBJECT

public:
    CompareToolbar *toolbar() const { return m_toolbar; }
    // The window's content view controller when it is one.
    CompareViewController *compareViewController() const;

    // The pop-ups' items, in order, and the actions they send.
    void buildDocumentMenus();
    void compareAChanged(int index);
    void compareBChanged(int index);
    Q_INVOKABLE void refresh(QObject *sender);

protected:
    void loadWindow() override;
    void windowDidLoad() override;

private:
    QPointer<CompareToolbar> m_toolbar;
};
