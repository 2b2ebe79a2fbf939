#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QListWidgetItem;
class Toolbar;

// The toolbar's customisation palette: the items its delegate allows, in the delegate's order,
// beside the toolbar's items, which the user adds to (a button, a double-click), removes from,
// reorders (buttons or dragging) and resets to the default set. Spaces and separators may be
// added any number of times, every other item once. Done hands the list back to the toolbar.
class ToolbarCustomizationPalette final : public QDialog {
    Q_OBJECT

public:
    ToolbarCustomizationPalette(Toolbar &toolbar, QWidget *parent);

    QStringList allowedIdentifiers() const;
    QStringList itemIdentifiers() const;

    void addAllowedItem(int row);
    void removeItem(int row);
    void moveItem(int row, int by);
    void useDefaultSet();

private:
    QListWidgetItem *entry(const QString &identifier) const;
    void setItems(const QStringList &identifiers);
    void updateButtons();

    Toolbar &m_toolbar;
    QListWidget *m_allowed;
    QListWidget *m_items;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_up = nullptr;
    QPushButton *m_down = nullptr;
};
