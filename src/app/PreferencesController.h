#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <memory>
#include <optional>

class KeyValueStore;

// Prepares the standard user defaults at start-up and keeps three kinds of settings consistent
// afterwards: the current theme's values in the font and colour keys (and their changes written
// back into the theme list), the snippet and command lists seeded from the program's resources,
// and, when "SyncKeyValue" is on at start-up, the snippet, command and theme lists mirrored with
// the key-value store. One instance for the life of the process; main thread.
class PreferencesController final : public QObject {
    Q_OBJECT

public:
    static PreferencesController &shared();
    ~PreferencesController() override;

    static inline const QString defaultSnippetsResource = QStringLiteral(":/tervane/DefaultSnippets.json");
    static inline const QString defaultCommandsResource = QStringLiteral(":/tervane/DefaultCommands.json");

    // Registers the whole defaults table with the standard user defaults in one call. Registered
    // values are fall-backs only; values the user stored are never touched. The first call then
    // applies the current theme, starts the key-value sync when it is on, observes the theme's
    // keys and, 0.05 s later, seeds the snippets and commands.
    void setDefaults();

    // False only while a theme is being copied into the defaults, so that the copy is not written
    // back into the theme list.
    bool shouldResaveTheme = true;

    // The store to mirror with; none: no sync. Given before setDefaults.
    KeyValueStore *keyValueStore() const { return m_keyValueStore.get(); }
    void setKeyValueStore(std::unique_ptr<KeyValueStore> store);

    // Copies the current theme's font and thirteen colours into the defaults (entries of another
    // type or under other keys are skipped), without writing it back.
    void insertCurrentTheme();
    // Fills "Snippets" and "Commands" from the resources when absent (an empty list stays).
    void insertDefaultData();
    // When "SyncKeyValue" is on: listens to the store, takes the lists it holds that differ from
    // the local ones, and observes the three lists.
    void initializeKeyValueStore();
    // The observations of the three mirrored lists.
    void observeValues();
    void removeValuesObserver();
    // A change from outside: `information` as KeyValueStore describes it.
    void updatedKeyValueStoreItems(const QVariantMap &information);

private:
    PreferencesController() = default;

    static QVariantMap defaultsTable();
    // Runs after each write of an observed key.
    void observeValueForKeyPath(const QString &keyPath);
    // The theme list and the current index when the list is an array of dictionaries and the
    // index lies inside it.
    static std::optional<std::pair<int, QVariantList>> currentThemeAndList();
    void pushToStore(const QString &key);
    // Copies the store's value of a mirrored list into the defaults when it is valid and differs.
    // The caller has removed the observations of the three lists.
    void takeFromStore(const QString &key);

    std::unique_ptr<KeyValueStore> m_keyValueStore;
    bool m_started = false;
};
