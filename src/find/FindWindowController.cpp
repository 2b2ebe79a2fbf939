#include "find/FindWindowController.h"

#include "app/App.h"
#include "app/AppConst.h"
#include "app/AppPrefs.h"
#include "app/FindScope.h"
#include "find/FindViewController.h"
#include "pavisk/Defaults.h"
#include "platform/core/Localized.h"
#include "platform/ui/SearchField.h"
#include "platform/ui/Window.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

// The bar that stands for the window's toolbar: the labelled scope pop-up and the progress
// indicator.
class FindToolbarController final : public ViewController {
public:
    explicit FindToolbarController(FindWindowController *owner)
        : m_owner(owner) {}

protected:
    void loadView() override {
        auto *bar = new QWidget;
        auto *layout = new QHBoxLayout(bar);
        layout->setContentsMargins(8, 4, 8, 4);
        auto *item = new QWidget(bar);
        auto *itemLayout = new QHBoxLayout(item);
        itemLayout->setContentsMargins(0, 0, 0, 0);
        auto *label = new QLabel(item);
        label->setObjectName(QStringLiteral("scopeLabel"));
        auto *popUp = new QComboBox(item);
        popUp->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        popUp->addItems({QString(), QString(), QString()});
        popUp->insertSeparator(int(FindScope::separator));
        popUp->addItem(QString());
        itemLayout->addWidget(label);
        itemLayout->addWidget(popUp);
        auto *progress = new QProgressBar(bar);
        progress->setRange(0, 0);
        progress->setMaximumWidth(80);
        progress->setTextVisible(false);
        progress->hide();
        layout->addWidget(item);
        layout->addStretch(1);
        layout->addWidget(progress);
        m_owner->scopeToolbarItem = item;
        m_owner->scopePopUpButton = popUp;
        m_owner->progressIndicator = progress;
        setView(bar);
    }

private:
    FindWindowController *m_owner;
};

} // namespace

FindWindowController::FindWindowController() = default;

FindWindowController::~FindWindowController() {
    // The field may still hold this controller when someone else owned it.
    if (app().findWindowController.get() == this)
        (void)app().findWindowController.release();
}

FindViewController *FindWindowController::findViewController() const {
    return qobject_cast<FindViewController *>(contentViewController());
}

void FindWindowController::loadWindow() {
    // A panel: it never becomes the main window, so the current document stays the one of the
    // document window the user came from.
    auto window = std::make_unique<Window>(Window::Kind::panel);
    window->addTitlebarAccessoryViewController(std::make_unique<FindToolbarController>(this));
    window->setContentViewController(std::make_unique<FindViewController>());
    window->widget()->resize(620, 560);
    setWindow(std::move(window));
}

void FindWindowController::windowDidLoad() {
    WindowController::windowDidLoad();
    if (app().findWindowController.get() != this)
        app().findWindowController.reset(this);
    window()->setTitle(LString(QStringLiteral("Advanced Find and Replace")));
    // Open at quit, the window comes back at the next launch.
    setRestorationIdentifier(Const::Storyboard::find);
    scopePopUpButton->setItemText(0, LString(QStringLiteral("Current document")));
    scopePopUpButton->setItemText(1, LString(QStringLiteral("All documents")));
    scopePopUpButton->setItemText(4, LString(QStringLiteral("Choose Folder…")));
    if (auto *label = scopeToolbarItem->findChild<QLabel *>(QStringLiteral("scopeLabel")))
        label->setText(LString(QStringLiteral("Scope")));
    // Typing goes to the find field first.
    if (FindViewController *content = findViewController())
        window()->makeFirstResponder(content->findSearchField.data());
    // The pop-up's selected index is bound to the scope setting, both ways.
    const auto showScope = [popUp = scopePopUpButton] {
        if (popUp)
            popUp->setCurrentIndex(int(Defaults().integerForKey(Prefs::AdvancedFind::searchScope)));
    };
    showScope();
    Defaults().observe(Prefs::AdvancedFind::searchScope, this, showScope);
    connect(scopePopUpButton, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        Defaults().setInteger(index, Prefs::AdvancedFind::searchScope);
        if (index == int(FindScope::choose))
            choose(nullptr);
    });
}

void FindWindowController::choose(QObject *sender) {
    if (FindViewController *content = findViewController())
        content->choose(sender);
}

bool FindWindowController::windowShouldClose(Window *window) {
    window->orderOut(nullptr);
    return false;
}
