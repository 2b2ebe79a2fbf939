#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QToolButton>
#include <memory>

class MenuItem;
class QWidget;

// One item of a toolbar: a labelled button that sends its action to its target (with its view as
// the sender), or one of the standard items (spaces, separator, print). The toolbar makes its
// view; a target that implements ToolbarItemValidation decides whether it is enabled.
class ToolbarItem final : public QObject {
    Q_OBJECT

public:
    static inline const QString flexibleSpaceIdentifier = QStringLiteral("NSToolbarFlexibleSpaceItem");
    static inline const QString spaceIdentifier = QStringLiteral("NSToolbarSpaceItem");
    static inline const QString separatorIdentifier = QStringLiteral("NSToolbarSeparatorItem");
    // Sends "printDocument:" through the responder chain.
    static inline const QString printIdentifier = QStringLiteral("NSToolbarPrintItem");

    explicit ToolbarItem(const QString &identifier);
    ~ToolbarItem() override;

    // The item of a standard identifier; none for any other.
    static std::unique_ptr<ToolbarItem> standardItem(const QString &identifier);

    QString itemIdentifier() const { return m_identifier; }
    QString label() const { return m_label; }
    void setLabel(const QString &label);
    QIcon image() const { return m_image; }
    void setImage(const QIcon &image);
    QObject *target() const { return m_target; }
    void setTarget(QObject *target) { m_target = target; }
    QString action() const { return m_action; }
    void setAction(const QString &action) { m_action = action; }
    bool isEnabled() const noexcept { return m_enabled; }
    void setEnabled(bool enabled);
    // The size its view takes; an empty size keeps the button's own.
    QSize viewSize() const { return m_viewSize; }
    void setViewSize(const QSize &size);
    // What the item is when the toolbar shows text only or the item does not fit.
    MenuItem *menuFormRepresentation() const { return m_menuForm.get(); }
    void setMenuFormRepresentation(std::unique_ptr<MenuItem> item);

    bool isSpace() const;
    // The item's button, made by its toolbar; none for spaces and before it is shown.
    QToolButton *view() const { return m_view; }
    void setView(QToolButton *view);

    // Enabled when the target (or the responder chain) answers the action and agrees.
    bool validate();
    // Validates, then sends the action with the view as sender.
    bool perform();

private:
    void updateView();

    QString m_identifier;
    QString m_label;
    QIcon m_image;
    QPointer<QObject> m_target;
    QString m_action;
    bool m_enabled = true;
    QSize m_viewSize;
    std::unique_ptr<MenuItem> m_menuForm;
    QPointer<QToolButton> m_view;
};

// Implemented by a toolbar item's target that decides whether the item is enabled.
class ToolbarItemValidation {
public:
    virtual bool validateToolbarItem(ToolbarItem *item) = 0;

protected:
    ~ToolbarItemValidation() = default;
};
