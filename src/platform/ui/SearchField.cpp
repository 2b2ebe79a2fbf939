/*
 * Adds two buttons to a line edit: one that clears it and a leading one that pops up the recent
 * searches just below the field. A single QMenu is kept and refilled by recentsMenu() at each
 * opening, so changed searches and menu titles show the next time.
 */
#include "platform/ui/SearchField.h"

#include "platform/core/Localized.h"

#include <QAction>
#include <QMenu>
#include <QStyle>

SearchField::SearchField(QWidget *parent)
    : QLineEdit(parent)
    , m_menu(new QMenu(this)) {
    setClearButtonEnabled(true);
    // The field's buttons are named after their actions; Qt's clear action has no name of its own.
    if (auto *clear = findChild<QAction *>(QStringLiteral("_q_qlineeditclearaction")))
        clear->setText(LString("Clear"));
    QAction *button = addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), LeadingPosition);
    button->setText(m_template.recentSearches);
    connect(button, &QAction::triggered, this,
            [this] { recentsMenu()->popup(mapToGlobal(QPoint(0, height()))); });
}

QMenu *SearchField::recentsMenu() {
    // Deletes the items of the last filling, and their connections with them.
    m_menu->clear();
    if (m_recentSearches.isEmpty()) {
        m_menu->addAction(m_template.noSavedSearches)->setEnabled(false);
        return m_menu;
    }
    m_menu->addAction(m_template.recentSearches)->setEnabled(false);
    // A single & would mark a shortcut letter, so "R&D" goes into the menu as "R&&D"; the field
    // gets the unescaped text.
    for (const QString &search : m_recentSearches)
        connect(m_menu->addAction(QString(search).replace(QLatin1Char('&'), QStringLiteral("&&"))),
                &QAction::triggered, this, [this, search] { setText(search); });
    m_menu->addSeparator();
    connect(m_menu->addAction(m_template.clearRecentSearches), &QAction::triggered, this,
            [this] { m_recentSearches.clear(); });
    return m_menu;
}
