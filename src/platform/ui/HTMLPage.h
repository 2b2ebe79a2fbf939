#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

// A page of the web engine, which lives in a library of its own that is loaded the first time an
// HTML view is made: linked into the program, the engine would start a GL stack and map its code
// at every launch, whether a page is ever shown or not. Only this header is shared by the two
// sides, so the program links nothing of the engine.
class HTMLPage {
public:
    // What the page tells its view; called on the main thread.
    struct Client {
        std::function<void(bool ok)> loadFinished;
        std::function<void(const QUrl &url)> openLink;
    };

    virtual ~HTMLPage() = default;
    // The engine's widget, owned by the parent it was made with.
    virtual QWidget *widget() const = 0;
    // `baseURL` is a folder URL ending in "/", or empty for none.
    virtual void loadHTMLString(const QString &html, const QUrl &baseURL) = 0;
};

// What the library hands out, by the C name `tervaneHTMLEngine`.
struct HTMLEngineEntry {
    HTMLPage *(*makePage)(QWidget *parent, HTMLPage::Client client);
    // Requests refused so far in this process, oldest first.
    QList<QUrl> (*refusedRequests)();
};

namespace HTMLEngineLibrary {
inline constexpr char entryName[] = "tervaneHTMLEngine";
using EntryFunction = const HTMLEngineEntry *();
} // namespace HTMLEngineLibrary
