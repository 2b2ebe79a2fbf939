#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusMessage>
#include <QString>

class SingleInstance;

// The services interface on the bus, beside the desktop's application interface: one method per
// service, each taking the text and answering once it was carried out, or with an error.
class ServicesBusAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tervane.Tervane.Services")

public:
    static inline const QString interfaceName = QStringLiteral("org.tervane.Tervane.Services");

    explicit ServicesBusAdaptor(SingleInstance *instance);

    // The method that performs a service ("insertSelection" is "InsertSelection").
    static QString methodName(const QString &service);

public Q_SLOTS:
    void InsertSelection(const QString &text, const QDBusMessage &message);
    void InsertSelectionQuietly(const QString &text, const QDBusMessage &message);
    void OpenSelection(const QString &text, const QDBusMessage &message);

private:
    SingleInstance *m_instance;
};
