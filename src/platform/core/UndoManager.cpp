/*
 * Collects undo actions in a stack of open groups and turns the outermost group into one step on
 * the undo stack when it closes. Undoing or redoing takes the last step off its stack and runs it
 * with a step group open, so that what the actions register becomes the inverse step on the other
 * stack. An event group opens on demand and is closed by a zero timer, which joins the
 * registrations of one event loop turn. m_mode tells ordinary registrations from those made while
 * a step runs.
 */
#include "platform/core/UndoManager.h"

#include "platform/core/GuardedCall.h"

#include <QLoggingCategory>
#include <algorithm>
#include <iterator>

Q_LOGGING_CATEGORY(undoManagerLog, "tervane.undo")

UndoManager::UndoManager(QObject *parent)
    : QObject(parent) {
    m_turnEnd.setSingleShot(true);
    m_turnEnd.setInterval(0); // fires once the current turn of the event loop is over
    connect(&m_turnEnd, &QTimer::timeout, this, &UndoManager::closeEventGroup);
}

UndoManager::~UndoManager() = default;

void UndoManager::addAction(QObject *target, Action fn) {
    if (!target) {
        qCWarning(undoManagerLog) << "Undo registration without a target ignored";
        return;
    }
    if (!isUndoRegistrationEnabled())
        return;
    // Each registration ends coalescing, so an owner calls startCoalescing() after the
    // registration it wants to extend.
    m_coalescingOwner.clear();
    // A new change makes the undone steps obsolete. While a step runs, registrations are its
    // inverse and the redo stack has to survive them.
    if (m_mode == Mode::normal)
        m_redoStack.clear();
    // Drops the target's actions as soon as it goes, so no step runs or names a dead change.
    connect(target, &QObject::destroyed, this, &UndoManager::removeAllActionsWithTarget,
            Qt::UniqueConnection);
    // With no group open and grouping by event off, the action gets a group of its own, closed at
    // once: one action, one step.
    const bool standalone = m_groups.empty() && !m_groupsByEvent;
    if (m_groups.empty())
        openGroup(standalone ? GroupKind::explicitGroup : GroupKind::eventGroup);
    m_groups.back().step.entries.push_back({target, std::move(fn)});
    if (standalone)
        closeInnermostGroup();
}

void UndoManager::removeAllActions() {
    m_undoStack.clear();
    m_redoStack.clear();
    // Open groups stay open so that their owners' end calls still match.
    for (Group &group : m_groups)
        group.step.entries.clear();
    m_coalescingOwner.clear();
}

void UndoManager::removeAllActionsWithTarget(QObject *target) {
    if (target)
        disconnect(target, &QObject::destroyed, this, &UndoManager::removeAllActionsWithTarget);
    // Also called from the target's destroyed(): a widget sends it before its weak pointers clear.
    dropEntries(
        [target](const Entry &entry) { return entry.target.isNull() || entry.target.data() == target; });
}

void UndoManager::setActionName(const QString &name) {
    if (m_groups.empty() && m_groupsByEvent)
        openGroup(GroupKind::eventGroup); // a name may come before the registrations it names
    // The name goes to the outermost group, since closing an inner group passes on its entries but
    // not its name.
    if (!m_groups.empty())
        m_groups.front().step.name = name;
    else if (!m_undoStack.empty())
        m_undoStack.back().name = name;
}

bool UndoManager::openStepHasEntries() const {
    // While a step runs, the open group holds its inverse, which is not something to undo yet.
    return m_mode == Mode::normal && std::any_of(m_groups.begin(), m_groups.end(), [](const Group &group) {
               return !group.step.entries.empty();
           });
}

QString UndoManager::undoActionName() const {
    if (openStepHasEntries())
        return m_groups.front().step.name;
    return m_undoStack.empty() ? QString() : m_undoStack.back().name;
}

QString UndoManager::redoActionName() const {
    return m_redoStack.empty() ? QString() : m_redoStack.back().name;
}

bool UndoManager::canUndo() const {
    return !m_undoStack.empty() || openStepHasEntries();
}

bool UndoManager::canRedo() const {
    return !m_redoStack.empty();
}

void UndoManager::undo() {
    // readyToPerform() has to come first: it closes the open group, which may put the very step to
    // undo on a stack that was empty.
    if (readyToPerform() && !m_undoStack.empty())
        perform(m_undoStack, m_redoStack, Mode::undoing);
}

void UndoManager::redo() {
    if (readyToPerform() && !m_redoStack.empty())
        perform(m_redoStack, m_undoStack, Mode::redoing);
}

bool UndoManager::readyToPerform() {
    if (m_mode != Mode::normal) {
        qCWarning(undoManagerLog) << "Undo or redo requested while one runs; ignored";
        return false;
    }
    if (m_groups.size() > 1) {
        qCWarning(undoManagerLog) << "Undo or redo requested inside nested undo groups; ignored";
        return false;
    }
    // At most one group is open here. Closing it makes the latest registrations the newest step.
    if (!m_groups.empty())
        closeInnermostGroup();
    return true;
}

void UndoManager::perform(Stack &from, Stack &to, Mode mode) {
    const bool undoing = mode == Mode::undoing;
    if (undoing)
        Q_EMIT willUndoChange();
    else
        Q_EMIT willRedoChange();
    m_coalescingOwner.clear();
    // Taken off the stack before it runs, so actions that change the stacks cannot touch the step
    // in hand.
    Step step = std::move(from.back());
    from.pop_back();
    m_mode = mode;
    // The inverse keeps the step's name unless an action renames it.
    m_groups.push_back({{step.name, {}}, GroupKind::stepGroup});
    // Last registered, first run: a step of A then B undoes B, then A. Their inverses are
    // registered in that order, so the redo, reversed again, handles A before B.
    for (auto entry = step.entries.rbegin(); entry != step.entries.rend(); ++entry)
        run(*entry);
    while (m_groups.back().kind != GroupKind::stepGroup) {
        qCWarning(undoManagerLog) << "An undo action left an undo group open; closed";
        closeInnermostGroup();
    }
    Step inverse = std::move(m_groups.back().step);
    m_groups.pop_back();
    m_mode = Mode::normal;
    // If the actions registered nothing, there is no inverse, and the opposite stack gets no empty
    // step.
    if (!inverse.entries.empty())
        push(to, std::move(inverse));
    if (undoing)
        Q_EMIT didUndoChange();
    else
        Q_EMIT didRedoChange();
    Q_EMIT changed(undoing ? Change::undone : Change::redone);
}

void UndoManager::run(Entry &entry) {
    // A failing action is lost with its step; the rest of the step still runs.
    if (QObject *target = entry.target.data())
        callGuarded("Undo action", [&] { entry.fn(target); });
}

void UndoManager::beginUndoGrouping() {
    openGroup(GroupKind::explicitGroup);
}

void UndoManager::endUndoGrouping() {
    // The step group belongs to perform(), which pops it itself; an action's surplus end call must
    // not close it.
    if (m_groups.empty() || m_groups.back().kind == GroupKind::stepGroup) {
        qCWarning(undoManagerLog) << "endUndoGrouping without a matching beginUndoGrouping; ignored";
        return;
    }
    closeInnermostGroup();
}

void UndoManager::closeEventGroup() {
    // Does nothing while an explicit group is nested inside; closing that one starts the timer
    // again.
    if (m_groups.size() == 1 && m_groups.front().kind == GroupKind::eventGroup)
        closeInnermostGroup();
}

void UndoManager::openGroup(GroupKind kind) {
    m_groups.push_back({{}, kind});
    if (kind == GroupKind::eventGroup)
        m_turnEnd.start();
    Q_EMIT didOpenUndoGroup();
}

void UndoManager::closeInnermostGroup() {
    // Sent while the group is still open, so a directly connected slot can still register into it.
    Q_EMIT willCloseUndoGroup();
    Group group = std::move(m_groups.back());
    m_groups.pop_back();
    if (group.kind == GroupKind::eventGroup)
        m_turnEnd.stop();
    bool done = false;
    if (!m_groups.empty()) {
        std::vector<Entry> &parent = m_groups.back().step.entries;
        // An inner group is no step of its own: its entries join the parent's in order, and only
        // the outermost reaches the undo stack.
        std::move(group.step.entries.begin(), group.step.entries.end(), std::back_inserter(parent));
    } else if (!group.step.entries.empty()) {
        push(m_undoStack, std::move(group.step));
        done = true;
    }
    Q_EMIT didCloseUndoGroup();
    if (done)
        Q_EMIT changed(Change::done);
    // An event group outlives explicit groups that span turns; it closes at the end of the turn
    // in which the last of them ends.
    if (m_groups.size() == 1 && m_groups.front().kind == GroupKind::eventGroup)
        m_turnEnd.start();
}

void UndoManager::setLevelsOfUndo(int levels) {
    // Zero, or a negative value raised to it, means no limit.
    m_levelsOfUndo = std::max(0, levels);
    trim(m_undoStack);
    trim(m_redoStack);
}

void UndoManager::push(Stack &stack, Step step) {
    stack.push_back(std::move(step));
    trim(stack);
}

void UndoManager::trim(Stack &stack) {
    // The oldest steps go first: with a limit of 3, a fourth step pushes out the first.
    while (m_levelsOfUndo > 0 && stack.size() > std::size_t(m_levelsOfUndo))
        stack.pop_front();
}

void UndoManager::disableUndoRegistration() noexcept {
    // Calls nest: two disables need two enables before the count is back at zero.
    ++m_disabled;
    m_coalescingOwner.clear();
}

void UndoManager::enableUndoRegistration() {
    if (m_disabled == 0) {
        qCWarning(undoManagerLog) << "enableUndoRegistration without a matching disable; ignored";
        return;
    }
    --m_disabled;
}

void UndoManager::startCoalescing(QObject *owner) {
    if (isUndoRegistrationEnabled())
        m_coalescingOwner = owner;
}

bool UndoManager::isCoalescing(const QObject *owner) const noexcept {
    // A cleared owner is null as well, so without the first test a null argument would count as
    // coalescing.
    return owner && m_coalescingOwner.data() == owner;
}

template <typename Pred> void UndoManager::dropEntries(Pred drop) {
    bool dropped = false;
    // The erase stands left of the "or" so that it runs for every step, even after an earlier one
    // has dropped something.
    const auto filter = [&](Step &step) { dropped = std::erase_if(step.entries, drop) > 0 || dropped; };
    for (Stack *stack : {&m_undoStack, &m_redoStack}) {
        for (Step &step : *stack)
            filter(step);
        // A step with no actions left would be an undo that does nothing, so it leaves the stack.
        // Open groups stay even when emptied.
        std::erase_if(*stack, [](const Step &step) { return step.entries.empty(); });
    }
    for (Group &group : m_groups)
        filter(group.step);
    if (dropped)
        m_coalescingOwner.clear();
}
