#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

// One running instance per user session. The first instance owns the application id on the
// session bus and answers the desktop's application interface; a later one hands its request
// (files to open, an action, or just "come forward") to it and ends. Without a session bus every
// instance runs on its own.
class SingleInstance final : public QObject {
    Q_OBJECT

public:
    enum class Role { primary, forwarded, standalone };

    // What the command line asks of the application.
    struct Request {
        QList<QUrl> files;
        QString action; // a desktop-file action name, e.g. "new"
    };

    // `appId` is the reverse-DNS application id ("org.tervane.Tervane").
    explicit SingleInstance(const QString &appId, QDBusConnection bus = QDBusConnection::sessionBus());
    ~SingleInstance() override;

    // "--new" asks for the action "new"; every other argument not starting with "-" is a file,
    // relative to `workingFolder` unless absolute or a file URL. URLs of other schemes are ignored.
    static Request requestFromArguments(const QStringList &arguments, const QString &workingFolder);
    // The object path the desktop derives from an application id.
    static QString objectPath(const QString &appId);

    // Claims the id or forwards `request` to its owner.
    Role start(const Request &request);

    // Calls from the bus, checked here: only local file URLs are opened.
    void receiveActivate();
    void receiveOpen(const QStringList &uris);
    void receiveAction(const QString &name);

Q_SIGNALS:
    void activateRequested();
    void openRequested(const QList<QUrl> &files);
    void actionRequested(const QString &name);

private:
    bool forward(const Request &request);

    QString m_appId;
    QDBusConnection m_bus;
    bool m_registered = false;
};
