#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <vector>

// A way to hand text and files to something else. This desktop has no sharing framework, so
// there are two: copying to the clipboard and a new e-mail through xdg-email. Items are strings
// and file URLs.
class SharingService final : public QObject {
    Q_OBJECT

public:
    enum class Kind { copy, email };

    // The services that can take these items, in menu order; they live to the end of the process.
    static std::vector<SharingService *> servicesForItems(const QVariantList &items);

    Kind kind() const noexcept { return m_kind; }
    QString title() const { return m_title; }
    QIcon image() const { return m_image; }
    bool canPerformWithItems(const QVariantList &items) const;
    // False when nothing could be handed over.
    bool performWithItems(const QVariantList &items) const;

private:
    SharingService(Kind kind, QString title, QIcon image);

    Kind m_kind;
    QString m_title;
    QIcon m_image;
};
