/*
 * Passes each call from the bus straight to the SingleInstance it was made for: activation, URIs
 * to open, or an action name; the platform data and the action's parameters are dropped on the
 * way.
 */
#include "platform/ui/ApplicationBusAdaptor.h"

#include "platform/ui/SingleInstance.h"

ApplicationBusAdaptor::ApplicationBusAdaptor(SingleInstance *instance)
    : QDBusAbstractAdaptor(instance)
    , m_instance(instance) {}

void ApplicationBusAdaptor::Activate(const QVariantMap &) {
    m_instance->receiveActivate();
}

void ApplicationBusAdaptor::Open(const QStringList &uris, const QVariantMap &) {
    m_instance->receiveOpen(uris);
}

void ApplicationBusAdaptor::ActivateAction(const QString &actionName, const QVariantList &,
                                           const QVariantMap &) {
    m_instance->receiveAction(actionName);
}
