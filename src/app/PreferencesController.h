#pragma once

#include <QObject>
#include <QVariantMap>

// Prepares the standard user defaults at start-up. One instance for the life of the process.
class PreferencesController final : public QObject {
    Q_OBJECT

public:
    static PreferencesController &shared();

    // Registers the whole defaults table with the standard user defaults in one call. Registered
    // values are fall-backs only; values the user stored are never touched.
    void setDefaults();

private:
    PreferencesController() = default;

    static QVariantMap defaultsTable();
};
