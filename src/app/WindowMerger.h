#pragma once

#include <QObject>
#include <memory>

class AppDocumentController;
class Window;

// The merged-window mode of the document controller: every document window takes one frame and
// only the current document's window stays on screen. A repeating timer merges again every few
// seconds, since windows may come on screen by other ways; switching the mode off lays the
// windows out again in a cascade. This desktop does not animate windows: an "animated" merge
// moves them at once and completes (orders the others out) after the animation's time.
class WindowMerger final : public QObject {
    Q_OBJECT

public:
    explicit WindowMerger(AppDocumentController &controller);

    static constexpr double animationDuration = 0.4;
    static constexpr double timerInterval = 3.0;

    // The current document's window (else the first document's) in front, every other one at its
    // frame and off screen. Only while the application is active with a document window key;
    // answers whether it ran.
    bool hideAllDocumentWindowsExceptCurrent(bool animation);
    // Restarts the repeating merge and merges once, without animation.
    void startTimer();
    void stopTimer();
    bool isTimerRunning() const noexcept { return m_timerRunning; }
    // Flips "MergeAllWindows", then merges or lays the windows out again.
    void toggleMergeAllWindows();
    // Every document window back on screen, cascaded from the current one, which comes to the
    // front as key; the security bookmarks file goes.
    void showAllDocumentWindows();

private:
    // The windows of the controller's program documents, in its order; documents without one
    // are skipped.
    std::vector<Window *> documentWindows() const;
    // The next firing of the timer started as `generation`; a later start or a stop ends it.
    void scheduleTimer(int generation);

    AppDocumentController &m_controller;
    bool m_timerRunning = false;
    int m_timerGeneration = 0;
};
