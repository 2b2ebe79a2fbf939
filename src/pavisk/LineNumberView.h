#pragma once

#include "platform/core/Range.h"

#include <QColor>
#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <vector>

class LineNumberProtocol;
class TextStorageBase;
class TextView;

// A ruler beside a text view with the number of every line that starts in the visible part: a
// wrapped line is numbered on its first row only and lines hidden in a fold get no number. Lines
// are those of the text rope, and drawing asks the layout only about the rows shown, so the cost
// of a paint is that of the visible lines (O(log n) each), whatever the length of the text.
class LineNumberView : public QWidget {
    Q_OBJECT
public:
    // One number and the rectangle it is drawn in, in the ruler's coordinates.
    struct Label {
        qint64 number = 0;
        QRectF rect;

        friend bool operator==(const Label &, const Label &) = default;
    };

    explicit LineNumberView(QWidget *parent = nullptr);
    ~LineNumberView() override;

    // Follows `storage`'s edits and the scrolling and layout of `scrollView` (the text view, which
    // is its own scroll view here), and asks `delegate` for width changes. The delegate must
    // outlive the ruler or be replaced by calling this again; the storage and view are held weakly.
    void setUpWithTextStorage(TextStorageBase *storage, TextView *scrollView, LineNumberProtocol *delegate);

    // Recounts the digits the last line number needs: when the width they need (in the ruler's
    // font) differs from the one last asked for, the delegate is asked for it; then the ruler
    // repaints. Called on every edit of the storage and on font changes. O(1); `sender` is not used.
    void updateLineIndexes(QObject *sender = nullptr);
    // The width the numbers of the text need now, at least that of three digits.
    qreal minimumWidth() const;

    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);

    // The numbers the ruler shows now, top to bottom.
    std::vector<Label> visibleLabels() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    qreal widthForDigits(int digits) const;
    int digitsNeeded() const;
    // Where the text view's viewport starts below the ruler's top.
    qreal viewportOffset() const;

    QPointer<TextStorageBase> m_storage;
    QPointer<TextView> m_view;
    LineNumberProtocol *m_delegate = nullptr;
    qreal m_width = 0; // the width the delegate was last asked for, or the first minimum
    QColor m_textColor = QColor(128, 128, 128);
    QColor m_backgroundColor = QColor(245, 245, 245);
    std::vector<QMetaObject::Connection> m_connections;
};
