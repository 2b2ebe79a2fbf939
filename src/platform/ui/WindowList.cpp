/*
 * Keeps raw pointers to the live windows and, in a second list, to the visible ones front first,
 * and hands the key and main roles round among them. Ordering, hiding and removal edit the visible
 * list first and settle the roles afterwards, so a vacated role falls to the frontmost window that
 * accepts it.
 */
#include "platform/ui/WindowList.h"

#include "platform/ui/Window.h"

#include <algorithm>

WindowList &WindowList::shared() {
    static WindowList *list = new WindowList; // lives to the end of the process, like the windows
    return *list;
}

std::vector<Window *> WindowList::orderedWindows() const {
    return m_order;
}

std::vector<Window *> WindowList::windows() const {
    return m_all;
}

void WindowList::add(Window *window) {
    m_all.push_back(window);
    Q_EMIT windowAdded(window);
}

void WindowList::remove(Window *window) {
    m_all.erase(std::remove(m_all.begin(), m_all.end(), window), m_all.end());
    const bool wasKey = m_key == window;
    const bool wasMain = m_main == window;
    detach(window);
    // The roles are emptied here rather than through setRole, which would call noteKey or noteMain
    // on the departing window.
    if (wasKey)
        m_key = nullptr;
    if (wasMain)
        m_main = nullptr;
    if (wasKey || wasMain) {
        chooseKeyAndMain();
        // With no successor, setKey compares null with null and returns early, so the loss is
        // announced here.
        if (wasKey && !m_key)
            Q_EMIT keyWindowChanged(nullptr);
        if (wasMain && !m_main)
            Q_EMIT mainWindowChanged(nullptr);
    }
}

void WindowList::detach(Window *window) {
    m_order.erase(std::remove(m_order.begin(), m_order.end(), window), m_order.end());
}

void WindowList::orderRelative(Window *window, Window *other, bool above) {
    if (window == other)
        return;
    // Taken out before the search, since erasing would invalidate the iterator. With A, B, C front
    // to back, placing C below A gives A, C, B.
    detach(window);
    const auto place = std::find(m_order.begin(), m_order.end(), other);
    if (place == m_order.end())
        m_order.insert(above ? m_order.begin() : m_order.end(), window);
    else
        m_order.insert(above ? place : place + 1, window);
    // The first window on screen takes the free roles.
    if (!m_key && window->canBecomeKeyWindow())
        setKey(window);
    if (!m_main && window->canBecomeMainWindow())
        setMain(window);
    Q_EMIT orderChanged();
}

void WindowList::orderOut(Window *window) {
    detach(window);
    // The role still points at the hidden window, so chooseKeyAndMain finds it missing from
    // m_order and setRole tells it of the loss.
    if (m_key == window || m_main == window)
        chooseKeyAndMain();
    Q_EMIT orderChanged();
}

void WindowList::makeKey(Window *window) {
    if (!window->canBecomeKeyWindow())
        return;
    setKey(window);
    if (window->canBecomeMainWindow())
        setMain(window);
}

void WindowList::makeMain(Window *window) {
    if (window->canBecomeMainWindow())
        setMain(window);
}

void WindowList::chooseKeyAndMain() {
    const auto visible = [this](Window *w) {
        return std::find(m_order.begin(), m_order.end(), w) != m_order.end();
    };
    if (!m_key || !visible(m_key))
        setKey(frontmost(&Window::canBecomeKeyWindow));
    if (!m_main || !visible(m_main))
        setMain(frontmost(&Window::canBecomeMainWindow));
}

Window *WindowList::frontmost(bool (Window::*can)() const) const {
    for (Window *candidate : m_order)
        if ((candidate->*can)())
            return candidate;
    return nullptr;
}

void WindowList::setKey(Window *window) {
    setRole(m_key, window, &Window::noteKey, &WindowList::keyWindowChanged);
}

void WindowList::setMain(Window *window) {
    setRole(m_main, window, &Window::noteMain, &WindowList::mainWindowChanged);
}

void WindowList::setRole(QPointer<Window> &role, Window *window, void (Window::*note)(bool),
                         void (WindowList::*changed)(Window *)) {
    if (role == window)
        return;
    // The role changes hands before either window is told, so a note that asks for the key or main
    // window gets the new holder.
    QPointer<Window> old = role;
    role = window;
    if (old)
        (old->*note)(false);
    if (window)
        (window->*note)(true);
    (this->*changed)(window);
}
