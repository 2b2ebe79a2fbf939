/*
 * Checks that the copy service is offered for shareable items and puts both text and files on the
 * clipboard, and that no service is offered when there is nothing to share.
 */
#include "platform/ui/SharingService.h"

#include "platform/text/TextBuffer.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Returns the first service of the copy kind, or null when the items offer none.
SharingService *copyService(const QVariantList &items) {
    for (SharingService *service : SharingService::servicesForItems(items))
        if (service->kind() == SharingService::Kind::copy)
            return service;
    return nullptr;
}

TEST(SharingService, CopyPutsTheTextAndFilesOnTheClipboard) {
    const QUrl file = QUrl::fromLocalFile(QStringLiteral("/docs/a.txt"));
    // A text as a string, or as a document's snapshot that becomes one only here.
    for (const QVariant &text : {QVariant(QStringLiteral("whole text")),
                                 QVariant::fromValue(TextBuffer(QStringLiteral("whole text")).snapshot())}) {
        const QVariantList items{text, file};
        SharingService *copy = copyService(items);
        // Stops the test here, because the pointer is dereferenced next.
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->title(), QStringLiteral("Copy"));
        ASSERT_TRUE(copy->performWithItems(items));
        const QMimeData *data = QApplication::clipboard()->mimeData();
        ASSERT_NE(data, nullptr);
        // One operation must supply both formats, so a paste target can take either the text or
        // the file.
        EXPECT_EQ(data->text(), QStringLiteral("whole text"));
        EXPECT_EQ(data->urls(), QList<QUrl>{file});
    }
}

TEST(SharingService, NothingToShareOffersNoService) {
    EXPECT_TRUE(SharingService::servicesForItems({}).empty());
    // A lone web address is neither text nor a local file, and yields no service.
    EXPECT_TRUE(SharingService::servicesForItems({QUrl(QStringLiteral("http://example.com"))}).empty());
}

} // namespace
