#include "platform/ui/web/WebEngineHTMLPage.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QMutex>
#include <QQuickWindow>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

namespace {

// The scheme through which large pages and the files next to them are served.
const QByteArray scheme = QByteArrayLiteral("tervane-page");

// The engine's inline form (a data: URL) silently fails above 2 MB.
constexpr qsizetype inlineLimit = 1024 * 1024 + 512 * 1024;

QMutex refusedMutex;
QList<QUrl> &refused() {
    static QList<QUrl> urls;
    return urls;
}

void recordRefused(const QUrl &url) {
    const QMutexLocker lock(&refusedMutex);
    refused().append(url);
}

// One per page, as what a page may load depends on its folder: local files (file: or the page
// scheme) only from that folder and below, resolved through links, so that a page cannot show
// what lies elsewhere on the disk; data: and about: as they come; nothing else.
class RequestRefuser final : public QWebEngineUrlRequestInterceptor {
public:
    // A folder path ending in "/", or empty for a page that may load no local file; and the path
    // under which the page itself is served through the page scheme, if it is.
    void setAllowed(const QString &folder, const QString &servedPage) {
        m_allowedFolder = folder;
        m_servedPage = servedPage;
    }

    void interceptRequest(QWebEngineUrlRequestInfo &info) override {
        const QUrl url = info.requestUrl();
        const QString requested = url.scheme();
        if (requested == QLatin1String("data") || requested == QLatin1String("about"))
            return;
        if (requested == QLatin1String(scheme) && !m_servedPage.isEmpty() && url.path() == m_servedPage)
            return;
        if ((requested == QLatin1String("file") || requested == QLatin1String(scheme)) &&
            isInAllowedFolder(requested == QLatin1String("file") ? url.toLocalFile() : url.path()))
            return;
        info.block(true);
        recordRefused(url);
    }

private:
    bool isInAllowedFolder(const QString &path) const {
        if (m_allowedFolder.isEmpty() || !QDir::isAbsolutePath(path))
            return false;
        const QString canonical = QFileInfo(path).canonicalFilePath();
        const QString resolved = canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
        return resolved.startsWith(m_allowedFolder);
    }

    QString m_allowedFolder;
    QString m_servedPage;
};

// Pages too large for the inline form, each under a path of its own; any other path of the scheme
// is a local file, as the same reference would be under a file: base URL (each page's request
// refuser keeps these to its folder).
class PageSchemeHandler final : public QWebEngineUrlSchemeHandler {
public:
    QHash<QString, QByteArray> pages;

    void requestStarted(QWebEngineUrlRequestJob *job) override {
        const QString path = job->requestUrl().path();
        QByteArray bytes;
        QByteArray type = QByteArrayLiteral("text/html");
        if (pages.contains(path)) {
            bytes = pages.value(path);
        } else {
            QFile file(path);
            if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
                job->fail(QWebEngineUrlRequestJob::UrlNotFound);
                return;
            }
            bytes = file.readAll();
            type = QMimeDatabase().mimeTypeForFileNameAndData(path, bytes).name().toLatin1();
        }
        auto *buffer = new QBuffer(job);
        buffer->setData(bytes);
        job->reply(type, buffer);
    }
};

// The engine starts when the first profile is made, so what it needs to know comes before: the
// page scheme, and a scene graph drawn in software. Loaded into a running program the engine has
// no shared GL context and composites pages in software anyway; a GL scene graph would only load
// the GL stack for handing those images on.
void prepareEngine() {
    QWebEngineUrlScheme page(scheme);
    page.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    page.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(page);
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
}

struct PreviewProfile {
    QWebEngineProfile profile;
    PageSchemeHandler pages;

    PreviewProfile() {
        profile.installUrlSchemeHandler(scheme, &pages);
        profile.setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        profile.setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        QWebEngineSettings *settings = profile.settings();
        settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
        settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
        settings->setAttribute(QWebEngineSettings::AutoLoadImages, true);
    }
};

// Off the record and shared by every page; never released, as pages may outlive any owner.
PreviewProfile &previewProfile() {
    static PreviewProfile *const shared = [] {
        prepareEngine();
        return new PreviewProfile;
    }();
    return *shared;
}

// Links go to the client; only the loads the view starts itself happen inside it.
class PreviewPage final : public QWebEnginePage {
public:
    PreviewPage(QWebEngineProfile *profile, QObject *parent, std::function<void(const QUrl &)> openLink)
        : QWebEnginePage(profile, parent)
        , m_openLink(std::move(openLink)) {
        setUrlRequestInterceptor(&m_refuser);
    }

    void setAllowed(const QString &folder, const QString &servedPage) {
        m_refuser.setAllowed(folder, servedPage);
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override {
        if (type == NavigationTypeLinkClicked) {
            if (m_openLink)
                m_openLink(url);
            return false;
        }
        // The engine hands a URL of a scheme it does not know to the desktop's opener unless it
        // is refused here: only what a page is made of may load.
        const QString requested = url.scheme();
        if (requested != QLatin1String("data") && requested != QLatin1String("about") &&
            requested != QLatin1String("file") && requested != QLatin1String(scheme))
            return false;
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }

private:
    std::function<void(const QUrl &)> m_openLink;
    RequestRefuser m_refuser;
};

// The folder a page with `baseURL` may load from, canonical and ending in "/"; empty without one.
QString allowedFolder(const QUrl &baseURL) {
    if (!baseURL.isLocalFile())
        return QString();
    const QString canonical = QFileInfo(baseURL.toLocalFile()).canonicalFilePath();
    if (canonical.isEmpty())
        return QString();
    return canonical.endsWith(u'/') ? canonical : canonical + u'/';
}

} // namespace

WebEngineHTMLPage::WebEngineHTMLPage(QWidget *parent, Client client)
    : m_client(std::move(client)) {
    PreviewProfile &shared = previewProfile();
    m_view = new QWebEngineView(parent);
    m_view->setPage(new PreviewPage(&shared.profile, m_view, m_client.openLink));
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    QObject::connect(m_view, &QWebEngineView::loadFinished, m_view, [this](bool ok) {
        if (m_client.loadFinished)
            m_client.loadFinished(ok);
    });
}

WebEngineHTMLPage::~WebEngineHTMLPage() {
    if (!m_servedPath.isEmpty())
        previewProfile().pages.pages.remove(m_servedPath);
    // Its parent may already have taken it; otherwise it goes with the page.
    delete m_view.data();
}

QWidget *WebEngineHTMLPage::widget() const {
    return m_view;
}

void WebEngineHTMLPage::loadHTMLString(const QString &html, const QUrl &baseURL) {
    auto *page = static_cast<PreviewPage *>(m_view->page());
    const QByteArray bytes = html.toUtf8();
    if (bytes.size() < inlineLimit) {
        page->setAllowed(allowedFolder(baseURL), QString());
        m_view->setHtml(html, baseURL);
        return;
    }
    // Served at a page inside the base folder, so relative references still find its files.
    const QString folder = baseURL.isLocalFile() ? baseURL.toLocalFile() : QStringLiteral("/");
    const QString path = QDir(folder).filePath(QStringLiteral(".tervane-page-%1.html").arg(quintptr(this)));
    if (!m_servedPath.isEmpty())
        previewProfile().pages.pages.remove(m_servedPath);
    m_servedPath = path;
    previewProfile().pages.pages.insert(path, bytes);
    page->setAllowed(allowedFolder(baseURL), path);
    QUrl url;
    url.setScheme(QString::fromLatin1(scheme));
    url.setPath(path);
    m_view->setUrl(url);
}

QList<QUrl> WebEngineHTMLPage::refusedRequests() {
    const QMutexLocker lock(&refusedMutex);
    return refused();
}

extern "C" Q_DECL_EXPORT const HTMLEngineEntry *tervaneHTMLEngine() {
    static const HTMLEngineEntry entry{
        [](QWidget *parent, HTMLPage::Client client) -> HTMLPage * {
            return new WebEngineHTMLPage(parent, std::move(client));
        },
        &WebEngineHTMLPage::refusedRequests,
    };
    return &entry;
}
