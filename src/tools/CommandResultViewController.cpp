/*
 * Shows a command's output above a status line with a Cancel button, and follows one run from
 * start to outcome. showRun remembers the run and offers Cancel; showOutcome forgets it, keeps the
 * output in commandResult and puts a closing note in the line. The run is held by a weak pointer
 * and belongs to someone else.
 */
#include "tools/CommandResultViewController.h"

#include "pavisk/BasicTextView.h"
#include "pavisk/Defaults.h"
#include "pavisk/Prefs.h"
#include "pavisk/PrefsForms.h"
#include "platform/core/Localized.h"
#include "platform/ui/Window.h"
#include "tools/CommandRun.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Room for a screenful of output when the window opens.
class ResultView final : public QWidget {
public:
    QSize sizeHint() const override { return {560, 360}; }
};

} // namespace

CommandResultViewController::CommandResultViewController(QObject *parent)
    : ViewController(parent) {
    setTitle(LString(QStringLiteral("Command Result")));
}

void CommandResultViewController::loadView() {
    auto *view = new ResultView;
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    textView = new BasicTextView;
    textView->setEditable(false);
    textView->setMinimumSize(320, 160);
    column->addWidget(textView, 1);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(8, 4, 8, 6);
    statusField = new QLabel;
    statusField->setWordWrap(true);
    cancelButton = new QPushButton(LString(QStringLiteral("Cancel")));
    row->addWidget(statusField, 1);
    row->addWidget(cancelButton);
    column->addLayout(row);
    setView(view);
}

void CommandResultViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    textView->setFont(Prefs::font(Defaults().stringForKey(Prefs::textFont)));
    connect(cancelButton, &QPushButton::clicked, this, [this] {
        if (m_run)
            m_run->cancel();
    });
    // Starts with neither note nor button, as a result may be shown with no run behind it.
    setNote(QString(), false);
    // Shown in its window at once, so the text is in place before the first paint.
    if (commandResult)
        textView->setString(*commandResult);
}

void CommandResultViewController::viewDidAppear() {
    ViewController::viewDidAppear();
    if (commandResult)
        textView->setString(*commandResult);
    Window *window = viewWindow();
    // The view can appear more than once; the flag keeps it to one connection. The handler looks
    // at m_run when the window closes, so it also serves a run set later.
    if (window && !m_watchingClose) {
        m_watchingClose = true;
        connect(window, &Window::willClose, this, [this] {
            if (m_run)
                m_run->cancel();
        });
    }
}

void CommandResultViewController::setNote(const QString &note, bool cancellable) {
    // The label and button are null until loadView has run, so the view is asked for first.
    view();
    statusField->setText(note);
    statusField->setVisible(!note.isEmpty());
    cancelButton->setVisible(cancellable);
}

void CommandResultViewController::showRun(CommandRun *run, bool showsOutput) {
    m_run = run;
    view();
    textView->setVisible(showsOutput);
    // A null run, or one already ended, gets the note without the Cancel button.
    setNote(LString(QStringLiteral("Running…")), run && run->isRunning());
}

void CommandResultViewController::showOutcome(const Task::Outcome &outcome) {
    // From here on, closing the window has nothing to cancel.
    m_run = nullptr;
    view();
    // Kept so that viewDidAppear puts this output back, not an earlier one.
    commandResult = outcome.output;
    textView->setVisible(true);
    textView->setString(outcome.output);
    setNote(noteFor(outcome), false);
}

// The order of the tests decides which note wins: a failed start comes before a cut, and a cut
// before a cancellation. The limit is named in whole megabytes, here 16.
QString CommandResultViewController::noteFor(const Task::Outcome &outcome) {
    const ProcessResult &process = outcome.process;
    if (!process.started())
        return LFString(QStringLiteral("The command could not run: %@"), process.failure);
    if (process.outputCut)
        return LFString(QStringLiteral("The output was cut at %@ MB, and the command was stopped."),
                        QString::number(CommandRun::outputLimit / (1024 * 1024)));
    if (process.cancelled)
        return LString(QStringLiteral("The command was cancelled."));
    return QString();
}
