/*
 * Passes each D-Bus call on to SingleInstance::receiveService() with the service's name, the text
 * and the message, which is needed to reply later. The slot names must match what methodName()
 * makes of the service names, since SingleInstance::forward() builds its calls with it.
 */
#include "platform/ui/ServicesBusAdaptor.h"

#include "platform/ui/SingleInstance.h"

ServicesBusAdaptor::ServicesBusAdaptor(SingleInstance *instance)
    : QDBusAbstractAdaptor(instance)
    , m_instance(instance) {}

QString ServicesBusAdaptor::methodName(const QString &service) {
    return service.left(1).toUpper() + service.mid(1);
}

void ServicesBusAdaptor::InsertSelection(const QString &text, const QDBusMessage &message) {
    m_instance->receiveService(QStringLiteral("insertSelection"), text, message);
}

void ServicesBusAdaptor::InsertSelectionQuietly(const QString &text, const QDBusMessage &message) {
    m_instance->receiveService(QStringLiteral("insertSelectionQuietly"), text, message);
}

void ServicesBusAdaptor::OpenSelection(const QString &text, const QDBusMessage &message) {
    m_instance->receiveService(QStringLiteral("openSelection"), text, message);
}
