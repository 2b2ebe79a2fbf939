#pragma once

#include "pavisk/Task.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <optional>

class BasicTextView;
class CommandRun;
class QLabel;
class QPushButton;

// Shows one command's output, in the editor's font; the text can be selected and copied. While
// the command runs, a line under the text says so beside a Cancel button; afterwards that line
// says why an output is not all there (cancelled, cut, the command could not run). Closing the
// window cancels a run still going.
class CommandResultViewController final : public ViewController {
    Q_OBJECT

public:
    static inline const QString identifier = QStringLiteral("CommandResult");

    explicit CommandResultViewController(QObject *parent = nullptr);

    BasicTextView *textView = nullptr;
    QLabel *statusField = nullptr;
    QPushButton *cancelButton = nullptr;
    // Set while the segue prepares, before the view shows; shown again whenever the view is.
    std::optional<QString> commandResult;

    // The command goes on: "Running…" and Cancel. Without `showsOutput` the window is only that
    // line, for a command whose output goes elsewhere.
    void showRun(CommandRun *run, bool showsOutput = true);
    // What a run left: its output and, when it is not all there, why.
    void showOutcome(const Task::Outcome &outcome);
    // The line under the output for an outcome; empty when the output is complete.
    static QString noteFor(const Task::Outcome &outcome);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear() override;

private:
    void setNote(const QString &note, bool cancellable);

    QPointer<CommandRun> m_run;
    bool m_watchingClose = false;
};
