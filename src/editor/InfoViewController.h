#pragma once

#include "editor/DocumentViewer.h"
#include "platform/ui/ViewController.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <array>

class QLabel;

// The information panel of an editor pane: thirteen facts about its document in label and value
// pairs, taken once each time it is shown. Name, folder, size, dates, caret position, lines,
// encoding, line ending and syntax are filled at once; the function on the caret's line and the counts of
// words, characters and selected text are computed off the main thread on a snapshot of the text and show
// "Loading…" until they arrive. Nothing follows later changes.
class InfoViewController final : public ViewController, public DocumentViewer {
    Q_OBJECT
public:
    // The rows, in the order the panel shows them.
    enum Row {
        name,
        where,
        fileSize,
        created,
        modified,
        position,
        lines,
        encoding,
        lineEnding,
        syntax,
        function,
        words,
        characters,
        selection,
        rowCount
    };

    // A longer function name is cut to this many characters and "…".
    static constexpr qint64 functionNameLimit = 32;

    explicit InfoViewController(QObject *parent = nullptr);

    // The value and the label of a row; they load the view on first use.
    QLabel *valueField(Row row);
    QLabel *labelField(Row row);

    Documents::Document *document() const;
    void setDocument(Documents::Document *document) override;

    // `name`, or its first functionNameLimit characters and "…" when it is longer.
    static QString shortenedFunctionName(const QString &name);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear() override;

private:
    void fillFileFacts();
    void fillTextFacts();
    // Shows "Loading…" in the field until `compute` (run in the background) answers its value.
    void fillInBackground(Row row, std::function<QString()> compute);
    void setValue(Row row, const QString &value);

    std::array<QPointer<QLabel>, rowCount> m_values;
    std::array<QPointer<QLabel>, rowCount> m_labels;
    QPointer<Documents::Document> m_document;
    QColor m_textColor;
};
