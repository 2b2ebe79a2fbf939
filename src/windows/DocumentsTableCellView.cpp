#include "windows/DocumentsTableCellView.h"

#include <QHBoxLayout>
#include <QLabel>

DocumentsTableCellView::DocumentsTableCellView(QWidget *parent)
    : QWidget(parent)
    , m_nameTextField(new QLabel(this))
    , m_iconImageView(new QLabel(this)) {
    m_iconImageView->setFixedSize(16, 16);
    m_iconImageView->setScaledContents(true);
    // A long name is cut at the sidebar's edge instead of widening the row.
    m_nameTextField->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(6);
    layout->addWidget(m_iconImageView);
    layout->addWidget(m_nameTextField, 1);
}
