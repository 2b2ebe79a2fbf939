#include "vintrel/SyntaxRepository_p.h"
#include "vintrel/VintrelLog_p.h"

KSyntaxHighlighting::Repository &SyntaxRepository::shared() {
    static KSyntaxHighlighting::Repository repository;
    return repository;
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
