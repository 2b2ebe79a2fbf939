#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>
#include <vector>

// Turns the signals that end a desktop program from outside (SIGTERM: logout, shutdown, kill;
// SIGHUP: its terminal or session went away) into a Qt signal on the thread that made this
// object, so that the program can write what it must before it ends instead of dying at once.
// A signal the program was started to ignore (nohup) stays ignored. One at a time per process;
// the default actions come back when it is destroyed.
class TerminationSignals final : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

Q_SIGNALS:
    void received(int signalNumber);

private:
    void readPending();

    std::unique_ptr<QSocketNotifier> m_notifier;
    std::vector<int> m_caught;
};
