#pragma once

#include "app/DocumentTab.h"

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <memory>

class Menu;
class QPushButton;
class QGraphicsOpacityEffect;
namespace Documents {
class Document;
}

// One tab of the tab strip: the name of one open document, filled darker when it is the tab of
// the window's own document (the owner) and lighter in a window that is not the main window.
// A left click brings its document's window forward, the close button (with "TabCloseButton"
// on when the tab was made) fades in while the pointer is over the tab, and a right click opens
// its context menu. Opaque: it always fills its whole area.
class TabItemView final : public QWidget, public DocumentTab {
    Q_OBJECT

public:
    explicit TabItemView(const QRect &frame, QWidget *parent = nullptr);
    ~TabItemView() override;

    // The width a tab asks for, and the height of every tab.
    static constexpr int preferredWidth = 140;
    static constexpr int intrinsicHeight = 24;
    static constexpr int buttonDimension = 17;
    static constexpr int minimumWidth = 80;
    static constexpr qreal closeButtonHoverAlpha = 0.62;
    static QColor ownerBackgroundColor();
    static QColor backgroundColor();
    static QColor ownerInactiveBackgroundColor();
    static QColor inactiveBackgroundColor();

    ::Document *document() const override;
    // Also decides whether the tab is the owner: its document's window is the tab's window.
    void setDocument(Documents::Document *document);
    bool isOwner() const noexcept { return m_isOwner; }
    bool isOverflown() const noexcept { return m_isOverflown; }
    void setOverflown(bool overflown);
    int leftMargin() const noexcept { return m_leftMargin; }
    // None when the tab was made with "TabCloseButton" off.
    QPushButton *closeButton() const { return m_closeButton; }
    qreal closeButtonAlpha() const;
    // Where the title is drawn, in the tab's coordinates.
    QRectF titleRect() const;
    // None without a document; empty unless `event` is a right click.
    std::unique_ptr<Menu> menuForEvent(const QContextMenuEvent &event) const;

    void setTabToolTip(const QString &toolTip) override;
    void setNeedsDisplay() override { update(); }
    QString accessibilityLabel() const;

    // Brings the document's window forward (the window places may swap).
    void tabSelected();
    void tabClose();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QPointer<Documents::Document> m_document;
    QPushButton *m_closeButton = nullptr;
    QGraphicsOpacityEffect *m_closeOpacity = nullptr;
    bool m_isOwner = false;
    bool m_isOverflown = false;
    int m_leftMargin = 2;
};
