#pragma once

#include "find/FindResult.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPointer>
#include <QWidget>

// The line of a result row: its text in the result font with the match on the highlight colour,
// cut in the middle when it is wider than the cell.
class ResultTextField final : public QWidget {
    Q_OBJECT

public:
    ResultTextField(const QFont &font, const QColor &highlightColor, QWidget *parent = nullptr);

    void setResultString(const ResultString &resultString);
    const ResultString &resultString() const noexcept { return m_string; }
    // The text as drawn at `width`: the whole line when it fits, else its start and end around an
    // ellipsis, with the highlight moved (or shortened) to match.
    ResultString truncated(int width) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ResultString m_string;
    QFont m_font;
    QColor m_highlightColor;
};

// A cell of the result table: a group cell shows the item's name, a result cell the line number
// and the result line.
class FindResultTableCellView final : public QWidget {
    Q_OBJECT

public:
    static std::unique_ptr<FindResultTableCellView> makeGroup(const FindResult &row);
    static std::unique_ptr<FindResultTableCellView> makeResult(const FindResult &row, const QFont &font,
                                                               const QColor &highlightColor);

    QString identifier() const { return m_identifier; }
    QPointer<QLabel> lineNumberTextField;
    QPointer<ResultTextField> resultTextField;
    QPointer<QLabel> groupTextField;

private:
    explicit FindResultTableCellView(const QString &identifier);

    QString m_identifier;
};
