/*
 * Picks the texts and local files out of a mixed list and copies them to the clipboard or starts
 * xdg-email with them. servicesForItems() offers a service if canPerformWithItems() accepts the
 * list, and performWithItems() asks again before it acts, as xdg-email may have gone meanwhile.
 * Items of other kinds are skipped, not refused, if a usable one stands beside them.
 */
#include "platform/ui/SharingService.h"

#include "platform/core/Localized.h"
#include "platform/text/TextSnapshot.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <utility>

namespace {
// A text comes as a string or as a snapshot of a document's text, which becomes a string only
// when a service performs: the menu of services is made without a copy of the text.
bool isText(const QVariant &item) {
    return item.userType() == QMetaType::QString || item.userType() == qMetaTypeId<TextSnapshot>();
}

QStringList textsOf(const QVariantList &items) {
    QStringList texts;
    for (const QVariant &item : items) {
        if (item.userType() == QMetaType::QString)
            texts.append(item.toString());
        else if (isText(item))
            texts.append(item.value<TextSnapshot>().toString());
    }
    return texts;
}

QList<QUrl> filesOf(const QVariantList &items) {
    QList<QUrl> files;
    for (const QVariant &item : items)
        if (item.userType() == QMetaType::QUrl && item.toUrl().isLocalFile())
            files.append(item.toUrl());
    return files;
}
} // namespace

SharingService::SharingService(Kind kind, QString title, QIcon image)
    : m_kind(kind)
    , m_title(std::move(title))
    , m_image(std::move(image)) {}

std::vector<SharingService *> SharingService::servicesForItems(const QVariantList &items) {
    // Made at the first call and never deleted, so callers may keep the pointers. The titles are
    // looked up just that once.
    static SharingService *copy =
        new SharingService(Kind::copy, LString("Copy"), QIcon::fromTheme(QStringLiteral("edit-copy")));
    static SharingService *email = new SharingService(Kind::email, LString("Email"),
                                                      QIcon::fromTheme(QStringLiteral("mail-message-new")));
    std::vector<SharingService *> services;
    for (SharingService *service : {copy, email})
        if (service->canPerformWithItems(items))
            services.push_back(service);
    return services;
}

bool SharingService::canPerformWithItems(const QVariantList &items) const {
    // One text or local file is enough: a string beside a web URL passes, a web URL alone does
    // not.
    if (std::none_of(items.begin(), items.end(), isText) && filesOf(items).isEmpty())
        return false;
    return m_kind == Kind::copy || !QStandardPaths::findExecutable(QStringLiteral("xdg-email")).isEmpty();
}

bool SharingService::performWithItems(const QVariantList &items) const {
    if (!canPerformWithItems(items))
        return false;
    const QStringList texts = textsOf(items);
    const QList<QUrl> files = filesOf(items);
    if (m_kind == Kind::copy) {
        // The clipboard takes ownership of this object.
        auto *data = new QMimeData;
        // Text and files may both be set, and the pasting program takes the form it understands.
        // Texts "a" and "b" become two lines.
        if (!texts.isEmpty())
            data->setText(texts.join(QLatin1Char('\n')));
        if (!files.isEmpty())
            data->setUrls(files);
        QApplication::clipboard()->setMimeData(data);
        return true;
    }
    QStringList arguments;
    if (!texts.isEmpty())
        arguments << QStringLiteral("--body") << texts.join(QLatin1Char('\n'));
    // Paths go as separate arguments, without a shell, so spaces in them need no quoting.
    for (const QUrl &file : files)
        arguments << QStringLiteral("--attach") << file.toLocalFile();
    // True means that xdg-email was started, not that a message was sent.
    return QProcess::startDetached(QStandardPaths::findExecutable(QStringLiteral("xdg-email")), arguments);
}
