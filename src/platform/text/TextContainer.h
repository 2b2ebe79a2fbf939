#pragma once

#include <QPointer>
#include <QSizeF>
#include <QWidget>

class LayoutManager;
class TextLayoutView;

// The region text is laid out in: its size (a width at or above unlimitedWidth means lines never wrap),
// the padding kept free at both ends of every line fragment, and the view that shows it. Owned by its
// layout manager; holds the manager and the view weakly. The view applies widthTracksTextView when it
// resizes; a change of width or padding invalidates the manager's layout.
class TextContainer {
public:
    static constexpr qreal unlimitedWidth = 1.0e7;
    static constexpr qreal defaultLineFragmentPadding = 5.0;

    explicit TextContainer(QSizeF size = QSizeF(unlimitedWidth, unlimitedWidth));
    TextContainer(const TextContainer &) = delete;
    TextContainer &operator=(const TextContainer &) = delete;

    QSizeF size() const noexcept { return m_size; }
    void setSize(QSizeF size);
    bool wrapsLines() const noexcept { return m_size.width() < unlimitedWidth; }

    bool widthTracksTextView() const noexcept { return m_widthTracksTextView; }
    void setWidthTracksTextView(bool tracks) noexcept { m_widthTracksTextView = tracks; }
    bool heightTracksTextView() const noexcept { return m_heightTracksTextView; }
    void setHeightTracksTextView(bool tracks) noexcept { m_heightTracksTextView = tracks; }

    qreal lineFragmentPadding() const noexcept { return m_lineFragmentPadding; }
    void setLineFragmentPadding(qreal padding);

    LayoutManager *layoutManager() const noexcept { return m_layoutManager; }
    // Set by the layout manager that takes or gives up this container.
    void setLayoutManager(LayoutManager *manager) noexcept { m_layoutManager = manager; }
    // Hands this container, and the storage of its current layout manager, to newManager; the old
    // manager keeps neither. The caller then owns newManager's container through it.
    void replaceLayoutManager(LayoutManager *newManager);

    // The view showing this container, if it still exists.
    TextLayoutView *textView() const;
    void setTextView(TextLayoutView *view);

private:
    QSizeF m_size;
    bool m_widthTracksTextView = false;
    bool m_heightTracksTextView = false;
    qreal m_lineFragmentPadding = defaultLineFragmentPadding;
    LayoutManager *m_layoutManager = nullptr;
    QPointer<QWidget> m_viewWidget;
    TextLayoutView *m_view = nullptr;
};
