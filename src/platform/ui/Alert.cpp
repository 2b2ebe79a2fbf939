#include "platform/ui/Alert.h"

#include "platform/core/Dispatch.h"
#include "platform/core/Localized.h"
#include "platform/ui/OnScreen.h"
#include "platform/ui/PlatformError.h"
#include "platform/ui/Window.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

Alert::Alert() = default;

Alert::~Alert() {
    OnScreen<Alert>::remove(this);
    // Whoever waits for the answer still gets one, once the window's teardown is over.
    if (!m_answered && m_completion)
        Main([completion = std::move(m_completion)] { completion(abortResponse); });
}

void Alert::beginSheetModalForWindow(Window *window, std::function<void(int)> completion) {
    if (m_buttons.isEmpty())
        m_buttons.append(LString("OK"));
    m_completion = std::move(completion);
    m_parent = window;
    // An alert whose window goes away unanswered goes with it.
    if (window)
        setParent(window);
    m_window = std::make_unique<Window>(Window::Kind::panel);
    m_window->setTitle(m_message);
    m_window->setDelegate(this);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), m_window->widget());
    connect(escape, &QShortcut::activated, this, &Alert::cancel);

    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    auto *message = new QLabel(m_message);
    QFont bold = message->font();
    bold.setBold(true);
    message->setFont(bold);
    message->setWordWrap(true);
    // Wide enough for a question of a line or so: a wrapped label alone asks for a narrow window,
    // whose title bar (the question again) the window manager then cuts.
    const QMargins margins = layout->contentsMargins();
    content->setMinimumWidth(std::min(maximumLineWidth, QFontMetrics(bold).horizontalAdvance(m_message) + 1) +
                             margins.left() + margins.right());
    layout->addWidget(message);
    if (!m_informative.isEmpty()) {
        auto *informative = new QLabel(m_informative);
        informative->setWordWrap(true);
        layout->addWidget(informative);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *defaultButton = nullptr;
    // The first button is the default one and sits at the trailing end, as desktops expect.
    for (int i = int(m_buttons.size()) - 1; i >= 0; --i) {
        auto *button = new QPushButton(m_buttons[i]);
        button->setDefault(i == 0);
        if (i == 0)
            defaultButton = button;
        connect(button, &QPushButton::clicked, this, [this, i] { pressButton(i); });
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    m_window->setContentView(content);
    m_window->widget()->adjustSize();

    OnScreen<Alert>::add(this);
    if (window) {
        window->beginSheet(m_window.get());
    } else {
        m_window->widget()->setWindowModality(Qt::ApplicationModal);
        m_window->makeKeyAndOrderFront(nullptr);
    }
    // The keyboard starts on the default button (Space presses it), not on the leftmost one.
    defaultButton->setFocus();
}

void Alert::presentError(const PlatformError &error, Window *window, std::function<void()> done) {
    if (error.isUserCancelled()) {
        if (done)
            done();
        return;
    }
    auto *alert = new Alert;
    alert->setMessageText(error.localizedDescription());
    alert->setInformativeText(error.localizedRecoverySuggestion());
    alert->beginSheetModalForWindow(window, [done = std::move(done)](int) {
        if (done)
            done();
    });
}

std::vector<Alert *> Alert::presentedAlerts() {
    return OnScreen<Alert>::all();
}

void Alert::pressButton(int index) {
    if (m_answered || index < 0 || index >= int(m_buttons.size()))
        return;
    answer(firstButtonReturn + index);
}

void Alert::cancel() {
    const qsizetype cancelButton = m_buttons.indexOf(LString("Cancel"));
    if (cancelButton >= 0)
        pressButton(int(cancelButton));
    else if (m_buttons.size() == 1)
        pressButton(0);
}

bool Alert::windowShouldClose(Window *) {
    cancel();
    return false;
}

// Closed without asking, as with the window it is a sheet on: whoever waits hears that no one
// answered.
void Alert::windowWillClose(Window *) {
    if (!m_answered)
        answer(abortResponse);
}

void Alert::answer(int response) {
    m_answered = true;
    OnScreen<Alert>::remove(this);
    if (m_parent)
        m_parent->endSheet(m_window.get());
    m_window->orderOut(nullptr);
    if (auto completion = std::move(m_completion))
        completion(response);
    deleteLater();
}
