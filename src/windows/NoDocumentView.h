#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

// The placeholder of a pane with no document to show: "No Document" in the middle of the view, in
// large, faint, bold letters, and nothing else (no background).
class NoDocumentView final : public QWidget {
    Q_OBJECT

public:
    struct AttributedString {
        QString string;
        QFont font;
        QColor color;
    };

    explicit NoDocumentView(QWidget *parent = nullptr);

    // Localised when first used and kept for the life of the process.
    static const AttributedString &attributedString();

protected:
    void paintEvent(QPaintEvent *event) override;
};
