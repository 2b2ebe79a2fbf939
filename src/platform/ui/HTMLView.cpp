#include "platform/ui/HTMLView.h"

#include "platform/ui/Application.h"
#include "platform/ui/Workspace.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QMutex>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

const QByteArray HTMLView::scheme = QByteArrayLiteral("tervane-page");

namespace {

// The engine's inline form (a data: URL) silently fails above 2 MB.
constexpr qsizetype inlineLimit = 1024 * 1024 + 512 * 1024;

QMutex refusedMutex;
QList<QUrl> &refused() {
    static QList<QUrl> urls;
    return urls;
}

// Runs on the engine's IO thread.
class RequestRefuser final : public QWebEngineUrlRequestInterceptor {
public:
    void interceptRequest(QWebEngineUrlRequestInfo &info) override {
        const QString requested = info.requestUrl().scheme();
        if (requested == QLatin1String("file") || requested == QLatin1String("data") ||
            requested == QLatin1String("about") || requested == QLatin1String(HTMLView::scheme))
            return;
        info.block(true);
        const QMutexLocker lock(&refusedMutex);
        refused().append(info.requestUrl());
    }
};

// Pages too large for the inline form, each under a path of its own; any other path of the scheme
// is a local file, as the same reference would be under a file: base URL.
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

struct PreviewProfile {
    QWebEngineProfile profile;
    RequestRefuser refuser;
    PageSchemeHandler pages;

    PreviewProfile() {
        profile.setUrlRequestInterceptor(&refuser);
        profile.installUrlSchemeHandler(HTMLView::scheme, &pages);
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
    static PreviewProfile *const shared = new PreviewProfile;
    return *shared;
}

// Links open in the user's browser; only the loads the view starts itself happen inside it.
class PreviewPage final : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override {
        if (type == NavigationTypeLinkClicked) {
            if (Application *application = Application::instance())
                application->workspace().openURL(url);
            return false;
        }
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }
};

} // namespace

void HTMLView::prepareApplication() {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QWebEngineUrlScheme page(scheme);
    page.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    page.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(page);
}

HTMLView::HTMLView(QWidget *parent)
    : QWidget(parent) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new QWebEngineView(this);
    m_view->setPage(new PreviewPage(&previewProfile().profile, m_view));
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    connect(m_view, &QWebEngineView::loadFinished, this, &HTMLView::loadFinished);
    layout->addWidget(m_view);
}

HTMLView::~HTMLView() {
    if (!m_servedPath.isEmpty())
        previewProfile().pages.pages.remove(m_servedPath);
}

void HTMLView::loadHTMLString(const QString &html, const QUrl &baseURL) {
    m_baseURL = baseURL;
    const QByteArray bytes = html.toUtf8();
    if (bytes.size() < inlineLimit) {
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
    QUrl url;
    url.setScheme(QString::fromLatin1(scheme));
    url.setPath(path);
    m_view->setUrl(url);
}

QList<QUrl> HTMLView::refusedRequests() {
    const QMutexLocker lock(&refusedMutex);
    return refused();
}
