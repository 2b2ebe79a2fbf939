#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class Document;

// A kind of file the application opens: its name, the file-name extensions and MIME types it
// claims, and how to make a document of it.
struct DocumentType {
    QString name;
    QStringList extensions;
    QStringList mimeTypes;
    std::function<std::unique_ptr<Document>()> makeDocument;
};
