#pragma once

#include "vintrel/SyntaxType.h"

#include <KSyntaxHighlighting/Definition>
#include <KSyntaxHighlighting/Repository>

// The one definition repository of the process. Loading it reads the index of every bundled
// definition (a few milliseconds), so it is made on first use; main thread only, like the engine.
// The definition downloader is never used: the bundled definitions are the whole set.
class SyntaxRepository {
public:
    static KSyntaxHighlighting::Repository &shared();
    // Invalid for the plain type and for a name the installed library lacks.
    static KSyntaxHighlighting::Definition definition(SyntaxType type);
};
