#pragma once

#include "vintrel/SyntaxType.h"

#include <KSyntaxHighlighting/Definition>
#include <KSyntaxHighlighting/Repository>

// The one definition repository of the process. Loading it reads the index of every bundled
// definition and every theme (a few milliseconds), so it is made on first use, or on a thread of
// its own from `loadInBackground` while the program starts; used on the main thread only, like the
// engine. The definition downloader is never used: the bundled definitions are the whole set.
class SyntaxRepository {
public:
    static KSyntaxHighlighting::Repository &shared();
    // Starts loading the repository on another thread; the first `shared()` waits for it. Called
    // before any use, at most once.
    static void loadInBackground();
    // Invalid for the plain type and for a name the installed library lacks.
    static KSyntaxHighlighting::Definition definition(SyntaxType type);
};
