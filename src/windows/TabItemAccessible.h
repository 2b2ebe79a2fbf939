#pragma once

#include <QAccessibleWidget>

class TabItemView;

// What assistive technology sees of a tab of the tab strip: a page tab named after its document,
// selected when it is the tab of the window's own document, whose press action brings the
// document's window forward as a click does.
class TabItemAccessible final : public QAccessibleWidget {
public:
    explicit TabItemAccessible(TabItemView *tab);

    // The accessibility factory that gives every tab this interface; installed by the tab.
    static QAccessibleInterface *create(const QString &className, QObject *object);

    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    TabItemView *tab() const;
};
