#pragma once

#include "app/DocumentTabStrip.h"
#include "platform/ui/StackView.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <QPushButton>
#include <QString>
#include <memory>

class Menu;
class TabItemView;

// The tab strip in a document window's title area: a tab for every open document in the order
// of the sorted document list, the window's own document's tab marked as the owner and never
// pushed out. Tabs that do not fit leave the row (the last ones of the list first) and the
// overflow button "⋯" at the trailing edge opens a menu of them. Rebuilt when documents come and
// go and when the sort order changes.
class TabViewController final : public ViewController, public DocumentTabStrip, public StackViewDelegate {
    Q_OBJECT

public:
    TabViewController();
    ~TabViewController() override;

    static constexpr float defaultPriority = 250;
    static constexpr int height = 24;
    static constexpr int width = 140;
    static QString overflowTitle() { return QStringLiteral("\u22EF"); }
    static QString label();

    StackView *stackView() const { return m_stackView; }
    // None until the first tab is pushed out.
    QPushButton *overflowButton() const { return m_overflowButton; }

    void updateViews() override;
    std::vector<DocumentTab *> tabItemViews() const override;
    // The tabs among `views`, in their order.
    static std::vector<TabItemView *> tabItemViews(const std::vector<QWidget *> &views);
    // The menu of the tabs pushed out of the row; none while every tab is in it.
    std::unique_ptr<Menu> overflowMenu();
    void tabOverflowMenu();
    // The sender is an item of the overflow menu, representing its tab.
    Q_INVOKABLE void tabSelected(QObject *sender);

    void stackViewWillDetachViews(StackView *stackView, const std::vector<QWidget *> &views) override;
    void stackViewDidReattachViews(StackView *stackView, const std::vector<QWidget *> &views) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QPointer<StackView> m_stackView;
    QPointer<QPushButton> m_overflowButton;
};
