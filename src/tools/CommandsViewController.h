#pragma once

#include "pavisk/Task.h"
#include "tools/CommandText.h"
#include "tools/InlineTarget.h"
#include "tools/ToolsViewController.h"

#include <QPointer>
#include <optional>

class CommandResultViewController;
class CommandRun;
class QCheckBox;
class QPushButton;

// The editor of the command list, the content of the Commands window, and the runner of
// commands: a record's text with its placeholders filled in runs as a process on a thread of its
// own (a "#!" text as a script), and its output is dropped, put in place of the selection it
// started with, or shown in the command result view. A command that shows its output opens its
// result view at once, which says that it runs and can cancel it; one whose output goes elsewhere
// shows only that line, once it has run for a moment. Also runs the current text, or its
// selection inline, for callers that wait for the outcome (with a wait the user can cancel).
class CommandsViewController final : public ToolsViewController {
    Q_OBJECT

public:
    static inline const QString commandResultSegue = QStringLiteral("CommandResultSegue");

    explicit CommandsViewController(QObject *parent = nullptr);

    QCheckBox *inlineButton = nullptr;
    QCheckBox *suppressCommandResultButton = nullptr;
    QPushButton *runButton = nullptr;
    // An output waiting for the next result segue.
    std::optional<QString> commandResult;

    void updateDetail() override;
    Q_INVOKABLE void add(QObject *sender);
    Q_INVOKABLE void delete_(QObject *sender);
    Q_INVOKABLE void inline_(QObject *sender);
    Q_INVOKABLE void suppressCommandResult(QObject *sender);
    Q_INVOKABLE void run(QObject *sender);
    // Runs the double-clicked record.
    void doubleClick(QObject *sender) override;

    // Returns at once; the output is presented on the main thread when the process has ended.
    void runCommandDictionary(const QVariantMap &record);
    // The command text with the current document's placeholders in place.
    PreparedCommand prepareCommandString(const QString &text) const;
    static CommandContext currentContext();
    // Sends an outcome where the flags say; `target` is where an inline output goes. An output
    // that is not all there (cut) is shown, with the reason, wherever it was to go.
    void presentResult(const Task::Outcome &outcome, const InlineTarget &target, bool suppressResult,
                       bool insertInline);
    void showCommandResult(const QString &text);
    // The result view of a run, in a window of its own that never becomes main; none when the
    // segue made none.
    CommandResultViewController *showCommandRun(CommandRun *run, bool showsOutput);
    void runCurrentText();
    static void runSelectionInline();

    void prepareForSegue(StoryboardSegue &segue, QObject *sender) override;

    // The registered Commands window's editor, made from the storyboard when there is none yet;
    // with `show` its window comes forward.
    static CommandsViewController *shared(bool show);

protected:
    void viewDidLoad() override;
    void addControls(QBoxLayout *row) override;

private:
    void storeFlag(const QString &key, const QCheckBox *box);
    void showOutcome(const Task::Outcome &outcome);
    CommandResultViewController *performResultSegue();

    // A run waiting for the next result segue, which shows it, and whether its output will be shown.
    QPointer<CommandRun> m_pendingRun;
    bool m_pendingRunShowsOutput = true;
    // The destination of the result segue under way.
    QPointer<CommandResultViewController> m_presentedResult;
};
