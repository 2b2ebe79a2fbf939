/*
 * Gives the program its shared syntax definitions and looks one up for a type. A future started in
 * the background is consumed by the first call to shared(), which otherwise builds the repository
 * itself.
 */
#include "vintrel/SyntaxRepository_p.h"
#include "vintrel/VintrelLog_p.h"

#include <future>
#include <memory>

namespace {
std::future<std::unique_ptr<KSyntaxHighlighting::Repository>> &loading() {
    static std::future<std::unique_ptr<KSyntaxHighlighting::Repository>> future;
    return future;
}
} // namespace

void SyntaxRepository::loadInBackground() {
    loading() =
        std::async(std::launch::async, [] { return std::make_unique<KSyntaxHighlighting::Repository>(); });
}

KSyntaxHighlighting::Repository &SyntaxRepository::shared() {
    // get() empties the future, which is fine because this initializer runs just once; a
    // background load begun after it would go unused.
    static const std::unique_ptr<KSyntaxHighlighting::Repository> repository =
        loading().valid() ? loading().get() : std::make_unique<KSyntaxHighlighting::Repository>();
    return *repository;
}

KSyntaxHighlighting::Definition SyntaxRepository::definition(SyntaxType type) {
    const QString name = type.definitionName();
    if (name.isEmpty())
        return {};
    KSyntaxHighlighting::Definition definition = shared().definitionForName(name);
    if (!definition.isValid())
        qCWarning(lcVintrel) << "No syntax definition named" << name;
    return definition;
}
