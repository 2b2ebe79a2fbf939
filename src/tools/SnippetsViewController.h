#pragma once

#include "tools/ToolsViewController.h"

class QPushButton;

// The editor of the snippet list, the content of the Snippets window; inserts snippets into the
// current document.
class SnippetsViewController final : public ToolsViewController {
    Q_OBJECT

public:
    explicit SnippetsViewController(QObject *parent = nullptr);

    QPushButton *insertButton = nullptr;

    void updateDetail() override;
    Q_INVOKABLE void add(QObject *sender);
    Q_INVOKABLE void delete_(QObject *sender);
    Q_INVOKABLE void insert(QObject *sender);
    // Inserts the text of the double-clicked record.
    void doubleClick(QObject *sender) override;
    void newSnippetWithContent(const QString &text);
    // Into the current document's text view; nothing without one.
    void insertSnippetString(const QString &text);

protected:
    void viewDidLoad() override;
    void addControls(QBoxLayout *row) override;
};
