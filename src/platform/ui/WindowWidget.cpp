#include "platform/ui/WindowWidget.h"

#include "platform/ui/Window.h"

#include <QCloseEvent>
#include <QVBoxLayout>

WindowWidget::WindowWidget(Window *window)
    : m_window(window)
    , m_toolbar(new QVBoxLayout)
    , m_accessories(new QVBoxLayout)
    , m_content(new QVBoxLayout) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolbar->setContentsMargins(0, 0, 0, 0);
    m_accessories->setContentsMargins(0, 0, 0, 0);
    m_accessories->setSpacing(0);
    m_content->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_toolbar);
    layout->addLayout(m_accessories);
    layout->addLayout(m_content, 1);
}

void WindowWidget::setToolbarWidget(QWidget *toolbar) {
    while (QLayoutItem *item = m_toolbar->takeAt(0))
        delete item;
    if (toolbar)
        m_toolbar->addWidget(toolbar);
}

void WindowWidget::moveEvent(QMoveEvent *event) {
    QWidget::moveEvent(event);
    // Only the window system's moves: ours are reported by Window::setFrame, and showing a
    // window delivers its pending geometry as a non-spontaneous event.
    if (m_window && event->spontaneous())
        m_window->widgetMoved();
}

void WindowWidget::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    if (m_window && event->spontaneous())
        m_window->widgetResized();
}

void WindowWidget::closeEvent(QCloseEvent *event) {
    // The window decides (a document may ask first); the toolkit never closes it on its own.
    event->ignore();
    if (m_window && !m_window->isClosing())
        m_window->performClose(nullptr);
}

void WindowWidget::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (m_window && event->type() == QEvent::ActivationChange && isActiveWindow())
        m_window->widgetActivated();
}
