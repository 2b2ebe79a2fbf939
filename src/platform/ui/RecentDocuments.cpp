/*
 * Keeps an application's recent documents in the desktop's shared XBEL bookmark file. Nothing is
 * cached: add(), urls() and clear() each load the whole file into a DOM tree, and add() and
 * clear() write the whole tree back. A bookmark counts as ours when its freedesktop.org metadata
 * has an application entry with our name, so one bookmark can belong to several programs, and
 * their entries have to survive our changes. When load() refuses a file, the callers stop before
 * storing.
 */
#include "platform/ui/RecentDocuments.h"

#include "platform/files/FileReader.h"
#include "platform/files/SafeSaver.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <algorithm>
#include <utility>
#include <vector>

namespace {
// The prefix is part of the name here: the file is parsed without namespace processing, so tags
// are compared exactly as written.
const QString applicationsTag = QStringLiteral("bookmark:applications");
const QString applicationTag = QStringLiteral("bookmark:application");

// UTC with milliseconds gives text of fixed width, which urls() relies on to compare dates as
// strings.
QString now() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

// A QDomElement is a handle to a shared node, so changes made through these by-value parameters
// reach the document. A null parent gives a null result, which lets callers chain lookups without
// checking each step.
QDomElement child(QDomElement parent, const QString &tag, bool create) {
    QDomElement found = parent.firstChildElement(tag);
    if (found.isNull() && create)
        found = parent.appendChild(parent.ownerDocument().createElement(tag)).toElement();
    return found;
}

QDomElement metadata(QDomElement bookmark, bool create) {
    QDomElement info = child(bookmark, QStringLiteral("info"), create);
    if (info.isNull())
        return {};
    // A bookmark may hold metadata blocks of several owners; only the freedesktop.org one is used,
    // and the others stay as they are.
    for (QDomElement meta = info.firstChildElement(QStringLiteral("metadata")); !meta.isNull();
         meta = meta.nextSiblingElement(QStringLiteral("metadata")))
        if (meta.attribute(QStringLiteral("owner")) == QLatin1String("http://freedesktop.org"))
            return meta;
    if (!create)
        return {};
    QDomElement meta =
        info.appendChild(info.ownerDocument().createElement(QStringLiteral("metadata"))).toElement();
    meta.setAttribute(QStringLiteral("owner"), QStringLiteral("http://freedesktop.org"));
    return meta;
}

// Looks up without creating anything: if the info, metadata or applications element is missing,
// the null element passes through, the loop does not run and the result is null.
QDomElement applicationEntry(QDomElement bookmark, const QString &name) {
    const QDomElement applications = child(metadata(bookmark, false), applicationsTag, false);
    for (QDomElement app = applications.firstChildElement(applicationTag); !app.isNull();
         app = app.nextSiblingElement(applicationTag))
        if (app.attribute(QStringLiteral("name")) == name)
            return app;
    return {};
}
} // namespace

// The default command is built from m_application, so that member must be declared before m_exec.
// For an application called Editor it is 'editor %u', single quotes included; arg() replaces %1
// and leaves %u as it is.
RecentDocuments::RecentDocuments(QString filePath, QString application, QString exec)
    : m_filePath(std::move(filePath))
    , m_application(application.isEmpty() ? QCoreApplication::applicationName() : std::move(application))
    , m_exec(exec.isEmpty() ? QStringLiteral("'%1 %u'").arg(m_application.toLower()) : std::move(exec)) {}

QString RecentDocuments::standardFilePath() {
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    // The XDG base directory rules have a relative path ignored, so it falls back to the default
    // just as an unset variable does.
    if (data.isEmpty() || QDir::isRelativePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/recently-used.xbel");
}

// Gives true with a document whose root is xbel, either read or newly made, and false when the
// file has content that is something else.
bool RecentDocuments::load(QDomDocument &document) const {
    const FileResult<QByteArray> read = FileReader::readAll(m_filePath);
    if (read && document.setContent(read.value(), false) &&
        document.documentElement().tagName() == QLatin1String("xbel"))
        return true;
    // Broken XML and well-formed XML with another root both end here. Returning false keeps add()
    // and clear() from replacing content that other programs may need.
    if (read && !read.value().trimmed().isEmpty()) {
        qWarning("Recent documents: %s cannot be parsed; it is left alone", qPrintable(m_filePath));
        return false;
    }
    // Starts from an empty document, dropping whatever the parse attempt left in it.
    document = QDomDocument();
    document.appendChild(document.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement root = document.createElement(QStringLiteral("xbel"));
    root.setAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    // Declares the prefixes that add() writes into tag names; without them other programs'
    // namespace-aware parsers would reject the file.
    root.setAttribute(QStringLiteral("xmlns:bookmark"),
                      QStringLiteral("http://www.freedesktop.org/standards/desktop-bookmarks"));
    root.setAttribute(QStringLiteral("xmlns:mime"),
                      QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info"));
    document.appendChild(root);
    return true;
}

void RecentDocuments::store(const QDomDocument &document) const {
    // The data directory may not exist yet for a new user. A failed save is logged and not
    // reported to the caller.
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    if (const auto error = SafeSaver::save(m_filePath, document.toByteArray(2)))
        qWarning("Error: %s", qPrintable(error->message()));
}

void RecentDocuments::add(const QUrl &url, const QString &mimeType) {
    QDomDocument document;
    if (!url.isValid() || !load(document))
        return;
    // The encoded address is the bookmark's key and is compared as plain text, so adding a
    // document again must produce the same spelling to find its bookmark.
    const QString href = url.toString(QUrl::FullyEncoded);
    const QString stamp = now();
    QDomElement root = document.documentElement();
    QDomElement bookmark;
    for (QDomElement e = root.firstChildElement(QStringLiteral("bookmark")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("bookmark")))
        if (e.attribute(QStringLiteral("href")) == href) {
            bookmark = e;
            break;
        }
    // An existing bookmark is reused, even one made by another program; it keeps its "added" date
    // and its place in the file.
    if (bookmark.isNull()) {
        bookmark = root.appendChild(document.createElement(QStringLiteral("bookmark"))).toElement();
        bookmark.setAttribute(QStringLiteral("href"), href);
        bookmark.setAttribute(QStringLiteral("added"), stamp);
    }
    bookmark.setAttribute(QStringLiteral("modified"), stamp);
    bookmark.setAttribute(QStringLiteral("visited"), stamp);
    QDomElement meta = metadata(bookmark, true);
    QDomElement mime = child(meta, QStringLiteral("mime:mime-type"), true);
    mime.setAttribute(QStringLiteral("type"), mimeType);
    QDomElement app = applicationEntry(bookmark, m_application);
    // The first time this application opens the document, its entry is put beside those of other
    // programs. The command is written only then.
    if (app.isNull()) {
        app = child(meta, applicationsTag, true)
                  .appendChild(document.createElement(applicationTag))
                  .toElement();
        app.setAttribute(QStringLiteral("name"), m_application);
        app.setAttribute(QStringLiteral("exec"), m_exec);
    }
    app.setAttribute(QStringLiteral("modified"), stamp);
    // A missing count reads as an empty string, which toInt() turns into 0, so a new entry starts
    // at 1 and a count of 4 becomes 5.
    app.setAttribute(QStringLiteral("count"), app.attribute(QStringLiteral("count")).toInt() + 1);
    store(document);
}

QList<QUrl> RecentDocuments::urls() const {
    QDomDocument document;
    if (!load(document))
        return {};
    std::vector<std::pair<QString, QUrl>> ours;
    for (QDomElement e = document.documentElement().firstChildElement(QStringLiteral("bookmark"));
         !e.isNull(); e = e.nextSiblingElement(QStringLiteral("bookmark"))) {
        const QDomElement app = applicationEntry(e, m_application);
        const QUrl url(e.attribute(QStringLiteral("href")));
        // The date comes from our own application entry, because the bookmark's own "modified"
        // also moves when another program opens the document.
        if (!app.isNull() && url.isValid())
            ours.emplace_back(app.attribute(QStringLiteral("modified")), url);
    }
    // ISO dates in UTC sort as text. New entries go to the end of the file, so among equal dates
    // the later entry is the newer one.
    std::reverse(ours.begin(), ours.end());
    // Stable, to keep the reversed order among equal dates: A at 10, B at 12 and C at 12 in the
    // file become C, B, A.
    std::stable_sort(ours.begin(), ours.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    QList<QUrl> result;
    for (const auto &entry : ours) {
        // Cut off after sorting, so the oldest are left out of the result; the file keeps them.
        if (result.size() == maximumCount)
            break;
        result.append(entry.second);
    }
    return result;
}

void RecentDocuments::clear() {
    QDomDocument document;
    if (!load(document))
        return;
    QDomElement root = document.documentElement();
    for (QDomElement e = root.firstChildElement(QStringLiteral("bookmark")); !e.isNull();) {
        // Fetched before the removal below, since an element taken out of the tree no longer has a
        // next sibling.
        QDomElement next = e.nextSiblingElement(QStringLiteral("bookmark"));
        QDomElement app = applicationEntry(e, m_application);
        if (!app.isNull()) {
            QDomNode applications = app.parentNode();
            applications.removeChild(app);
            // The bookmark goes only when no application is left in it; otherwise it stays for the
            // programs still listed there.
            if (applications.firstChildElement(applicationTag).isNull())
                root.removeChild(e);
        }
        e = next;
    }
    store(document);
}
