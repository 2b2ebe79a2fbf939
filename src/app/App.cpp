/*
 * Holds the process-wide state behind app(): it finds or makes the single-instance windows, orders
 * the open documents, merges the user's extensions into the syntax list, builds the items to share
 * and looks up the cloud folder. The window methods share one lookup that fills a member field
 * from the storyboard on demand. The document order is read from the settings at each call, while
 * changed extensions count only once updateSyntaxArray runs again. The cloud lookup works off the
 * main thread and hands its result back through Main.
 */
#include "app/App.h"

#include "app/AppConst.h"
#include "app/AppDocument.h"
#include "app/AppDocumentController.h"
#include "app/AppPrefs.h"
#include "app/EditorTextView.h"
#include "app/MainStoryboard.h"
#include "app/SortDocuments.h"
#include "pavisk/Const.h"
#include "pavisk/Defaults.h"
#include "pavisk/FileManager.h"
#include "pavisk/TextCollator.h"
#include "platform/core/Dispatch.h"
#include "platform/text/AttributeName.h"
#include "platform/ui/Application.h"
#include "platform/ui/Document.h"
#include "platform/ui/Storyboard.h"
#include "vintrel/SyntaxHelper.h"

#include <QFont>
#include <QFontDatabase>
#include <QStandardPaths>
#include <algorithm>

namespace {
const QString ubiquityContainerIdentifier = QStringLiteral("iCloud.org.tervane.Tervane");

// Sorts in three passes: pair each document with its key, sort the pairs, strip the keys. The null
// in decltype(key(nullptr)) is never evaluated; it only names the key's type, so `key` may
// dereference its argument.
template <typename Key, typename Less>
std::vector<Document *> sortedByKey(const std::vector<Document *> &documents, Key key, Less less) {
    // Keys first: reading a sort date may stamp it, which must not happen inside the comparator.
    std::vector<std::pair<decltype(key(nullptr)), Document *>> keyed;
    keyed.reserve(documents.size());
    for (Document *document : documents)
        keyed.emplace_back(key(document), document);
    // Stability is what keeps documents with equal keys in their incoming order. Descending orders
    // pass a reversed comparator instead of reversing the result, so ties stay in that order there
    // too.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [&less](const auto &a, const auto &b) { return less(a.first, b.first); });
    std::vector<Document *> sorted;
    sorted.reserve(keyed.size());
    for (const auto &entry : keyed)
        sorted.push_back(entry.second);
    return sorted;
}
} // namespace

// The instance is a leaked pointer, so no destructor of App, nor of the controllers it owns, runs
// among the static destructors at exit.
App &app() {
    static App *const instance = new App; // never released
    return *instance;
}

// The pointer to member lets one routine serve all four window fields. The result stays owned by
// the field, so callers must not delete it.
WindowController *App::singleInstanceWindowController(std::unique_ptr<WindowController> App::*field,
                                                      const QString &identifier) {
    if (!(this->*field)) {
        // Instantiation can fill the field as a side effect, which leaves two unique_ptrs holding
        // the same object. Releasing `made` in that case prevents a double delete; otherwise
        // `made` destroys the controller at the end of the block and the field's value is returned
        // as it stands.
        std::unique_ptr<QObject> made = storyboard().instantiateController(identifier);
        // The field owns the controller it entered itself into.
        if (made && made.get() == (this->*field).get())
            made.release();
    }
    return (this->*field).get();
}

void App::restoreSingleInstanceWindow(const QString &identifier) {
    // The table ties each restorable identifier to its field; a new single-instance window needs a
    // row here to come back with a session.
    const std::pair<const QString &, std::unique_ptr<WindowController> App::*> windows[] = {
        {Const::Storyboard::snippets, &App::snippetsWindowController},
        {Const::Storyboard::commands, &App::commandsWindowController},
        {Const::Storyboard::find, &App::findWindowController},
        {Const::Storyboard::preferences, &App::preferencesWindowController},
    };
    for (const auto &[name, field] : windows)
        if (name == identifier)
            if (WindowController *controller = singleInstanceWindowController(field, identifier))
                controller->showWindow(nullptr);
}

void App::showSingleInstanceWindow(std::unique_ptr<WindowController> App::*field, const QString &identifier) {
    if (WindowController *controller = singleInstanceWindowController(field, identifier))
        controller->showWindow(nullptr);
    else if (Application *application = Application::instance())
        application->beep();
}

const AttributeDictionary &App::contextualMenuTitleAttributes() const {
    // Built once, so a later change of the system font is not picked up. The first call needs a
    // running GUI application, as the font database does. The 13 pixels replace the system font's
    // own size.
    static const AttributeDictionary attributes = [] {
        QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setPixelSize(13);
        font.setBold(true);
        return AttributeDictionary({{AttributeName::font, font}});
    }();
    return attributes;
}

QUrl App::securityBookmarksURL() const {
    static const QUrl url =
        QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                            QStringLiteral("/Tervane/") + Const::securityBookmarks);
    return url;
}

std::vector<Document *> App::sortedDocuments() const {
    // A copy of the controller's list; the sort works on it and leaves the controller's own order
    // alone.
    const std::vector<Document *> documents = documentController().documents();
    // This check must come before the sort: byDate dereferences AppDocument::of() without testing
    // it. One foreign document empties the whole result.
    if (std::any_of(documents.begin(), documents.end(),
                    [](Document *document) { return !AppDocument::of(document); }))
        return {};
    // Names compare by the rules of the user's locale, not by character code.
    const QCollator collator = TextCollator::forLocale(QLocale());
    const auto byName = [](Document *document) { return document->displayName(); };
    const auto byDate = [](Document *document) { return AppDocument::of(document)->sortDate(); };
    switch (Defaults().integerForKey(Prefs::sortDocuments, qint64(SortDocuments::nameAsc),
                                     qint64(SortDocuments::dateDesc))) {
    case qint64(SortDocuments::nameAsc):
        return sortedByKey(documents, byName,
                           [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    case qint64(SortDocuments::nameDesc):
        return sortedByKey(documents, byName,
                           [&](const QString &a, const QString &b) { return collator.compare(a, b) > 0; });
    case qint64(SortDocuments::dateAsc):
        return sortedByKey(documents, byDate, std::less<QDateTime>());
    case qint64(SortDocuments::dateDesc):
        return sortedByKey(documents, byDate, std::greater<QDateTime>());
    default:
        return {};
    }
}

void App::updateSyntaxArray() {
    // Starts from a fresh list each time, so an extension entry removed from the settings falls
    // back to the built-in value instead of lingering from the last call.
    std::vector<SyntaxInfo> syntaxes = SyntaxHelper::syntaxInfoArray();
    const QVariant stored = Defaults().objectForKey(Prefs::syntaxExtensions);
    const QVariantMap extensions = stored.toMap();
    // All or nothing: with "C++" mapped to a string and another syntax to a number, neither entry
    // is applied. The type is checked on the stored value as well, because toMap() gives an empty
    // map for a value it can't convert. Names that match no syntax are skipped.
    const bool allStrings = stored.userType() == QMetaType::QVariantMap &&
                            std::all_of(extensions.cbegin(), extensions.cend(), [](const QVariant &value) {
                                return value.userType() == QMetaType::QString;
                            });
    if (allStrings)
        for (auto entry = extensions.cbegin(); entry != extensions.cend(); ++entry)
            for (SyntaxInfo &info : syntaxes)
                if (info.type.rawValue() == entry.key())
                    info.extensions = entry.value().toString();
    syntaxArray = std::move(syntaxes);
}

// A null document, or one without a text view, yields a single empty snapshot, so the list is
// never empty.
QVariantList App::sharingItems(Document *document) {
    AppDocument *appDocument = AppDocument::of(document);
    EditorTextView *textView = appDocument ? appDocument->textView() : nullptr;
    // Snapshots, not strings: the menu of services is made from these items when the File menu
    // opens, and a copy of a large text each time would cost its size.
    const TextSnapshot text = textView ? textView->sharedText() : TextSnapshot();
    const Range selection = textView ? textView->selectedRange() : Range::zero();
    // A selection is shared without the file URL, since the URL would stand for the whole file.
    if (selection.length > 0)
        return {QVariant::fromValue(text.slice(selection))};
    QVariantList items{QVariant::fromValue(text)};
    if (document && !document->fileURL().isEmpty())
        items.append(document->fileURL());
    return items;
}

// Returns without touching ubiquitiosPath when no container is found, so the path keeps its former
// value.
void App::updateUbiquitiosPath() {
    const QUrl container =
        FileManager::defaultManager().URLForUbiquityContainerIdentifier(ubiquityContainerIdentifier);
    if (container.isEmpty())
        return;
    // The trailing slash is stripped first so that the join has exactly one: "/a/cloud/" and
    // "/a/cloud" both give "/a/cloud/" plus the folder name.
    const QString path = container.adjusted(QUrl::StripTrailingSlash).toLocalFile() + QLatin1Char('/') +
                         Const::PathComponent::documents;
    if (path.isEmpty())
        return;
    // The path is captured by value because the local may be gone when the block runs. The
    // assignment belongs on the main thread, as the other users of App read the field there
    // without a lock.
    Main([path] { app().ubiquitiosPath = path; });
}
