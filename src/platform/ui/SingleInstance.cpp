#include "platform/ui/SingleInstance.h"

#include "platform/ui/ApplicationBusAdaptor.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <vector>

namespace {
const QString interfaceName = QStringLiteral("org.freedesktop.Application");
constexpr int forwardTimeout = 10000; // ms; the running instance may be busy starting up
constexpr int maximumForwardedFiles = 10000;
} // namespace

SingleInstance::SingleInstance(const QString &appId, QDBusConnection bus)
    : m_appId(appId)
    , m_bus(std::move(bus)) {
    new ApplicationBusAdaptor(this);
}

SingleInstance::~SingleInstance() {
    if (m_registered) {
        m_bus.unregisterObject(objectPath(m_appId));
        m_bus.unregisterService(m_appId);
    }
}

SingleInstance::Request SingleInstance::requestFromArguments(const QStringList &arguments,
                                                             const QString &workingFolder) {
    Request request;
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("--new")) {
            request.action = QStringLiteral("new");
            continue;
        }
        if (argument.startsWith(QLatin1Char('-')))
            continue;
        const QUrl url(argument);
        if (url.isLocalFile())
            request.files.append(url);
        else if (url.scheme().size() > 1)
            qWarning("Ignoring %s: only local files can be opened", qPrintable(argument.left(200)));
        else
            request.files.append(
                QUrl::fromLocalFile(QDir::cleanPath(QDir(workingFolder).absoluteFilePath(argument))));
    }
    return request;
}

QString SingleInstance::objectPath(const QString &appId) {
    QString path = QLatin1Char('/') + appId;
    path.replace(QLatin1Char('.'), QLatin1Char('/'));
    path.replace(QLatin1Char('-'), QLatin1Char('_'));
    return path;
}

SingleInstance::Role SingleInstance::start(const Request &request) {
    if (!m_bus.isConnected() || !m_bus.interface())
        return Role::standalone;
    const auto reply = m_bus.interface()->registerService(m_appId, QDBusConnectionInterface::DontQueueService,
                                                          QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        m_registered = m_bus.registerObject(objectPath(m_appId), this, QDBusConnection::ExportAdaptors);
        return m_registered ? Role::primary : Role::standalone;
    }
    return forward(request) ? Role::forwarded : Role::standalone;
}

bool SingleInstance::forward(const Request &request) {
    const QString path = objectPath(m_appId);
    const auto method = [&](const QString &name, const QVariantList &arguments) {
        QDBusMessage call = QDBusMessage::createMethodCall(m_appId, path, interfaceName, name);
        call.setArguments(arguments);
        return call;
    };
    std::vector<QDBusMessage> calls;
    if (!request.files.isEmpty()) {
        QStringList uris;
        for (const QUrl &url : request.files)
            uris.append(url.toString(QUrl::FullyEncoded));
        calls.push_back(method(QStringLiteral("Open"), {uris, QVariantMap()}));
    }
    if (!request.action.isEmpty())
        calls.push_back(
            method(QStringLiteral("ActivateAction"), {request.action, QVariantList(), QVariantMap()}));
    if (calls.empty())
        calls.push_back(method(QStringLiteral("Activate"), {QVariantMap()}));
    for (const QDBusMessage &call : calls) {
        // BlockWithGui keeps the event loop turning, so a running instance in this very process
        // (as in tests) can answer.
        const QDBusMessage reply = m_bus.call(call, QDBus::BlockWithGui, forwardTimeout);
        if (reply.type() == QDBusMessage::ErrorMessage) {
            qWarning("Could not reach the running instance: %s", qPrintable(reply.errorMessage()));
            return false;
        }
    }
    return true;
}

void SingleInstance::receiveActivate() {
    Q_EMIT activateRequested();
}

void SingleInstance::receiveOpen(const QStringList &uris) {
    QList<QUrl> files;
    for (const QString &uri : uris) {
        if (files.size() == maximumForwardedFiles) {
            qWarning("Open: more than %d files, the rest is ignored", maximumForwardedFiles);
            break;
        }
        const QUrl url(uri, QUrl::StrictMode);
        if (url.isValid() && url.isLocalFile() && QFileInfo(url.toLocalFile()).isAbsolute())
            files.append(url);
        else
            qWarning("Open: ignoring %s, which is not a local file URL", qPrintable(uri.left(200)));
    }
    if (!files.isEmpty())
        Q_EMIT openRequested(files);
    Q_EMIT activateRequested();
}

void SingleInstance::receiveAction(const QString &name) {
    static const QRegularExpression actionName(QStringLiteral("^[A-Za-z][A-Za-z0-9-]{0,63}$"));
    if (!actionName.match(name).hasMatch()) {
        qWarning("ActivateAction: ignoring a malformed action name");
        return;
    }
    Q_EMIT actionRequested(name);
}
