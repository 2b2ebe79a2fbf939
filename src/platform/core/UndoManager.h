#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

// The undo history of one document, shared by all its views. Actions are closures registered
// with a target; undoing a step runs its actions newest first, and whatever they register lands
// on the redo stack (and the other way round for redo), so each change registers its own inverse.
//
// Grouping: registrations go into the innermost open group; a nested group becomes part of its
// parent when it ends. With groupsByEvent on, the first registration (or action name) of a turn
// of the event loop opens a group that closes when the turn ends. With it off, a registration
// outside any group is a step of its own.
//
// Targets are held weakly: when a target is destroyed its actions are dropped, and an action whose
// target is gone by the time it would run is skipped. An action that throws is dropped and logged;
// no exception leaves undo() or redo(). Main thread only.
class UndoManager : public QObject {
    Q_OBJECT
public:
    // What a change did to the document; the values are those of the document's change kinds.
    enum class Change { done = 0, undone = 1, redone = 5 };
    Q_ENUM(Change)

    explicit UndoManager(QObject *parent = nullptr);
    ~UndoManager() override;

    // Registers fn(target) as the inverse of a change just made. Outside undo and redo this also
    // clears the redo stack. Ignored while registration is disabled or when target is null.
    template <typename Target, typename Fn> void registerUndo(Target *target, Fn fn) {
        static_assert(std::is_base_of_v<QObject, Target>, "undo targets are QObjects");
        addAction(target,
                  [fn = std::move(fn)](QObject *object) mutable { fn(static_cast<Target *>(object)); });
    }
    void removeAllActions();
    void removeAllActionsWithTarget(QObject *target);

    // Names the step being built: the outermost open group, else the step on top of the stack
    // that registrations go to.
    void setActionName(const QString &name);
    QString undoActionName() const;
    QString redoActionName() const;

    bool canUndo() const;
    bool canRedo() const;
    // Both close an open top-level group first; with nested groups open they do nothing.
    void undo();
    void redo();
    bool isUndoing() const noexcept { return m_mode == Mode::undoing; }
    bool isRedoing() const noexcept { return m_mode == Mode::redoing; }

    void beginUndoGrouping();
    void endUndoGrouping();
    int groupingLevel() const noexcept { return int(m_groups.size()); }
    bool groupsByEvent() const noexcept { return m_groupsByEvent; }
    void setGroupsByEvent(bool on) noexcept { m_groupsByEvent = on; }
    // Closes the group opened by groupsByEvent when it is the only one open. Called at the end of
    // each turn of the event loop; public so that callers and tests can end a turn themselves.
    void closeEventGroup();

    // The number of steps each stack keeps, oldest dropped first; 0 keeps all.
    int levelsOfUndo() const noexcept { return m_levelsOfUndo; }
    void setLevelsOfUndo(int levels);

    // Disabling nests: registration resumes when every disable has been matched by an enable.
    // Disabling also ends a run of coalesced typing: what is typed meanwhile is in no step.
    void disableUndoRegistration() noexcept;
    void enableUndoRegistration();
    bool isUndoRegistrationEnabled() const noexcept { return m_disabled == 0; }

    // Typing coalescing. After registering the first change of a run of typing, the text view calls
    // startCoalescing(itself); while isCoalescing(itself) holds it folds further typing into that
    // change instead of registering again. Any other registration, undo, redo, removal of actions
    // or breakUndoCoalescing() ends the run.
    void startCoalescing(QObject *owner);
    bool isCoalescing(const QObject *owner) const noexcept;
    void breakUndoCoalescing() noexcept { m_coalescingOwner.clear(); }

Q_SIGNALS:
    // Group signals report the callers' groups, not the one undo() and redo() build internally.
    void didOpenUndoGroup();
    void willCloseUndoGroup();
    void didCloseUndoGroup();
    void willUndoChange();
    void didUndoChange();
    void willRedoChange();
    void didRedoChange();
    // One signal per step: done when a new step lands on the undo stack, undone and redone after
    // undo() and redo(). A document's change count follows it.
    void changed(UndoManager::Change kind);

private:
    enum class Mode { normal, undoing, redoing };
    // explicitGroup: beginUndoGrouping's; eventGroup: groupsByEvent's, closed at the end of the
    // turn; stepGroup: where undo() and redo() collect the inverse of the step they run.
    enum class GroupKind { explicitGroup, eventGroup, stepGroup };
    using Action = std::function<void(QObject *)>;

    struct Entry {
        QPointer<QObject> target;
        Action fn;
    };
    struct Step {
        QString name;
        std::vector<Entry> entries;
    };
    struct Group {
        Step step;
        GroupKind kind;
    };
    using Stack = std::deque<Step>;

    void addAction(QObject *target, Action fn);
    void openGroup(GroupKind kind);
    void closeInnermostGroup();
    void perform(Stack &from, Stack &to, Mode mode);
    void run(Entry &entry);
    void push(Stack &stack, Step step);
    void trim(Stack &stack);
    template <typename Pred> void dropEntries(Pred drop);
    bool readyToPerform();
    bool openStepHasEntries() const;

    Stack m_undoStack;
    Stack m_redoStack;
    std::vector<Group> m_groups; // open groups, innermost last
    Mode m_mode = Mode::normal;
    bool m_groupsByEvent = true;
    int m_levelsOfUndo = 0;
    int m_disabled = 0;
    QPointer<QObject> m_coalescingOwner;
    QTimer m_turnEnd;
};
