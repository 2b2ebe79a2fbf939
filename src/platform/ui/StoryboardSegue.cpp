/*
 * Takes over the identifier and the destination by move; the source stays a borrowed pointer.
 */
#include "platform/ui/StoryboardSegue.h"

StoryboardSegue::StoryboardSegue(QString identifier, QObject *source, std::unique_ptr<QObject> destination)
    : m_identifier(std::move(identifier))
    , m_source(source)
    , m_destination(std::move(destination)) {}
