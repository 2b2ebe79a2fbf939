#pragma once

#include <QColor>
#include <QWidget>

// The plain view behind the pane's bars: its background colour, with a light-grey rule along the
// top edge that parts the bar from the text above it.
class TextSubView : public QWidget {
    Q_OBJECT
public:
    explicit TextSubView(QWidget *parent = nullptr);

    // Read once, on first use, and kept for the life of the process.
    static QColor backgroundColor();
    static QColor lineColor();

protected:
    void paintEvent(QPaintEvent *event) override;
};
