/*
 * Common ground for UI tests: a plain-text document whose reading, autosaving and write failures
 * are steered by public fields, and a fixture that registers its type with the shared document
 * controller. The controller and the window list outlast a single test, so the fixture's
 * destructor closes the documents and hides the windows that are left.
 */
#pragma once

#include "platform/ui/Application.h"
#include "platform/ui/Document.h"
#include "platform/ui/DocumentController.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowList.h"
#include "support/TurnPump.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// A document holding its text as UTF-8 bytes.
class TextTestDocument final : public Document {
    Q_OBJECT

public:
    static inline const QString type = QStringLiteral("org.tervane.test-text");

    QString text;
    bool autosaves = false;
    bool concurrent = true;
    int reads = 0;
    // While set, every write fails with it and leaves the file alone.
    std::optional<WriteFailure> writeFailure;
    // Atomic because it is counted inside the writer closure, so the count holds even if a writer
    // runs on another thread.
    std::atomic<int> failedWrites = 0;

    bool canConcurrentlyReadDocumentsOfType(const QString &) const override { return concurrent; }
    // Never fails: bytes that are not valid UTF-8 become replacement characters.
    bool readFromData(const QByteArray &data, const QString &, PlatformError *) override {
        text = QString::fromUtf8(data);
        ++reads;
        return true;
    }
    std::optional<QByteArray> dataOfType(const QString &, PlatformError *) override { return text.toUtf8(); }
    bool autosavesInPlace() const override { return autosaves; }
    // The failure is copied when the writer is made, so clearing writeFailure later does not
    // rescue a writer already handed out. That writer also points to this document, which must
    // outlive it.
    Writer writerForSave(const QString &path, const QString &type, SaveOperation operation,
                         const QVariantMap &attributes, PlatformError *error) override {
        if (writeFailure)
            return [this, failure = *writeFailure]() -> std::optional<WriteFailure> {
                ++failedWrites;
                return failure;
            };
        return Document::writerForSave(path, type, operation, attributes, error);
    }
};

// An application and the shared document controller with the test type; every document and
// window left over is closed afterwards.
class UiTest : public ::testing::Test {
protected:
    // Registers the type only if it is not there yet, since the shared controller may still have
    // it from an earlier test.
    UiTest() {
        DocumentController &controller = DocumentController::shared();
        if (!controller.documentType(TextTestDocument::type))
            controller.registerDocumentType(
                {TextTestDocument::type, {QStringLiteral("txt")}, {QStringLiteral("text/plain")}, [] {
                     return std::make_unique<TextTestDocument>();
                 }});
    }
    // Runs after the members of a derived fixture are gone but before the application member is,
    // so closing and pumping still have an application.
    ~UiTest() override {
        for (Document *document : DocumentController::shared().documents())
            document->close();
        for (Window *window : WindowList::shared().orderedWindows())
            window->orderOut(nullptr);
        pumpTurns(3);
    }

    static DocumentController &controller() { return DocumentController::shared(); }
    static TextTestDocument *newDocument() {
        PlatformError error;
        // The cast is unchecked: it relies on the controller making untitled documents of the test
        // type. The error is dropped, so callers see only the pointer.
        return static_cast<TextTestDocument *>(controller().openUntitledDocumentAndDisplay(true, &error));
    }

    Application application;
};
