#include "tools/CommandWait.h"

#include "platform/core/Dispatch.h"
#include "platform/core/Localized.h"
#include "platform/files/ProcessCancellation.h"

#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <memory>

namespace {

struct WaitState {
    ProcessCancellation cancellation;
    Task::Outcome outcome;
    bool finished = false;
    QPointer<QEventLoop> loop;
};

} // namespace

Task::Outcome CommandWait::run(const QStringList &arguments, QWidget *parent) {
    auto state = std::make_shared<WaitState>();
    Background([state, arguments] {
        Task::Outcome outcome;
        try {
            outcome = Task::execute(arguments, &state->cancellation);
        } catch (const std::exception &error) {
            outcome.process.failure = QString::fromLocal8Bit(error.what());
        }
        Main([state, outcome] {
            state->outcome = outcome;
            state->finished = true;
            if (state->loop)
                state->loop->quit();
        });
    });

    QEventLoop loop;
    state->loop = &loop;
    QTimer::singleShot(int(dialogDelay * 1000), &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!state->finished) {
        QProgressDialog dialog(LString(QStringLiteral("Running command…")), LString(QStringLiteral("Cancel")),
                               0, 0, parent);
        dialog.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
        dialog.setMinimumDuration(0);
        QObject::connect(&dialog, &QProgressDialog::canceled, &loop,
                         [state] { state->cancellation.cancel(); });
        dialog.show();
        while (!state->finished)
            loop.exec();
    }
    return state->outcome;
}
