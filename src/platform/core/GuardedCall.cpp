/*
 * Runs a closure and logs whatever it throws, including the std::bad_function_call of an empty
 * one.
 */
#include "platform/core/GuardedCall.h"

#include <QtDebug>
#include <exception>

void callGuarded(const char *what, const std::function<void()> &fn) {
    try {
        fn();
    } catch (const std::exception &error) {
        qCritical("%s failed: %s", what, error.what());
    } catch (...) {
        qCritical("%s failed", what);
    }
}
