#pragma once

#include "platform/ui/Document.h"

#include <QString>

// Shows a file's text read-only in a plain pane. It stands in for the program's text document
// until the documents and the editor pane exist, so that files can already be opened and viewed;
// it never edits or writes.
class PlaceholderDocument final : public Document {
    Q_OBJECT

public:
    static inline const QString type = QStringLiteral("public.plain-text");

    bool canConcurrentlyReadDocumentsOfType(const QString &) const override { return true; }
    bool readFromData(const QByteArray &data, const QString &type, PlatformError *error) override;
    void makeWindowControllers() override;

private:
    QString m_text;
};
