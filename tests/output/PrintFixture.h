/*
 * Runs an application with its delegate, opens files as real documents in windows, makes print
 * operations for them and reads the written PDF back as text. A test sets its Defaults, calls
 * open, then operationFor, and either looks at the operation's view and accessory or hands the
 * operation to pdfPages. Settings and the shared paper are not members, so the destructor has to
 * put them back for the next test.
 */
#pragma once

#include "app/App.h"
#include "app/AppDelegate.h"
#include "app/AppDocumentController.h"
#include "app/AppPrefs.h"
#include "app/MainStoryboard.h"
#include "documents/Document.h"
#include "documents/DocumentPane.h"
#include "editor/EditorStoryboard.h"
#include "output/OutputStoryboard.h"
#include "output/PrintTextView.h"
#include "output/PrintViewController.h"
#include "pavisk/BasicTextView.h"
#include "pavisk/Defaults.h"
#include "pavisk/Notification.h"
#include "platform/core/NotificationCenter.h"
#include "platform/text/AttributeName.h"
#include "platform/text/LayoutManager.h"
#include "platform/ui/Application.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/PrintOperation.h"
#include "platform/ui/PrintPanel.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowList.h"
#include "support/QtPrinters.h"
#include "support/TurnPump.h"
#include "windows/DocumentWindowsStoryboard.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Documents in real document windows (editor pane, syntax colouring) and the print machinery the
// program registers; PDFs are read back with poppler's tools.
class PrintFixture : public ::testing::Test {
protected:
    // The delegate is set first, then the controllers are registered, all before a test body can
    // open a document or start printing.
    PrintFixture() {
        application.setDelegate(&delegate);
        app().updateSyntaxArray();
        Editor::registerEditorControllers(storyboard());
        registerDocumentWindowControllers(storyboard());
        registerOutputControllers(storyboard());
    }
    // Panels are cancelled before the documents they print are closed, and windows are hidden
    // last. This body runs before the members are destroyed, so the delegate and the application
    // are still alive for it.
    ~PrintFixture() override {
        for (PrintOperation *operation : PrintOperation::runningOperations())
            operation->printPanel()->cancel();
        for (::Document *document : documentController().documents())
            document->close();
        for (Window *window : WindowList::shared().orderedWindows())
            window->orderOut(nullptr);
        // Lets work queued by the closing above run while the application still exists.
        pumpTurns(3);
        // A test that sets a key not listed here has to remove it itself, or the value reaches the
        // next test.
        for (const QString &key :
             {Prefs::Print::header, Prefs::Print::syntaxColours, Prefs::Print::onlySelection,
              Prefs::Print::lineNumbers, Prefs::Print::font, Prefs::showSyntaxColors})
            Defaults().removeObjectForKey(key);
        // The paper and orientation belong to the shared PrintInfo, so a test that chose landscape
        // would change the page counts of later ones.
        PrintInfo::shared()->setPaper(QPageSize(PrintInfo::defaultPaperSize(), QPageSize::Point),
                                      PrintInfo::Orientation::portrait);
    }

    // A document read from a file of that name, shown in its window, coloured.
    Documents::Document *open(const QString &name, const QByteArray &bytes) {
        const QString path = folder.filePath(name);
        QFile out(path);
        // EXPECT rather than ASSERT: a fatal assertion returns without a value, which does not
        // compile in a function returning a pointer.
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        // Closing flushes QFile's buffer; the document reads the file by its path next.
        out.close();
        auto *document = new Documents::Document;
        PlatformError error;
        EXPECT_TRUE(document->readFromURL(QUrl::fromLocalFile(path), Documents::Document::typeName, &error));
        pumpTurns(1);
        document->setFileURL(QUrl::fromLocalFile(path));
        // From here the destructor finds the document through the controller and closes it.
        documentController().addDocument(document);
        document->makeWindowControllers();
        document->showWindows();
        pumpTurns(5);
        return document;
    }
    // Turns until the editor shows a colour at `index` (the colouring works in time slices).
    static void waitForColour(Documents::Document *document, qint64 index) {
        LayoutManager *manager = editorOf(document)->layoutManager();
        // Gives up after 5000 turns with a non-fatal failure, so the test body still goes on after
        // it.
        for (int turn = 0; turn < 5000; ++turn) {
            if (manager->temporaryAttribute(AttributeName::foregroundColor, index, nullptr).isValid())
                return;
            pumpTurns(1);
        }
        ADD_FAILURE() << "no colour at " << index;
    }
    static BasicTextView *editorOf(Documents::Document *document) {
        return document->textViewController()->textView();
    }
    // The caller owns the operation and has to keep it while using its view or panel. The error is
    // dropped here.
    static std::unique_ptr<PrintOperation> operationFor(Documents::Document *document) {
        PlatformError error;
        return document->printOperationWithSettings({}, &error);
    }
    // Null when the view is of another type; most callers dereference the result directly.
    static PrintTextView *printedView(PrintOperation &operation) {
        return dynamic_cast<PrintTextView *>(operation.view());
    }
    static PrintViewController *accessoryOf(PrintOperation &operation) {
        return qobject_cast<PrintViewController *>(operation.printPanel()->accessoryControllers().front());
    }

    // The PDF the panel's "Save as PDF…" writes, page by page as `pdftotext -layout` reads it.
    QStringList pdfPages(PrintOperation &operation) {
        const QString path = folder.filePath(QStringLiteral("out.pdf"));
        // Each call writes to the same path, so an older PDF must not be read when the writing
        // fails.
        QFile::remove(path);
        EXPECT_TRUE(operation.writePDF(path));
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {path});
        info.waitForFinished();
        const QString infoText = QString::fromUtf8(info.readAllStandardOutput());
        // Without a match the captured text is empty and toInt gives 0, so the loop below is
        // skipped and an empty list is returned. Callers therefore check the size before they
        // index a page.
        const QRegularExpressionMatch pages =
            QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(infoText);
        QStringList texts;
        // pdftotext counts pages from 1. Equal -f and -l limit a run to one page, and "-" sends
        // the text to standard output: three pages take three runs.
        for (int page = 1; page <= pages.captured(1).toInt(); ++page) {
            QProcess text;
            text.start(QStringLiteral("pdftotext"),
                       {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                        QStringLiteral("-l"), QString::number(page), path, QStringLiteral("-")});
            text.waitForFinished();
            texts.append(QString::fromUtf8(text.readAllStandardOutput()));
        }
        return texts;
    }

    // Declared before the application, so it is destroyed after it: the application holds its
    // address.
    AppDelegate delegate;
    Application application;
    QTemporaryDir folder;
};
