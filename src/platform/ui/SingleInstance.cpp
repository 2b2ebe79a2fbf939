/*
 * Lets one process own the application's D-Bus name and has later ones hand their request to it.
 * start() tries to register the name: the process that gets it exports its object and becomes
 * primary, another goes on to forward(), and without a bus the program runs standalone. On the
 * primary side the receive methods check what other processes sent, then emit signals or, for a
 * service, ask the application's ServicesProvider. Refusals travel back as D-Bus errors, whose
 * names tell forward() a negative answer from an unreachable instance.
 */
#include "platform/ui/SingleInstance.h"

#include "platform/encoding/Utf8.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationBusAdaptor.h"
#include "platform/ui/DocumentController.h"
#include "platform/ui/ServicesBusAdaptor.h"
#include "platform/ui/ServicesProvider.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <vector>

namespace {
const QString interfaceName = QStringLiteral("org.freedesktop.Application");
constexpr int forwardTimeout = 10000; // ms; the running instance may be busy starting up
// receiveService() sends these two names and forward() compares against them, so both sides must
// agree on them.
const QString refusedError = QStringLiteral("org.tervane.Tervane.Error.Refused");
const QString failedError = QStringLiteral("org.tervane.Tervane.Error.Failed");
constexpr int maximumForwardedFiles = 10000;
} // namespace

SingleInstance::SingleInstance(const QString &appId, QDBusConnection bus)
    : m_appId(appId)
    , m_bus(std::move(bus)) {
    // Adaptors belong to their parent object and must exist before start() registers it with
    // ExportAdaptors.
    new ApplicationBusAdaptor(this);
    new ServicesBusAdaptor(this);
}

const QList<SingleInstance::Service> &SingleInstance::services() {
    // Each name, with its first letter raised, must be a slot of ServicesBusAdaptor:
    // "openSelection" is called as "OpenSelection".
    static const QList<Service> list{
        {QStringLiteral("insertSelection"), QStringLiteral("--insert-selection")},
        {QStringLiteral("insertSelectionQuietly"), QStringLiteral("--insert-selection-quietly")},
        {QStringLiteral("openSelection"), QStringLiteral("--open-selection")},
    };
    return list;
}

QString SingleInstance::checkServiceText(const QString &text) {
    // UTF-8 never takes fewer bytes than the string has UTF-16 units, so an overlong text can be
    // refused without encoding it. The empty array merely takes it past the next test to the
    // length message.
    const std::optional<QByteArray> bytes =
        text.size() > maximumServiceText ? std::optional<QByteArray>(QByteArray()) : Utf8::encode(text);
    if (!bytes)
        return QCoreApplication::translate("SingleInstance", "The text is not valid Unicode");
    // The second test catches texts that grow in UTF-8: "é" is one unit but two bytes.
    if (text.size() > maximumServiceText || bytes->size() > maximumServiceText)
        return QCoreApplication::translate("SingleInstance", "The text is longer than %1 bytes")
            .arg(maximumServiceText);
    return QString();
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
        // With several service flags the last one counts. The request's serviceText is not filled
        // here.
        const auto service = std::find_if(services().begin(), services().end(),
                                          [&](const Service &known) { return known.flag == argument; });
        if (service != services().end()) {
            request.service = service->name;
            continue;
        }
        // Other options are skipped, so a file named "-a.txt" has to be given as "./-a.txt".
        if (argument.startsWith(QLatin1Char('-')))
            continue;
        // Local file URLs are taken as they are and other schemes dropped; the rest are paths, so
        // "notes.txt" with working folder /tmp gives /tmp/notes.txt. A one-letter scheme, as in
        // "a:b", counts as a path too.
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
    // D-Bus paths allow neither dots nor hyphens: org.example.My-App gives /org/example/My_App.
    path.replace(QLatin1Char('.'), QLatin1Char('/'));
    path.replace(QLatin1Char('-'), QLatin1Char('_'));
    return path;
}

SingleInstance::Role SingleInstance::start(const Request &request) {
    if (!m_bus.isConnected() || !m_bus.interface())
        return Role::standalone;
    // Without queueing, a name already owned is reported at once and this process does not wait to
    // inherit it; without replacement, a later process cannot take it over.
    const auto reply = m_bus.interface()->registerService(m_appId, QDBusConnectionInterface::DontQueueService,
                                                          QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        m_registered = m_bus.registerObject(objectPath(m_appId), this, QDBusConnection::ExportAdaptors);
        return m_registered ? Role::primary : Role::standalone;
    }
    return forward(request);
}

SingleInstance::Role SingleInstance::forward(const Request &request) {
    const QString path = objectPath(m_appId);
    const auto method = [&](const QString &name, const QVariantList &arguments) {
        QDBusMessage call = QDBusMessage::createMethodCall(m_appId, path, interfaceName, name);
        call.setArguments(arguments);
        return call;
    };
    // Files, action and service can go together, in this order; a plain Activate is sent when
    // there is none of them.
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
    if (!request.service.isEmpty()) {
        QDBusMessage call = QDBusMessage::createMethodCall(m_appId, path, ServicesBusAdaptor::interfaceName,
                                                           ServicesBusAdaptor::methodName(request.service));
        call.setArguments({request.serviceText});
        calls.push_back(call);
    }
    if (calls.empty())
        calls.push_back(method(QStringLiteral("Activate"), {QVariantMap()}));
    for (const QDBusMessage &call : calls) {
        // BlockWithGui keeps the event loop turning, so a running instance in this very process
        // (as in tests) can answer.
        const QDBusMessage reply = m_bus.call(call, QDBus::BlockWithGui, forwardTimeout);
        if (reply.type() != QDBusMessage::ErrorMessage)
            continue;
        // The instance answered, and said no: starting another would not help.
        if (reply.errorName() == refusedError || reply.errorName() == failedError) {
            m_failure = reply.errorMessage();
            return Role::refused;
        }
        // Any other error, such as no answer within 10000 ms, makes this process run by itself.
        qWarning("Could not reach the running instance: %s", qPrintable(reply.errorMessage()));
        return Role::standalone;
    }
    return Role::forwarded;
}

void SingleInstance::receiveActivate() {
    Q_EMIT activateRequested();
}

void SingleInstance::receiveOpen(const QStringList &uris) {
    QList<QUrl> files;
    for (const QString &uri : uris) {
        // Counts accepted files only; ignored URIs do not use up the limit.
        if (files.size() == maximumForwardedFiles) {
            qWarning("Open: more than %d files, the rest is ignored", maximumForwardedFiles);
            break;
        }
        const QUrl url(uri, QUrl::StrictMode);
        if (DocumentController::isOpenableFileURL(url))
            files.append(url);
        else
            qWarning("Open: ignoring %s, which is not a local file URL", qPrintable(uri.left(200)));
    }
    if (!files.isEmpty())
        Q_EMIT openRequested(files);
    // Emitted even when no URI was usable, and after the files.
    Q_EMIT activateRequested();
}

void SingleInstance::receiveService(const QString &service, const QString &text,
                                    const QDBusMessage &message) {
    QDBusConnection bus = m_bus;
    if (const QString refused = checkServiceText(text); !refused.isEmpty()) {
        bus.send(message.createErrorReply(refusedError, refused));
        return;
    }
    Application *application = Application::instance();
    ServicesProvider *provider = application ? application->servicesProvider() : nullptr;
    if (!provider) {
        bus.send(message.createErrorReply(
            failedError, QCoreApplication::translate("SingleInstance", "The editor is still starting")));
        return;
    }
    // Keeps Qt from answering when the slot returns; the reply goes out when the provider calls
    // back, which may be later.
    message.setDelayedReply(true);
    // The connection and message are captured by value because this method may have returned by
    // then. An empty failure sends a plain reply, other text an error that forward() reports as
    // refused.
    provider->performService(service, text, [bus, message](const QString &failure) mutable {
        bus.send(failure.isEmpty() ? message.createReply() : message.createErrorReply(failedError, failure));
    });
}

void SingleInstance::receiveAction(const QString &name) {
    static const QRegularExpression actionName(QStringLiteral("^[A-Za-z][A-Za-z0-9-]{0,63}$"));
    // A letter and at most 63 more letters, digits or hyphens: "new" passes, "2up" and an empty
    // name do not.
    if (!actionName.match(name).hasMatch()) {
        qWarning("ActivateAction: ignoring a malformed action name");
        return;
    }
    Q_EMIT actionRequested(name);
}
