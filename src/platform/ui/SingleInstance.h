#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

// One running instance per user session. The first instance owns the application id on the
// session bus and answers the desktop's application interface and the services interface; a later
// one hands its request (files to open, an action, text for a service, or just "come forward") to
// it and ends. Without a session bus every instance runs on its own.
class SingleInstance final : public QObject {
    Q_OBJECT

public:
    // refused: the running instance answered the request with an error (failure() says which).
    enum class Role { primary, forwarded, standalone, refused };

    // Text for a service is refused beyond this many bytes of UTF-8 (16 MiB, half the session
    // bus's largest message).
    static constexpr qsizetype maximumServiceText = 16 * 1024 * 1024;
    // The services and the flags that ask for them.
    struct Service {
        QString name;
        QString flag;
    };
    static const QList<Service> &services();

    // What the command line asks of the application.
    struct Request {
        QList<QUrl> files;
        QString action;  // a desktop-file action name, e.g. "new"
        QString service; // a service name, e.g. "insertSelection"; its text comes separately
        QString serviceText;
    };

    // `appId` is the reverse-DNS application id ("org.tervane.Tervane").
    explicit SingleInstance(const QString &appId, QDBusConnection bus = QDBusConnection::sessionBus());
    ~SingleInstance() override;

    // "--new" asks for the action "new", a service flag for its service; every other argument not starting
    // with "-" is a file, relative to `workingFolder` unless absolute or a file URL. URLs of other schemes
    // are ignored.
    static Request requestFromArguments(const QStringList &arguments, const QString &workingFolder);
    // The object path the desktop derives from an application id.
    static QString objectPath(const QString &appId);

    // Claims the id or forwards `request` to its owner.
    Role start(const Request &request);
    // Why the running instance refused the request.
    QString failure() const { return m_failure; }
    // "" for text a service accepts, else why it is refused (too long, or not valid Unicode).
    static QString checkServiceText(const QString &text);

    // Calls from the bus, checked here: only local file URLs are opened.
    void receiveActivate();
    void receiveOpen(const QStringList &uris);
    void receiveAction(const QString &name);
    // Answers `message` once the application's services provider has carried the service out, or
    // at once with an error (text refused, no provider yet).
    void receiveService(const QString &service, const QString &text, const QDBusMessage &message);

Q_SIGNALS:
    void activateRequested();
    void openRequested(const QList<QUrl> &files);
    void actionRequested(const QString &name);

private:
    Role forward(const Request &request);

    QString m_appId;
    QDBusConnection m_bus;
    bool m_registered = false;
    QString m_failure;
};
