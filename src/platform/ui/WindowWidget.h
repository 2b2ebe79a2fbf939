#pragma once

#include "platform/ui/Window.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

// The top-level widget of a Window: a menu bar slot, the toolbar, the accessory area, then the
// content. It reports the toolkit's moves, resizes, activations and close requests to its Window.
class WindowWidget final : public QWidget {
    Q_OBJECT

public:
    explicit WindowWidget(Window *window);

    Window *window() const { return m_window; }
    QVBoxLayout *accessoryLayout() const { return m_accessories; }
    // Above the accessory area; the widget stays its owner's.
    void setToolbarWidget(QWidget *toolbar);
    QVBoxLayout *contentLayout() const { return m_content; }

protected:
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QPointer<Window> m_window;
    QVBoxLayout *m_toolbar;
    QVBoxLayout *m_accessories;
    QVBoxLayout *m_content;
};
