/*
 * Creates the shared storyboard on the first call to storyboard().
 */
#include "app/MainStoryboard.h"

#include "platform/ui/Storyboard.h"

Storyboard &storyboard() {
    static Storyboard *const main = new Storyboard(QStringLiteral("Main")); // never released
    return *main;
}
