/*
 * Holds the caller in a local event loop until a command run ends, in two stages: a short wait
 * that shows nothing, then a progress dialog whose button cancels the run.
 */
#include "tools/CommandWait.h"

#include "platform/core/Localized.h"
#include "tools/CommandRun.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

Task::Outcome CommandWait::run(const CommandJob &job, QWidget *parent) {
    CommandRun run(job);
    QEventLoop loop;
    QObject::connect(&run, &CommandRun::finished, &loop, &QEventLoop::quit);
    // 0.4 * 1000 gives 400 ms; the loop quits at that moment or when the run finishes, whichever
    // comes first.
    QTimer::singleShot(int(dialogDelay * 1000), &loop, &QEventLoop::quit);
    // A loop answers non-zero once the program quits: then the run is cancelled as it goes.
    if (loop.exec(QEventLoop::ExcludeUserInputEvents) == 0 && run.isRunning()) {
        QProgressDialog dialog(LString(QStringLiteral("Running command…")), LString(QStringLiteral("Cancel")),
                               0, 0, parent);
        dialog.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
        dialog.setMinimumDuration(0);
        QObject::connect(&dialog, &QProgressDialog::canceled, &run, &CommandRun::cancel);
        dialog.show();
        // Cancel is wired to the run and not to the loop, so the wait goes on until the run ends
        // or the program quits.
        while (run.isRunning() && loop.exec() == 0) {
        }
    }
    return run.outcome();
}
