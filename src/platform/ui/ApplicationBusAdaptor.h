/*
 * Declares the Qt D-Bus adaptor whose slots other programs call; their names and argument types
 * are the bus interface, so changing one breaks callers.
 */
#pragma once

#include <QDBusAbstractAdaptor>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

class SingleInstance;

// The desktop's application interface on the bus, answering for the running instance.
class ApplicationBusAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    explicit ApplicationBusAdaptor(SingleInstance *instance);

public Q_SLOTS:
    void Activate(const QVariantMap &platformData);
    void Open(const QStringList &uris, const QVariantMap &platformData);
    void ActivateAction(const QString &actionName, const QVariantList &parameter,
                        const QVariantMap &platformData);

private:
    // The adaptor's parent as well, which deletes it, so the pointer holds for the adaptor's whole
    // life.
    SingleInstance *m_instance;
};
