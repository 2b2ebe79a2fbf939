#pragma once

#include <QLineEdit>
#include <QStringList>

class QMenu;

// A text field for search strings with a menu of the recent searches behind its leading button.
// The menu is built from a template of three titles, which the owner may localise: a header over
// the searches, the item that clears them, and the item shown when there are none. Choosing a
// recent search puts it into the field. Main thread only.
class SearchField final : public QLineEdit {
    Q_OBJECT

public:
    struct MenuTemplate {
        QString recentSearches = QStringLiteral("Recent Searches");
        QString clearRecentSearches = QStringLiteral("Clear Recent Searches");
        QString noSavedSearches = QStringLiteral("No saved searches");
    };

    explicit SearchField(QWidget *parent = nullptr);

    QStringList recentSearches() const { return m_recentSearches; }
    void setRecentSearches(const QStringList &searches) { m_recentSearches = searches; }

    MenuTemplate &searchMenuTemplate() { return m_template; }
    // The menu as it shows now, rebuilt from the recent searches.
    QMenu *recentsMenu();

private:
    QStringList m_recentSearches;
    MenuTemplate m_template;
    QMenu *m_menu;
};
