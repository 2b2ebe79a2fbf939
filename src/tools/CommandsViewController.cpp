/*
 * Edits the stored command records and runs commands in two ways. A record runs without blocking:
 * its text is prepared with the current context, made into a job and started, and a handler on the
 * run's finished signal passes the outcome on. The current text and the selection run through
 * CommandWait instead, which returns only with the outcome. Result views come from a segue that
 * carries no data, so an output or a run is first parked in a member, and prepareForSegue hands it
 * to the new view and notes that view for the caller.
 */
#include "tools/CommandsViewController.h"

#include "app/App.h"
#include "app/AppConst.h"
#include "app/AppPrefs.h"
#include "documents/Document.h"
#include "pavisk/BasicTextView.h"
#include "pavisk/Const.h"
#include "pavisk/Defaults.h"
#include "pavisk/File.h"
#include "platform/core/Dispatch.h"
#include "platform/core/Localized.h"
#include "platform/files/PrivateTemporaryFolder.h"
#include "platform/ui/Application.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowController.h"
#include "tools/CommandJob.h"
#include "tools/CommandResultViewController.h"
#include "tools/CommandRun.h"
#include "tools/CommandText.h"
#include "tools/CommandWait.h"
#include "tools/CurrentText.h"
#include "tools/RecordList.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <memory>

namespace {

void beep() {
    if (Application *application = Application::instance())
        application->beep();
}

QWidget *windowWidgetOf(BasicTextView *view) {
    return view ? view->window() : nullptr;
}

// The interpreter of a "#!" script that names none; empty when the setting holds no string.
QString runText() {
    const QVariant value = Defaults().objectForKey(Prefs::runText);
    // A setting of another type, such as a number, counts as absent; toString alone would turn it
    // into an interpreter name.
    return value.userType() == QMetaType::QString ? value.toString() : QString();
}

} // namespace

CommandsViewController::CommandsViewController(QObject *parent)
    : ToolsViewController(parent) {}

void CommandsViewController::addControls(QBoxLayout *row) {
    inlineButton = new QCheckBox;
    suppressCommandResultButton = new QCheckBox;
    runButton = new QPushButton;
    row->addWidget(inlineButton);
    row->addWidget(suppressCommandResultButton);
    row->addWidget(runButton);
}

void CommandsViewController::viewDidLoad() {
    ToolsViewController::viewDidLoad();
    defaultsKey = Prefs::commands;
    undoName = LString(QStringLiteral("Delete Command"));
    setUpInterface();
    inlineButton->setText(LString(QStringLiteral("Inline")));
    suppressCommandResultButton->setText(LString(QStringLiteral("Suppress command result")));
    runButton->setText(LString(QStringLiteral("Run")));
    tableView->setAccessibleName(LString(QStringLiteral("Commands")));
    connect(addButton, &QPushButton::clicked, this, [this] { add(nullptr); });
    connect(deleteButton, &QPushButton::clicked, this, [this] { delete_(nullptr); });
    // clicked: only the user's changes, not the detail's own updates.
    connect(inlineButton, &QCheckBox::clicked, this, [this] { inline_(nullptr); });
    connect(suppressCommandResultButton, &QCheckBox::clicked, this,
            [this] { suppressCommandResult(nullptr); });
    connect(runButton, &QPushButton::clicked, this, [this] { run(nullptr); });
    // Brings the new controls in line with the current record, or disables them when there is
    // none.
    updateDetail();
}

void CommandsViewController::updateDetail() {
    // addControls makes the three controls together, so testing one covers them all; until then
    // only the base class's part of the update runs.
    if (inlineButton) {
        const bool shown = current.has_value();
        // Testing shown first keeps an empty current from being dereferenced; without a record
        // both boxes are cleared.
        inlineButton->setChecked(shown && RecordList::flag(*current, Const::Key::inline_));
        suppressCommandResultButton->setChecked(
            shown && RecordList::flag(*current, Const::Key::suppressCommandResult));
        inlineButton->setEnabled(shown);
        suppressCommandResultButton->setEnabled(shown);
        runButton->setEnabled(shown);
    }
    ToolsViewController::updateDetail();
}

void CommandsViewController::add(QObject *) {
    newObject();
}

void CommandsViewController::delete_(QObject *) {
    deleteObject();
}

// Writes the box's state into the current record and saves it at once, so the next run of the
// record sees the change.
void CommandsViewController::storeFlag(const QString &key, const QCheckBox *box) {
    if (!current)
        return;
    (*current)[key] = box->isChecked();
    saveCurrent();
}

void CommandsViewController::inline_(QObject *) {
    storeFlag(Const::Key::inline_, inlineButton);
}

void CommandsViewController::suppressCommandResult(QObject *) {
    storeFlag(Const::Key::suppressCommandResult, suppressCommandResultButton);
}

void CommandsViewController::run(QObject *) {
    if (current)
        runCommandDictionary(*current);
}

void CommandsViewController::doubleClick(QObject *) {
    const int row = tableView->clickedRow();
    // The row has to exist in the table and in content, because content.at() needs a valid index.
    // The record comes from the clicked row, not from current.
    if (row < 0 || row >= tableView->numberOfRows() || row >= content.size())
        return;
    runCommandDictionary(content.at(row).toMap());
}

CommandContext CommandsViewController::currentContext() {
    CommandContext context;
    if (Documents::Document *document = CurrentText::document()) {
        const QUrl url = document->fileURL();
        // An untitled document or one at a remote URL leaves documentPath unset, which is
        // different from an empty path.
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            context.documentPath = url.toLocalFile();
    }
    context.temporaryFilePath = File::temporaryURL().toLocalFile();
    const FileResult<QString> folder = PrivateTemporaryFolder::path();
    // Falls back to the system's temporary directory when the private folder cannot be had.
    context.temporaryDirectory = folder ? folder.value() : QDir::tempPath();
    context.selection = InlineTarget::currentSelection();
    context.homeDirectory = QDir::homePath();
    return context;
}

PreparedCommand CommandsViewController::prepareCommandString(const QString &text) const {
    return CommandText::prepare(text, currentContext(), runText());
}

void CommandsViewController::runCommandDictionary(const QVariantMap &record) {
    const QString text = RecordList::string(record, Const::Key::text);
    if (text.isEmpty()) {
        beep();
        return;
    }
    const bool insertInline = RecordList::flag(record, Const::Key::inline_);
    const bool suppressResult = RecordList::flag(record, Const::Key::suppressCommandResult);
    const PreparedCommand prepared = prepareCommandString(text);
    const std::optional<CommandJob> job = CommandJob::make(prepared, runText());
    if (!job) {
        // Without a job nothing starts; the beep is kept for a refused placeholder value.
        if (!prepared.refusal.isEmpty())
            beep();
        return;
    }
    // The output goes where the selection was when the command started.
    const InlineTarget target = InlineTarget::current();
    // The run is a child of this controller until the finished handler deletes it.
    auto *run = new CommandRun(*job, this);
    // True only when both flags are off; with either one set, the output itself gets no view at
    // the start.
    const bool shown = !suppressResult && !insertInline;
    // The result view, or the line that says a command with no shown output runs.
    auto view = std::make_shared<QPointer<CommandResultViewController>>();
    // The holder is shared because the delayed call may fill it after this function has returned,
    // and the finished handler reads it later still. Its QPointer turns null if the view is
    // destroyed in the meantime.
    if (shown)
        *view = showCommandRun(run, true);
    else
        // A quick command goes by without a window; a lasting one says that it runs.
        Delay(CommandWait::dialogDelay, run, [this, run, view] {
            if (run->isRunning())
                *view = showCommandRun(run, false);
        });
    // The target and the flags are captured by value: the handler works with the state at the
    // start, even if the record is edited or the selection moves during the run.
    connect(run, &CommandRun::finished, this, [this, run, view, target, suppressResult, insertInline, shown] {
        const Task::Outcome &outcome = run->outcome();
        if (shown) {
            if (*view)
                (*view)->showOutcome(outcome);
        } else {
            if (*view)
                (*view)->dismissController(nullptr);
            presentResult(outcome, target, suppressResult, insertInline);
        }
        // Deletion waits for the event loop because the run is still emitting its signal here, and
        // outcome refers to data inside it.
        run->deleteLater();
    });
}

void CommandsViewController::presentResult(const Task::Outcome &outcome, const InlineTarget &target,
                                           bool suppressResult, bool insertInline) {
    // Whatever its destination, an output that was cut is not taken for the whole.
    if (outcome.process.outputCut) {
        beep();
        showOutcome(outcome);
        return;
    }
    // Suppression wins over insertion: with both flags set the output is dropped and the selection
    // stays as it was.
    if (suppressResult)
        return;
    if (!insertInline) {
        showOutcome(outcome);
        return;
    }
    // Tested before success, so a failed command whose document was closed ends without a beep.
    if (!target.isAlive())
        return;
    // A failed or cancelled command keeps the selection; an empty output removes it.
    if (!outcome.process.succeeded()) {
        beep();
        return;
    }
    // The return value can be ignored, as replace() beeps by itself when the text has changed
    // since the start.
    target.replace(outcome.output);
}

CommandsViewController *CommandsViewController::shared(bool show) {
    WindowController *controller =
        app().singleInstanceWindowController(&App::commandsWindowController, Const::Storyboard::commands);
    if (!controller)
        return nullptr;
    if (show)
        controller->showWindow(nullptr);
    // Null when the content is a controller of another class, so a caller that uses the result has
    // to test it.
    return qobject_cast<CommandsViewController *>(controller->contentViewController());
}

void CommandsViewController::showCommandResult(const QString &text) {
    shared(true);
    commandResult = text;
    performResultSegue();
}

// Works in two steps: the segue hands over the output text, then the view it made receives the
// whole outcome, which also tells how the process ended.
void CommandsViewController::showOutcome(const Task::Outcome &outcome) {
    shared(true);
    commandResult = outcome.output;
    if (CommandResultViewController *view = performResultSegue())
        view->showOutcome(outcome);
}

CommandResultViewController *CommandsViewController::showCommandRun(CommandRun *run, bool showsOutput) {
    if (showsOutput)
        shared(true);
    // performSegue takes only an identifier and a sender, so the run and its flag wait here for
    // prepareForSegue.
    m_pendingRun = run;
    m_pendingRunShowsOutput = showsOutput;
    return performResultSegue();
}

CommandResultViewController *CommandsViewController::performResultSegue() {
    // Cleared first so that a segue that fails returns null and not the view of an earlier result.
    m_presentedResult = nullptr;
    performSegue(commandResultSegue, this);
    // If the segue never reached prepareForSegue, the run would otherwise stay parked and turn up
    // in a later result view.
    m_pendingRun = nullptr;
    return m_presentedResult;
}

void CommandsViewController::prepareForSegue(StoryboardSegue &segue, QObject *sender) {
    ToolsViewController::prepareForSegue(segue, sender);
    if (segue.identifier() != commandResultSegue)
        return;
    auto *destination = qobject_cast<CommandResultViewController *>(segue.destinationController());
    // A waiting text goes before a waiting run. Being optional, commandResult counts as waiting
    // even when it holds an empty string, and it is reset once taken so that it is shown a single
    // time.
    if (destination && commandResult) {
        destination->commandResult = *commandResult;
        commandResult.reset();
        m_presentedResult = destination;
        return;
    }
    if (destination && m_pendingRun) {
        destination->showRun(m_pendingRun, m_pendingRunShowsOutput);
        m_pendingRun = nullptr;
        m_presentedResult = destination;
        return;
    }
    // Reached when the destination is of another class or nothing was waiting to be shown.
    beep();
}

void CommandsViewController::runCurrentText() {
    BasicTextView *view = CurrentText::textView();
    if (!view)
        return;
    const QString text = view->string();
    if (text.isEmpty()) {
        beep();
        return;
    }
    // The text goes straight to CommandJob::plain, without the placeholder step that records pass
    // through in prepareCommandString.
    const Task::Outcome outcome = CommandWait::run(CommandJob::plain(text), windowWidgetOf(view));
    if (outcome.process.cancelled)
        return;
    // An empty output has nothing to show and only beeps, unless it was cut; then the view still
    // opens to say so.
    if (outcome.output.isEmpty() && !outcome.process.outputCut) {
        beep();
        return;
    }
    showOutcome(outcome);
}

// Needs no Commands window unless an output is cut: the output goes straight back into the text.
void CommandsViewController::runSelectionInline() {
    // Taken before the wait, because events are handled during it and the document or selection
    // may be different afterwards.
    const InlineTarget target = InlineTarget::current();
    if (!target.textView)
        return;
    if (target.range.length <= 0 || target.text.isEmpty()) {
        beep();
        return;
    }
    const Task::Outcome outcome =
        CommandWait::run(CommandJob::plain(target.text), windowWidgetOf(target.textView));
    if (!target.isAlive())
        return;
    // Unlike a record run inline, an empty output here beeps and keeps the selection instead of
    // removing it.
    if (!outcome.process.succeeded() || outcome.output.isEmpty()) {
        beep();
        if (outcome.process.outputCut)
            if (CommandsViewController *commands = shared(false))
                commands->showOutcome(outcome);
        return;
    }
    // The output goes to the range noted before the wait, wherever the selection is now.
    target.replace(outcome.output);
}
