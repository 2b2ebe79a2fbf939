#pragma once

#include "editor/DocumentViewer.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <optional>

class QLineEdit;
class QPushButton;

// The go-to-line panel of an editor pane: a field for a line number and a Go button. It opens with
// the caret's line of its document filled in and selects the typed line in that document's text
// view; input that names no line of the text beeps and leaves the panel open.
class GoToLineViewController final : public ViewController, public DocumentViewer {
    Q_OBJECT
public:
    explicit GoToLineViewController(QObject *parent = nullptr);

    // Load the view on first use.
    QLineEdit *lineTextField();
    QPushButton *goButton();

    Documents::Document *document() const;
    void setDocument(Documents::Document *document) override;

    // A signed decimal 64-bit number: an optional sign and one or more ASCII digits, nothing else.
    static std::optional<qint64> lineNumber(const QString &text);

public Q_SLOTS:
    void go(QObject *sender = nullptr);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear() override;

private:
    QPointer<QLineEdit> m_lineTextField;
    QPointer<QPushButton> m_goButton;
    QPointer<Documents::Document> m_document;
};
