#pragma once

#include <QIcon>
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <memory>

class Menu;
class QAction;

// One entry of a menu. It sends its action to its target, or when it has none to the first
// responder that implements the action. With its menu's autoenablesItems on, the item is enabled
// exactly when such a responder exists and (if it validates) accepts the item.
class MenuItem final : public QObject {
    Q_OBJECT

public:
    enum class State { off, on, mixed };

    explicit MenuItem(const QString &title = {}, const QString &action = {}, const QKeySequence &key = {});
    ~MenuItem() override;

    static std::unique_ptr<MenuItem> separatorItem();
    bool isSeparatorItem() const noexcept { return m_separator; }

    // Titles are shown as they stand: an "&" in a file, function or snippet name is a character,
    // not a mnemonic mark.
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    // An interface file's own title, where "&" marks the mnemonic ("&&" a literal "&").
    void setTitleWithMnemonic(const QString &title);
    QString action() const { return m_action; }
    void setAction(const QString &action) { m_action = action; }
    QObject *target() const { return m_target; }
    void setTarget(QObject *target) { m_target = target; }
    qint64 tag() const noexcept { return m_tag; }
    void setTag(qint64 tag) noexcept { m_tag = tag; }
    QKeySequence keyEquivalent() const { return m_key; }
    void setKeyEquivalent(const QKeySequence &key);
    // A second key that sends the item's action too (F3 beside Ctrl+G); the menu shows the first.
    QKeySequence alternateKeyEquivalent() const { return m_alternateKey; }
    void setAlternateKeyEquivalent(const QKeySequence &key);
    bool hasKeyEquivalent(const QKeySequence &key) const;
    State state() const noexcept { return m_state; }
    void setState(State state);
    bool isHidden() const;
    void setHidden(bool hidden);
    bool isEnabled() const;
    void setEnabled(bool enabled);
    QIcon image() const;
    void setImage(const QIcon &image);
    QString toolTip() const;
    void setToolTip(const QString &toolTip);
    QVariant representedObject() const { return m_representedObject; }
    void setRepresentedObject(const QVariant &object) { m_representedObject = object; }

    Menu *submenu() const { return m_submenu.get(); }
    void setSubmenu(std::unique_ptr<Menu> submenu);
    bool hasSubmenu() const { return bool(m_submenu); }
    // The menu holding this item, or none.
    Menu *menu() const { return m_menu; }

    // Enables or disables the item from the responder chain (see the class comment); items
    // without an action are enabled only when they have a submenu. Answers the new state.
    bool validate();
    // Validates, then sends the action when the item is enabled. Answers whether it was sent.
    bool perform();

    QAction *qAction() const { return m_qAction.get(); }

private:
    friend class Menu;

    QString m_title;
    QString m_action;
    QPointer<QObject> m_target;
    qint64 m_tag = 0;
    QKeySequence m_key;
    QKeySequence m_alternateKey;
    State m_state = State::off;
    QVariant m_representedObject;
    bool m_separator = false;
    Menu *m_menu = nullptr; // set by the owning menu
    std::unique_ptr<Menu> m_submenu;
    std::unique_ptr<QAction> m_qAction;
};
