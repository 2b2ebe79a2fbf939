#pragma once

#include "platform/ui/ViewController.h"

class QComboBox;
class QLabel;
class QToolButton;

// The compare window's toolbar: a pop-up for each side's document, each under its label, and
// the Refresh item.
class CompareToolbar final : public ViewController {
    Q_OBJECT

public:
    QComboBox *popUpButtonA() const { return m_popUpButtonA; }
    QComboBox *popUpButtonB() const { return m_popUpButtonB; }
    QLabel *toolbarItemA() const { return m_toolbarItemA; }
    QLabel *toolbarItemB() const { return m_toolbarItemB; }
    QToolButton *refreshToolbarItem() const { return m_refreshToolbarItem; }

protected:
    void loadView() override;

private:
    QComboBox *m_popUpButtonA = nullptr;
    QComboBox *m_popUpButtonB = nullptr;
    QLabel *m_toolbarItemA = nullptr;
    QLabel *m_toolbarItemB = nullptr;
    QToolButton *m_refreshToolbarItem = nullptr;
};
