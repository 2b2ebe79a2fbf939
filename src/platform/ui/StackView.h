#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

class StackView;

// Told when a stack view takes arranged views out of its row for want of room, and when it puts
// them back.
class StackViewDelegate {
public:
    virtual void stackViewWillDetachViews(StackView *stackView, const std::vector<QWidget *> &views) = 0;
    virtual void stackViewDidReattachViews(StackView *stackView, const std::vector<QWidget *> &views) = 0;

protected:
    ~StackViewDelegate() = default;
};

// A horizontal row of arranged views, each at least its minimum size hint wide and all sharing
// the width up to their size hint. With detachesHiddenViews on, views that do not fit are taken
// out of the row, lowest visibility priority first (later views first among equals); a view with
// the required priority (1000) is never detached. Other subviews (added with addSubview) keep
// their width and are pinned to the trailing, top and bottom edges, above the row; the trailing
// inset keeps the row clear of them while views are detached. Main thread only.
class StackView final : public QWidget {
    Q_OBJECT

public:
    static constexpr float visibilityPriorityMustHold = 1000;
    static constexpr float visibilityPriorityNotVisible = 0;

    explicit StackView(QWidget *parent = nullptr);
    ~StackView() override;

    StackViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(StackViewDelegate *delegate) { m_delegate = delegate; }
    bool detachesHiddenViews() const noexcept { return m_detachesHiddenViews; }
    void setDetachesHiddenViews(bool detaches);
    // The width left free on the trailing side, for a subview placed there (e.g. an overflow button).
    int trailingInset() const noexcept { return m_trailingInset; }
    void setTrailingInset(int inset);

    // The stack view owns arranged views and subviews.
    void addArrangedSubview(QWidget *view);
    void addSubview(QWidget *view);
    // Deletes every arranged view and subview.
    void removeAllSubviews();
    std::vector<QWidget *> arrangedSubviews() const;
    // Arranged views in the row, in order.
    std::vector<QWidget *> views() const;
    std::vector<QWidget *> detachedViews() const;

    float visibilityPriorityForView(QWidget *view) const;
    void setVisibilityPriority(float priority, QWidget *view);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Arranged {
        QPointer<QWidget> view;
        float priority = visibilityPriorityMustHold;
        bool detached = false;
        // Its minimum width while it was last in the row: a detached view may report none.
        int attachedWidth = 0;
    };

    // Decides which views fit, tells the delegate about the changes, then places the row.
    void layoutRow();
    void placeRow();
    void prune();

    std::vector<Arranged> m_arranged;
    std::vector<QPointer<QWidget>> m_subviews;
    StackViewDelegate *m_delegate = nullptr;
    bool m_detachesHiddenViews = false;
    int m_trailingInset = 0;
    bool m_layingOut = false;
};
