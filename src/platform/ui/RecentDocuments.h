#pragma once

#include <QList>
#include <QString>
#include <QUrl>

class QDomDocument;

// The recent documents of this application, kept in the desktop's shared recently-used.xbel so
// that file choosers and other programs see them too. Entries of other applications are kept as
// they are. Every call reads the file afresh: other programs write it too.
class RecentDocuments {
public:
    static constexpr int maximumCount = 10;

    // `application` names this program in the file; `exec` is its command line there.
    explicit RecentDocuments(QString filePath, QString application = {}, QString exec = {});

    static QString standardFilePath();

    void add(const QUrl &url, const QString &mimeType);
    // Newest first, at most maximumCount.
    QList<QUrl> urls() const;
    // Removes this application from every entry (and entries no other application uses).
    void clear();

private:
    bool load(QDomDocument &document) const;
    void store(const QDomDocument &document) const;

    QString m_filePath;
    QString m_application;
    QString m_exec;
};
