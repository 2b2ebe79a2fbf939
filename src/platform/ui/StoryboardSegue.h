#pragma once

#include <QObject>
#include <QString>
#include <memory>

// One run of a segue, handed to the source's prepareForSegue before the destination is shown.
// The source may take the destination over; otherwise the storyboard decides who keeps it.
class StoryboardSegue {
public:
    StoryboardSegue(QString identifier, QObject *source, std::unique_ptr<QObject> destination);

    const QString &identifier() const noexcept { return m_identifier; }
    QObject *source() const noexcept { return m_source; }
    // None once taken.
    QObject *destinationController() const noexcept { return m_destination.get(); }
    std::unique_ptr<QObject> takeDestinationController() { return std::move(m_destination); }
    // Whether the destination is still the segue's, so that the storyboard places it.
    bool ownsDestination() const noexcept { return bool(m_destination); }

private:
    QString m_identifier;
    QObject *m_source;
    std::unique_ptr<QObject> m_destination;
};
