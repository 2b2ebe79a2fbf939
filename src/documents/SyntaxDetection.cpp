/*
 * Settles a document's syntax by a chain of early returns, so the first step with an answer wins
 * and later ones are not consulted. The caller passes in the syntax list and the cache, and the
 * cache gains an entry only when a changed extension list matched. A cached answer is used before
 * the lists are searched, so it outlasts a change to them for as long as the entry stays.
 */
#include "documents/SyntaxDetection.h"

#include "vintrel/SyntaxHelper.h"

#include <QFileInfo>
#include <array>
#include <utility>

namespace {

const std::array<std::pair<QLatin1String, SyntaxType>, 6> builtInExtensions{{
    {QLatin1String("html"), SyntaxType::html},
    {QLatin1String("css"), SyntaxType::css},
    {QLatin1String("php"), SyntaxType::php},
    {QLatin1String("js"), SyntaxType::javaScript},
    {QLatin1String("py"), SyntaxType::python},
    {QLatin1String("sh"), SyntaxType::shellScript},
}};

bool startsFirstLineDetection(const QString &line) {
    return line.startsWith(QLatin1String("#!")) || line.startsWith(QLatin1Char('%')) ||
           line.startsWith(QLatin1String("<?"));
}

// The first entry whose extensions the user changed and that lists the extension.
std::optional<SyntaxType> userSyntaxForExtension(const std::vector<SyntaxInfo> &syntaxArray,
                                                 const QString &extension) {
    // An entry's number is its index in the library's array; a negative or too large number, or a
    // differing type or extension list, makes the entry the user's.
    const std::vector<SyntaxInfo> &library = SyntaxHelper::syntaxInfoArray();
    for (const SyntaxInfo &info : syntaxArray) {
        // The application's list is a copy of the library's in its order.
        const bool own = info.number >= 0 && size_t(info.number) < library.size() &&
                         library[size_t(info.number)].type == info.type &&
                         library[size_t(info.number)].extensions == info.extensions;
        if (!own && SyntaxDetection::matchesSyntaxExtension(info.extensions, extension))
            return info.type;
    }
    return std::nullopt;
}

} // namespace

SyntaxType SyntaxDetection::detect(const Input &input, const std::vector<SyntaxInfo> &syntaxArray,
                                   Cache &cache) {
    if (!input.hasText)
        return SyntaxType::plain;
    const QString extension = pathExtension(input.fileURL);
    if (extension.isEmpty() && startsFirstLineDetection(input.firstLine))
        if (const std::optional<SyntaxType> type = SyntaxHelper::determineSyntaxType(input.firstLine))
            return *type;
    // A name that matches no type gives plain here rather than falling through to the file name.
    if (input.manuallySetSyntaxName)
        return SyntaxType::fromRawValue(*input.manuallySetSyntaxName).value_or(SyntaxType::plain);
    const QString fileName = QFileInfo(input.fileURL.path()).fileName();
    if (fileName.isEmpty())
        return SyntaxType::plain;
    if (!extension.isEmpty()) {
        for (const auto &[builtIn, type] : builtInExtensions)
            if (extension == builtIn)
                return type;
        if (const QString *cached = cache.object(extension))
            if (const std::optional<SyntaxType> type = SyntaxType::fromRawValue(*cached))
                return *type;
        // The user's own extension lists ("SyntaxExtensions") win over the library's patterns.
        if (const std::optional<SyntaxType> type = userSyntaxForExtension(syntaxArray, extension)) {
            // The cache takes ownership of the new string. Misses are not stored, so they search
            // the lists again.
            cache.insert(extension, new QString(type->rawValue()));
            return *type;
        }
    }
    return SyntaxHelper::syntaxTypeForFileName(fileName).value_or(SyntaxType::plain);
}

QString SyntaxDetection::pathExtension(const QUrl &url) {
    const QString name = QFileInfo(url.path()).fileName();
    // Being above 0 rules out both no dot (-1) and a leading one: "a.tar.gz" gives "gz",
    // ".profile" gives nothing.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.mid(dot + 1) : QString();
}

bool SyntaxDetection::matchesSyntaxExtension(const QString &extensions, const QString &extension) {
    // The outer dots force a whole match: "c" looks for ".c.", which ".cpp.h." does not contain.
    return extensions.contains(QLatin1Char('.') + extension + QLatin1Char('.'));
}
