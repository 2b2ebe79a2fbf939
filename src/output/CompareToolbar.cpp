/*
 * Makes the toolbar's controls and lays them out in one grid; the accessors return null until
 * loadView has run, and the labels and pop-ups start without text or items.
 */
#include "output/CompareToolbar.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

void CompareToolbar::loadView() {
    auto *bar = new QWidget;
    auto *layout = new QGridLayout(bar);
    m_popUpButtonA = new QComboBox(bar);
    m_popUpButtonB = new QComboBox(bar);
    m_toolbarItemA = new QLabel(bar);
    m_toolbarItemB = new QLabel(bar);
    m_refreshToolbarItem = new QToolButton(bar);
    for (QComboBox *popUp : {m_popUpButtonA, m_popUpButtonB}) {
        popUp->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        popUp->setMinimumContentsLength(20);
    }
    for (QLabel *label : {m_toolbarItemA, m_toolbarItemB})
        label->setAlignment(Qt::AlignHCenter);
    layout->addWidget(m_popUpButtonA, 0, 0);
    layout->addWidget(m_toolbarItemA, 1, 0);
    // Empty columns 1 and 3 share the spare width equally, which keeps Refresh between the two
    // pop-ups.
    layout->setColumnStretch(1, 1);
    layout->addWidget(m_refreshToolbarItem, 0, 2, 2, 1);
    layout->setColumnStretch(3, 1);
    layout->addWidget(m_popUpButtonB, 0, 4);
    layout->addWidget(m_toolbarItemB, 1, 4);
    setView(bar);
}
