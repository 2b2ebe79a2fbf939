#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

// One row of the sidebar: the document's icon and name. It has no behaviour of its own; the
// sidebar fills it.
class DocumentsTableCellView final : public QWidget {
    Q_OBJECT

public:
    explicit DocumentsTableCellView(QWidget *parent = nullptr);

    QLabel *nameTextField() const { return m_nameTextField; }
    QLabel *iconImageView() const { return m_iconImageView; }

private:
    QPointer<QLabel> m_nameTextField;
    QPointer<QLabel> m_iconImageView;
};
